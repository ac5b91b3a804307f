// The typing screen's display units as the Invader converter sees them. The
// eight kinds A to H are the typing screen's staged-unit kinds: A two-step
// A, B three-step A, D two-step B, E two-step C, F four-step A, G four-step
// B, H three-step B; the typing screen has no kind C, which the converter
// then never meets. UnitStep is its NextStep, UnitAdvancing its
// NewTemplateUnit.
#include "display_units.h"
#include "invader_converter.h"
#include "program_state.h"

namespace vorpel {

namespace {

class TypingScreenUnits : public UnitKinds {
 public:
  int16_t Measure(const std::string& text, int position) override { return GlyphUnitLength(text, position); }
  bool Flag(char kind) const override {
    const int16_t* flag = Find(kind);
    return flag && *flag != 0;
  }
  void ClearFlags() override { App().UnitKindFlags = {}; }
  int16_t& UnitStep() override { return App().NextStep; }
  int16_t& UnitAdvancing() override { return App().NewTemplateUnit; }

 private:
  static const int16_t* Find(char kind) {
    ProgramState::UnitKinds& k = App().UnitKindFlags;
    switch (kind) {
      case 'A': return &k.TwoStepUnitA;
      case 'B': return &k.ThreeStepUnitA;
      case 'D': return &k.TwoStepUnitB;
      case 'E': return &k.TwoStepUnitC;
      case 'F': return &k.FourStepUnitA;
      case 'G': return &k.FourStepUnitB;
      case 'H': return &k.ThreeStepUnitB;
      default: return nullptr;
    }
  }
};

}  // namespace

UnitKinds& TypingUnitKinds() {
  static TypingScreenUnits kinds;
  return kinds;
}

}  // namespace vorpel
