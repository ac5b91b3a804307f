#include "practice_guide.h"

#include <array>

namespace vorpel {

namespace {

// The layouts whose guides are still to come: their
// screens show the caps and the text and take no key.
class QuietGuide : public PracticeGuide {
 public:
  void SetupLessonKeyboard(FrmKeyPrac&) override {}
  void ShowPanelHint(FrmKeyPrac&) override {}
  void PanelKeyPress(FrmKeyPrac&, int16_t&) override {}
  void SequenceKeyPress(FrmKeyPrac&, int16_t&) override {}
};

std::array<PracticeGuide*, 4>& Registered() {
  static std::array<PracticeGuide*, 4> guides{};
  return guides;
}

PracticeGuide& Own(int kind) {
  static QuietGuide quiet;
  if (kind == kInscriptGuide) return InscriptPracticeGuide();
  if (kind == kTypewriterGuide) return TypewriterPracticeGuide();
  if (kind == kEnglishGuide) return EnglishPracticeGuide();
  if (kind == kKeypadGuide) return KeypadPracticeGuide();
  return quiet;
}

}  // namespace

PracticeGuide& PracticeGuideFor(int kind) {
  if (kind < 0 || kind > 3) kind = kEnglishGuide;
  PracticeGuide* g = Registered()[static_cast<size_t>(kind)];
  return g ? *g : Own(kind);
}

void SetPracticeGuide(int kind, PracticeGuide* guide) {
  if (kind >= 0 && kind <= 3) Registered()[static_cast<size_t>(kind)] = guide;
}

void RecordingPracticeGuide::SetupLessonKeyboard(FrmKeyPrac&) { calls.push_back("setup"); }
void RecordingPracticeGuide::ShowPanelHint(FrmKeyPrac&) { calls.push_back("hint"); }
void RecordingPracticeGuide::PanelKeyPress(FrmKeyPrac&, int16_t& keyAscii) {
  calls.push_back("panel " + std::to_string(keyAscii));
}
void RecordingPracticeGuide::SequenceKeyPress(FrmKeyPrac&, int16_t& keyAscii) {
  calls.push_back("sequence " + std::to_string(keyAscii));
}

}  // namespace vorpel
