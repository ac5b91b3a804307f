// A layout's key guide as the typing screen uses it.
//
// The typing screen (frmTyping) never calls a layout module directly: it asks
// TypingKeyGuideFor(LayoutKind) and calls the guide's two operations.
//
//   SetupTypingKeyboard: once, while the screen loads a help drill (the
//     keyboard and hands are shown): load every key image of the screen's
//     keyboard with its normal picture (key state b) of the layout, e.g.
//     AppFolder\Gra\Ta\t<rrcc>b.gif for Inscript, Gra\Ty\w<rrcc>b.gif for the
//     typewriter; a missing picture shows the "Graphics folder is not found"
//     notice once and stops the loading there.
//   NextTypingHint: at the screen's activation and after every key of a help
//     drill: light the key picture(s) and the finger (with its marker) of the
//     next unit to type, App().TemplateUnit, and put the previously hinted
//     ones back (App().HintUnit, App().PreviousHintUnit are the guide's to
//     keep). It is not called outside help drills.
//
// Both get the screen, whose keyboard (ScreenKeyboard) and hands (HandImages)
// they draw on; they may read the template and typed boxes. Errors are the
// guide's to handle: the screen goes on whatever they do.
//
// The tutor registers a built-in guide for each layout: the Inscript and
// typewriter guides load their keyboards and hint by their tables; English
// help drills load no key pictures and show no hint. A later module (the
// layout's key guide, the key practice screen's modules) replaces a layout's
// guide with SetTypingKeyGuide; tests put a RecordingKeyGuide in place to see
// what the screen asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorpel {

class FrmTyping;

class TypingKeyGuide {
 public:
  virtual ~TypingKeyGuide() = default;
  virtual void SetupTypingKeyboard(FrmTyping& screen) = 0;
  virtual void NextTypingHint(FrmTyping& screen) = 0;
};

// The guide of a layout (0 Inscript, 1 typewriter, 2 English); the built-in
// one unless another was set. Another layout value gets the English guide,
// which does nothing.
TypingKeyGuide& TypingKeyGuideFor(int16_t layout);
// Replaces a layout's guide (not owned; it must outlive its use); null puts
// the built-in guide back.
void SetTypingKeyGuide(int16_t layout, TypingKeyGuide* guide);

// A guide that only records what it was asked, with the unit to hint.
class RecordingKeyGuide : public TypingKeyGuide {
 public:
  std::vector<std::string> calls;  // "setup", or "hint " + TemplateUnit
  void SetupTypingKeyboard(FrmTyping& screen) override;
  void NextTypingHint(FrmTyping& screen) override;
};

}  // namespace vorpel
