#!/usr/bin/env bash
# The staged tutor started headless on a copy of its stage in which one data
# file at a time is damaged (empty, truncated, zero-filled, a folder, a FIFO,
# a link to /dev/zero, over its cap, a damaged header, a link to a file that
# says it is empty and gives without end), within a memory limit
# and a generous deadline per run: it never hangs, crashes or reports a
# sanitizer error, and each damage is told in a notice naming the damaged
# file, but for the damages that leave a file of its kind (a text cut at half
# is a shorter text) and the files the run does not read, which start.
# Then the damages that leave a file read as its kind but wrong in what it
# says: a letter of the name of a library the language engine's list gives
# (vok.ini, the libraries of Hindi and of English) changed, or another
# library of the suite named for Hindi; an entry line of a phonetic rule file
# (ptoac.ini, glimbar.ini) broken; the Inscript keyboard's line of the Hindi
# lsm.ini of another kind, or naming another file as its layout: each is told
# in a notice naming that file, never another.
#   damaged_stage_test.sh [--all] STAGE SCRIPTS [FILE...]
# Without --all each file gets one of the damages, a fixed-seed choice that
# together covers every damage (the whole matrix takes several minutes), and
# each of those files one fixed-seed mutant (--all: three).
set -u
. "$(dirname "$0")/tree.sh"
all=0
if [ "${1:-}" = --all ]; then
  all=1
  shift
fi
stage=$(cd "$1" && pwd)
scripts=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
runs=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The files, one or more of each kind the tutor reads on this path, relative
# to the tree: pictures, a sound, a help document, a lesson and a test text, a
# keyboard table, a rule file, ini files, the typing assistant's data and the
# speller's dictionary.
files=("$@")
[ ${#files[@]} -gt 0 ] || files=(vorpel/Gra/Pi/Main.jpg vorpel/Gra/Pi/Back0.gif vorpel/Start.wav
  vorpel/Help_hindi.rtf vorpel/Txt/Ta/T0102.txt vorpel/Txt/Ta/test1.txt suite/qel/Hindi/inscript.bin
  suite/qel/Hindi/lsm.ini suite/qel/Hindi/typewriter.rul suite/vok.ini suite/ptoac.ini suite/glimbar.ini
  suite/pruv.fff suite/eng/Dict.d)
damages=(empty truncated zero-filled folder fifo dev-zero over-cap header proc-link)
# What may start without a notice of the file: a damage that leaves a file of
# its kind (a text or an ini file cut at a line, a head that is a comment),
# and the files this run does not read (the key practice's sound, the help,
# the typing assistant's data, the speller's dictionary: no screen of the run
# asks for them).
may_start() {
  case "$1 $2" in
    "vorpel/Txt/Ta/T0102.txt truncated" | "vorpel/Txt/Ta/test1.txt truncated" | \
      "suite/qel/Hindi/lsm.ini truncated" | "suite/qel/Hindi/typewriter.rul header" | "suite/vok.ini header") return 0 ;;
  esac
  case "$1" in
    vorpel/Start.wav | vorpel/Help_hindi.rtf | suite/pruv.fff | suite/eng/Dict.d) return 0 ;;
  esac
  return 1
}
# The damages of file number i: all of them, or one from a fixed-seed start
# that moves on by two a file (two and nine share no divisor, so nine files
# in a row go round every damage).
seed=5
damages_of() {
  if [ "$all" -eq 1 ]; then
    echo "${damages[@]}"
  else
    echo "${damages[$(((seed + 2 * $1) % 9))]}"
  fi
}

# The tree: hard links to the stage (same file system, so every library finds
# its data beside itself by its own path), the ini pair pointing into it. A
# damaged file is always a new file: a hard link is never written through.
t=$tmp/t
mkdir -p "$t/root/windows/system32" "$t/root/windows/Fonts" "$t/vorpel/User/Hindi" "$t/vorpel/User/English"
cp -al "$stage/suite" "$t/suite"
cp -al "$stage/lib" "$t/lib"
for d in Gra Txt; do cp -al "$stage/vorpel/$d" "$t/vorpel/$d"; done
for f in "$stage/vorpel/"*; do [ -f "$f" ] && ln "$f" "$t/vorpel/$(basename "$f")"; done
for f in "$stage/root/windows/"*.ini; do sed "s|$stage/|$t/|g" "$f" >"$t/root/windows/$(basename "$f")"; done
cp "$stage/root/windows/Fonts/"*.ttf "$t/root/windows/Fonts/"
ln -s "$t/suite/dakrove.so" "$t/root/windows/system32/dakrove.so"

