// The signs the Inscript keyboard has no key of its own for, each with the
// key the key practice's special-character drills ask for it. In the
// special-character course a text's sign is typed with that key, apart from
// the keystroke engine (which would type a letter with it): the typing screen
// takes it so, and the lesson texts are written so. "(", ")" and "-" are not
// here: the keyboard types them itself.
#pragma once

#include <utility>

namespace inscriptsigns {

// The key for a sign; 0 for any other character.
constexpr char KeyOf(char sign) {
  constexpr std::pair<char, char> kSigns[] = {
      {';', ':'}, {':', 'L'}, {'?', '?'}, {'/', 'M'}, {'\'', '\''}, {'"', 'K'}, {'#', '#'}, {'+', '+'}, {'=', '='},
      {'[', 'O'}, {']', 'P'}, {'{', '{'}, {'}', '}'}, {'\\', '\\'}, {'!', '!'}, {'@', '@'}, {'$', '$'}, {'%', '%'},
      {'^', '^'}, {'&', '&'}, {'*', '*'},
  };
  for (const auto& [s, key] : kSigns)
    if (s == sign) return key;
  return 0;
}

}  // namespace inscriptsigns
