# Sourced by the program tests: fresh TREE STAGE makes a fresh tree in TREE
# from the staged installation: program folder with its pictures, machine
# root with the ini pair and the fonts, the keystroke engine where programs
# find it. An empty help document lets the menu's help item open something.
fresh_tree() {
  local t=$1 stage=$2
  rm -rf "$t"
  mkdir -p "$t/vorpel/User/Hindi" "$t/vorpel/User/English" "$t/root/windows/system32" "$t/root/windows/Fonts"
  ln -s "$stage/lib" "$t/lib"
  cp "$stage/vorpel/vorpel" "$t/vorpel/"
  [ -d "$stage/vorpel/Gra" ] && ln -s "$stage/vorpel/Gra" "$t/vorpel/Gra"
  [ -d "$stage/vorpel/Txt" ] && ln -s "$stage/vorpel/Txt" "$t/vorpel/Txt"
  cp "$stage/root/windows/"*.ini "$t/root/windows/"
  cp "$stage/root/windows/Fonts/"*.ttf "$t/root/windows/Fonts/"
  ln -s "$stage/suite/dakrove.so" "$t/root/windows/system32/dakrove.so"
  : >"$t/vorpel/Help_English.rtf"
}
