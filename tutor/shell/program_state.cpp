#include "program_state.h"

namespace vorpel {

namespace {
ProgramState& Instance() {
  static ProgramState state;
  return state;
}
}  // namespace

ProgramState& App() { return Instance(); }

void ResetProgramState() { Instance() = ProgramState(); }

std::string* ProgramState::ProgressLine(int line) {
  switch (line) {
    case 4: return &ProgressLine4;
    case 5: return &ProgressLine5;
    case 6: return &ProgressLine6;
    case 7: return &ProgressLine7;
    case 8: return &ProgressLine8;
    case 9: return &ProgressLine9;
    case 10: return &ProgressLine10;
    default: return nullptr;
  }
}

std::string* ProgramState::ReachedSlot(int line) {
  switch (line) {
    case 4: return &ReachedSlot4;
    case 5: return &ReachedSlot5;
    case 6: return &ReachedSlot6;
    case 7: return &ReachedSlot7;
    case 8: return &ReachedSlot8;
    case 9: return &ReachedSlot9;
    case 10: return &ReachedSlot10;
    default: return nullptr;
  }
}

}  // namespace vorpel
