# Turns the typewriter course's code map (one line a code: "CODE HINTARV0-CODES",
# hex, dotted; made by tools/hintarv0_font from the keys of each code typed on
# the engine's typewriter keyboard) into a C++ table for the typing screen.
#   cmake -DMAP=typewriter.map -DOUT=typewriter_glyphs.h -P typewriter_glyphs.cmake
file(STRINGS ${MAP} lines)
set(rows "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9A-F][0-9A-F]) ([0-9A-F.]+)$")
    message(FATAL_ERROR "${MAP}: not a code and its HINtarv0 codes: ${line}")
  endif()
  set(code "${CMAKE_MATCH_1}")
  string(REPLACE "." "\\x" glyphs "\\x${CMAKE_MATCH_2}")
  string(APPEND rows "    {'\\x${code}', \"${glyphs}\"},\n")
endforeach()
file(WRITE ${OUT}.tmp "// Made by typewriter_glyphs.cmake from the typewriter code map.\n#pragma once\n\nnamespace vorpel::typing_hints {\n\nstruct TypewriterGlyph {\n  char code;\n  const char* hintarv0;\n};\ninline constexpr TypewriterGlyph kTypewriterGlyphs[] = {\n${rows}    {0, \"\"},  // the end\n};\n\n}  // namespace vorpel::typing_hints\n")
file(RENAME ${OUT}.tmp ${OUT})
