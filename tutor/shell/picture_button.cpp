#include "picture_button.h"

#include "program_state.h"

namespace vorpel {

namespace forms = platform::forms;

forms::Picture PiPicture(const std::string& name) {
  forms::Picture picture;
  forms::Trap([&] { picture = forms::LoadPicture(App().AppFolder + "/Gra/Pi/" + name); });
  forms::Err().Clear();
  return picture;
}

namespace {

constexpr int kCustomPointer = 99;

void HandOn(forms::Form& form) {
  forms::Picture hand = PiPicture("Hand.cur");
  if (hand.Empty()) return;
  form.MouseIcon(hand);
  form.MousePointer(kCustomPointer);
}

}  // namespace

void WirePictureButton(forms::PictureButton& button, const std::string& normal, const std::string& highlighted,
                       bool hand) {
  forms::PictureButton* b = &button;
  b->MouseEnter = [b, hand] {
    if (hand) HandOn(b->Parent());
  };
  b->MouseMove = [b, highlighted](int16_t, int16_t, float, float) { b->ButtonPicture(PiPicture(highlighted)); };
  b->MouseLeave = [b, normal] {
    b->ButtonPicture(PiPicture(normal));
    b->Parent().MousePointer(0);
  };
}

void ShowNormalPictures(forms::Form& form) {
  for (forms::Control* c : form.Controls())
    if (auto* b = dynamic_cast<forms::PictureButton*>(c); b && b->MouseLeave) b->MouseLeave();
}

void WireHandPointer(forms::Control& control) {
  forms::Control* c = &control;
  c->MouseEnter = [c] { HandOn(c->Parent()); };
  c->MouseLeave = [c] { c->Parent().MousePointer(0); };
}

}  // namespace vorpel