memory_limits "$t/vorpel/vorpel"

cap_of() {
  case "$1" in
    *.gif | *.jpg | *.bmp) echo $((16 << 20)) ;;
    *.wav | *.rtf) echo $((32 << 20)) ;;
    *.d) echo $((64 << 20)) ;;
    *.txt) echo $((4 << 20)) ;;
    *.ini) echo $((256 << 10)) ;;
    *.bin) echo 1621 ;;
    *) echo $((16 << 20)) ;;
  esac
}

damage() {
  local f=$t/$1 how=$2 saved=$tmp/saved
  rm -rf "$f"
  case "$how" in
    empty) : >"$f" ;;
    truncated) head -c $(($(stat -c %s "$saved") / 2)) "$saved" >"$f" ;;
    zero-filled) head -c "$(stat -c %s "$saved")" /dev/zero >"$f" ;;
    folder) mkdir "$f" ;;
    fifo) mkfifo "$f" ;;
    dev-zero) ln -s /dev/zero "$f" ;;
    proc-link) ln -s /proc/self/pagemap "$f" ;;
    over-cap) truncate -s $((16 * $(cap_of "$1"))) "$f" ;;
    header)
      cp "$saved" "$f"
      case "$1" in
        *.gif) printf '\377\377\377\377' | dd of="$f" bs=1 seek=6 conv=notrunc status=none ;;
        *) head -c 16 "$saved" | perl -0777 -pe '$_ ^= "\xff" x length' | dd of="$f" bs=1 conv=notrunc status=none ;;
      esac ;;
  esac
}

# mutate FILE HOW SEED: the saved file with one thing it says changed, a
# fixed-seed choice: "letter-V0", "letter-V3" change a letter of that key's
# library name to another letter (not the same one in another case, which
# names the same file); "library-V0" names another library of the folder
# there (each intact: English's, or one that is no vendor); "kind-K1" gives
# that keyboard line another kind of two capitals (one that needs a file the
# line does not name); "layout-K1" names another file of the folder, none a
# layout table, as its layout; "line" takes the "=" out of one entry line.
mutate() {
  python3 - "$tmp/saved" "$t/$1" "$2" "$3" <<'PY'
import os, random, re, sys
saved, out, how, seed = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
rng = random.Random(seed)
lines = open(saved, 'rb').read().split(b'\n')
folder = sorted(os.listdir(os.path.dirname(out)))
def value_of(key):
    return next(i for i, l in enumerate(lines) if l.startswith(key))
if how == 'library-V0':
    n = value_of(b'V0=')
    name = rng.choice([f[:-3] for f in folder if f.endswith('.so') and f.lower() != 'tarvo.so'])
    lines[n] = b'V0=' + name.encode()
elif how == 'kind-K1':
    n = value_of(b'K1=')
    kinds = [a + b for a in 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' for b in 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' if a + b != 'DL']
    lines[n] = b'K1=' + rng.choice(kinds).encode() + lines[n][lines[n].index(b','):]
elif how == 'layout-K1':
    n = value_of(b'K1=')
    fields = lines[n].rstrip(b'\r').split(b',')
    fields[2] = rng.choice([f for f in folder if not f.lower().endswith('.bin')]).encode()
    lines[n] = b','.join(fields) + (b'\r' if lines[n].endswith(b'\r') else b'')
elif how.startswith('letter-'):
    key = how[len('letter-'):].encode() + b'='
    n = next(i for i, l in enumerate(lines) if l.startswith(key))
    name = bytearray(lines[n][len(key):])
    k = rng.choice([i for i, c in enumerate(name) if chr(c).isalpha()])
    name[k] = rng.choice([c for c in b'abcdefghijklmnopqrstuvwxyz' if c != name[k] | 0x20])
    lines[n] = key + bytes(name)
else:
    entries = [i for i, l in enumerate(lines) if b'=' in l and not l.startswith(b';')]
    n = rng.choice(entries)
    lines[n] = lines[n].replace(b'=', b'', 1)
open(out, 'wb').write(b'\n'.join(lines))
PY
}

