// A process of its own that loads Dakrovehk by name, as a host program does,
// and works the shared switch from the commands on its standard input, one a
// line, each answered on one line of its standard output:
//   activate | deactivate | active    Activate, Deactivate, IsActive
//   toggle KEY                        SetToggleKey (decimal)
//   quit
// The test of the switch shared between processes starts two or three of these.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "keystroke/dakrovehk_api.h"
#include "platform/module.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HMODULE module = LoadLibraryA(argv[1]);
  if (!module) return 3;
  auto activate = platform::GetProc<ActivateProc>(module, "Activate");
  auto deactivate = platform::GetProc<DeactivateProc>(module, "Deactivate");
  auto isActive = platform::GetProc<IsActiveProc>(module, "IsActive");
  auto toggle = platform::GetProc<SetToggleKeyProc>(module, "SetToggleKey");
  if (!activate || !deactivate || !isActive || !toggle) return 4;
  std::string line;
  while (std::getline(std::cin, line)) {
    const size_t blank = line.find(' ');
    const std::string command = line.substr(0, blank), argument = blank == std::string::npos ? "" : line.substr(blank + 1);
    std::string answer;
    if (command == "activate") {
      answer = std::to_string(activate());
    } else if (command == "deactivate") {
      answer = std::to_string(deactivate());
    } else if (command == "active") {
      answer = std::to_string(isActive());
    } else if (command == "toggle") {
      answer = std::to_string(toggle(std::atoi(argument.c_str())));
    } else if (command == "quit") {
      break;
    } else {
      answer = "?";
    }
    std::cout << answer << std::endl;
  }
  FreeLibrary(module);
  return 0;
}
