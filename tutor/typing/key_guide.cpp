#include "key_guide.h"

#include <array>

#include "frm_typing.h"
#include "program_state.h"
#include "typing_hints.h"

namespace vorpel {

namespace {

// The keyboard pictures of a layout in key state b (the picture of key 0401
// of the Inscript layout is AppFolder\Gra\Ta\t0401b.gif), one picture for
// both Shift, Ctrl and Alt images. The first missing picture stops the
// loading with the notice.
void LoadKeyboard(FrmTyping& screen, const std::string& folder, const std::string& prefix) {
  for (const std::string& code : ScreenKeyboard::Codes()) {
    forms::Picture picture;
    int error = forms::Trap(
        [&] { picture = forms::LoadPicture(App().AppFolder + "/Gra/" + folder + "/" + prefix + code + "b.gif"); });
    forms::Err().Clear();
    if (error == forms::kErrFileNotFound) {
      screen.GraphicsMissing();
      return;
    }
    if (error) continue;
    for (forms::Image* image : screen.keyboard.Images(code)) image->ImagePicture(picture);
  }
}

class BuiltInGuide : public TypingKeyGuide {
 public:
  using Hint = void (*)(FrmTyping&);
  BuiltInGuide(const char* folder, const char* prefix, Hint hint) : folder_(folder), prefix_(prefix), hint_(hint) {}
  void SetupTypingKeyboard(FrmTyping& screen) override {
    if (!folder_.empty()) LoadKeyboard(screen, folder_, prefix_);
  }
  void NextTypingHint(FrmTyping& screen) override {
    if (hint_) hint_(screen);
  }

 private:
  std::string folder_, prefix_;
  Hint hint_;
};

BuiltInGuide& BuiltIn(int16_t layout) {
  static BuiltInGuide inscript("Ta", "t", typing_hints::NextTypingHint),
      typewriter("Ty", "w", typing_hints::NextTypingHintTypewriter), english("", "", nullptr);
  return layout == kLayoutInscript ? inscript : layout == kLayoutTypewriter ? typewriter : english;
}

std::array<TypingKeyGuide*, 3>& Registered() {
  static std::array<TypingKeyGuide*, 3> guides{};
  return guides;
}

}  // namespace

TypingKeyGuide& TypingKeyGuideFor(int16_t layout) {
  if (layout < 0 || layout > 2) layout = kLayoutEnglish;
  TypingKeyGuide* g = Registered()[static_cast<size_t>(layout)];
  return g ? *g : BuiltIn(layout);
}

void SetTypingKeyGuide(int16_t layout, TypingKeyGuide* guide) {
  if (layout >= 0 && layout <= 2) Registered()[static_cast<size_t>(layout)] = guide;
}

void RecordingKeyGuide::SetupTypingKeyboard(FrmTyping&) { calls.push_back("setup"); }
void RecordingKeyGuide::NextTypingHint(FrmTyping&) { calls.push_back("hint " + App().TemplateUnit); }

}  // namespace vorpel