# run FILE HOW: the program on the tree as it is now; the outcome is checked.
run() {
  local file=$1 how=$2
  rm -rf "$t/vorpel/User/Hindi/"* "$t/vorpel/User/English/"*
  (ulimit -v "$ulimit_kb"; TARVO_ROOT="$t/root" VORPEL_RECORD_OPEN=1 "${limit[@]}" \
    timeout 120 "$t/vorpel/vorpel" --script "$scripts/damaged_start.txt" >"$tmp/out" 2>"$tmp/err" </dev/null)
  status=$?
  runs=$((runs + 1))
}

printf '%-32s %-12s %s\n' FILE DAMAGE OUTCOME
i=0
for file in "${files[@]}"; do
  cp "$t/$file" "$tmp/saved"
  for how in $(damages_of "$i"); do
    damage "$file" "$how"
    run "$file" "$how"
    if [ "$status" -eq 124 ]; then
      outcome="HANG"
      fail "$file $how: no end within 120 s"
    elif grep -qE "AddressSanitizer|runtime error:|LeakSanitizer" "$tmp/err" || [ "$status" -ge 128 ]; then
      outcome="CRASH ($status)"
      fail "$file $how: $(head -c 400 "$tmp/err")"
    elif grep -q "^notice .*$t/$file" "$tmp/out"; then
      outcome="told by name (status $status)"
    elif ! may_start "$file" "$how"; then
      outcome="not told by name: $(grep -m 1 '^notice' "$tmp/out" | cut -c 1-160)"
      fail "$file $how: $outcome"
    elif [ "$status" -eq 0 ] || [ "$status" -eq 1 ]; then
      outcome="started (status $status)"
    else
      outcome="status $status: $(head -c 200 "$tmp/err")"
      fail "$file $how: $outcome"
    fi
    printf '%-32s %-12s %s\n' "$file" "$how" "$outcome"
    rm -rf "${t:?}/$file"
    ln "$stage/${file}" "$t/$file" 2>/dev/null || cp "$tmp/saved" "$t/$file"
  done
  i=$((i + 1))
done

# The mutants: each must be told by a notice naming the file mutated, and no
# notice may name another file of the installation as the one at fault.
mutants=("suite/vok.ini letter-V0" "suite/vok.ini letter-V3" "suite/ptoac.ini line" "suite/ptoac.ini line"
  "suite/glimbar.ini line" "suite/vok.ini library-V0" "suite/qel/Hindi/lsm.ini kind-K1"
  "suite/qel/Hindi/lsm.ini layout-K1")
seeds=(117)
[ "$all" -eq 0 ] || seeds=(117 118 119)
m=0
for mutant in "${mutants[@]}"; do
  read -r file how <<<"$mutant"
  [ $# -eq 0 ] || case " ${files[*]} " in *" $file "*) ;; *) continue ;; esac
  cp "$t/$file" "$tmp/saved"
  for seed in "${seeds[@]}"; do
    rm -f "$t/$file"
    if ! mutate "$file" "$how" $((seed + 10 * m)); then
      fail "$file $how $seed: no mutant made"
      continue
    fi
    run "$file" "$how"
    if [ "$status" -eq 124 ] || [ "$status" -ge 128 ] || grep -qE "AddressSanitizer|runtime error:" "$tmp/err"; then
      outcome="HANG OR CRASH ($status)"
      fail "$file $how $seed: $(head -c 400 "$tmp/err")"
    elif ! grep -q "^notice .*$t/$file" "$tmp/out"; then
      outcome="not told by name: $(grep -m 1 '^notice' "$tmp/out" | cut -c 1-160)"
      fail "$file $how $seed: $outcome"
    elif grep '^notice' "$tmp/out" | grep -v "$t/$file" | grep -q "$t/suite/"; then
      outcome="another file told: $(grep '^notice' "$tmp/out" | grep -v "$t/$file" | head -1 | cut -c 1-160)"
      fail "$file $how $seed: $outcome"
    else
      outcome="told by name (status $status)"
    fi
    printf '%-32s %-12s %s\n' "$file" "$how" "$outcome"
  done
  rm -f "$t/$file"
  ln "$stage/${file}" "$t/$file" 2>/dev/null || cp "$tmp/saved" "$t/$file"
  m=$((m + 1))
done
echo "runs: $runs, failures: $failures"
[ "$failures" -eq 0 ]
