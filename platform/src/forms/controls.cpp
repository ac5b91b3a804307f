/*
 * Implements the state and default input handling of a form's controls, from option buttons and
 * text boxes to lists, grids and timers. A property is a pair of overloads with one name: without
 * an argument it reads, with one it writes, and both go through Touch(). The default key and click
 * handlers largely work by calling those same setters, so input from the user meets the same range
 * checks and fires the same events as an assignment from code. Setters that fire Click or Change
 * first compare with the stored value, which keeps repeated assignments silent. Text and list
 * controls also hold a design copy of their state, which SaveDesign fills and RestoreDesign puts
 * back.
 */
#include "platform/forms/controls.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/paths.h"

namespace platform::forms {

// Generates a getter and setter for a field of s_. The generated setter neither checks its value
// nor fires an event, so a property that needs either is written out by hand, like
// OptionButton::Value.
#define PROP(Class, Type, Getter, field) \
  Type Class::Getter() const {           \
    Touch();                             \
    return s_.field;                     \
  }                                      \
  void Class::Getter(Type v) {           \
    Touch();                             \
    s_.field = v;                        \
  }
// As PROP, for types passed by reference. The getter returns a reference into the control's own
// state, so what it shows changes with the next assignment; copy it to keep the old value.
#define REF(Class, Type, Getter, field)    \
  const Type& Class::Getter() const {      \
    Touch();                               \
    return s_.field;                       \
  }                                        \
  void Class::Getter(const Type& v) {      \
    Touch();                               \
    s_.field = v;                          \
  }

// ---- label, buttons, panels ----

REF(Label, std::string, Caption, caption)
PROP(Label, bool, AutoSize, autoSize)
PROP(Label, int, Alignment, alignment)

REF(PictureButton, std::string, Caption, caption)
REF(PictureButton, Picture, ButtonPicture, picture)
PROP(PictureButton, bool, Default, isDefault)
PROP(PictureButton, bool, Cancel, isCancel)

void PictureButton::DefaultKeyPress(int16_t keyAscii) {
  if (keyAscii == 32 || keyAscii == 13) Press();
}

REF(OptionButton, std::string, Caption, caption)
REF(OptionButton, Picture, OptionPicture, picture)

bool OptionButton::Value() const {
  Touch();
  return s_.value;
}

// Selecting an option clears the others that share its container. They are cleared through
// s_.value, not this setter, so they fire no Click of their own. The clearing comes before Fire,
// so a Click handler finds the group settled. Setting false fires nothing and can leave the group
// with no selection.
void OptionButton::Value(bool v) {
  Touch();
  if (s_.value == v) return;
  s_.value = v;
  if (!v) return;
  Control* group = Container();
  for (Control* c : Parent().Controls())
    if (auto* o = dynamic_cast<OptionButton*>(c); o && o != this && o->Container() == group) o->s_.value = false;
  Fire(Click);
}

bool OptionButton::DefaultClick() {
  if (!s_.value) {
    Value(true);
  } else {
    // Value(true) returns early on an option already selected, so a repeated click has to fire
    // Click itself.
    Fire(Click);
  }
  return true;
}

// The options of this one's group, in the form's order.
namespace {
std::vector<OptionButton*> GroupOf(OptionButton& o) {
  std::vector<OptionButton*> group;
  for (Control* c : o.Parent().Controls())
    if (auto* other = dynamic_cast<OptionButton*>(c); other && other->Container() == o.Container())
      group.push_back(other);
  return group;
}
}  // namespace

// Makes a group of options a single tab stop. With A, B and C and B selected, A finds B in the
// first loop and answers false, while B answers true. With none selected, or with the selected one
// unable to be a stop, only the first that passes the base test answers true.
bool OptionButton::IsTabStop() const {
  if (!Control::IsTabStop()) return false;
  if (s_.value) return true;
  // With none of the group selected, its first reachable option is the stop.
  for (OptionButton* o : GroupOf(const_cast<OptionButton&>(*this))) {
    // The base test is named explicitly: calling the override on the group's members would come
    // back into this method and recurse.
    if (o->s_.value && o->Control::IsTabStop()) return false;
  }
  for (OptionButton* o : GroupOf(const_cast<OptionButton&>(*this)))
    if (o->Control::IsTabStop()) return o == this;
  return false;
}

void OptionButton::DefaultKeyDown(int16_t keyCode, int16_t) {
  // 37 to 40 are Left, Up, Right and Down; Left and Up go backward through the group.
  if (keyCode < 37 || keyCode > 40) return;
  const bool back = keyCode == 37 || keyCode == 38;
  std::vector<OptionButton*> group;
  // This option is kept even if it can't take the focus, because its place in the list is where
  // the move starts from.
  for (OptionButton* o : GroupOf(*this))
    if (o == this || (o->CanFocus() && o->Reachable())) group.push_back(o);
  auto at = std::find(group.begin(), group.end(), this);
  if (group.size() < 2 || at == group.end()) return;
  size_t i = static_cast<size_t>(at - group.begin());
  // Wraps at both ends. Backward adds size - 1 instead of subtracting 1, since the index is
  // unsigned: from 0 in a group of three, (0 + 2) % 3 gives 2, the last option.
  OptionButton* next = group[(i + (back ? group.size() - 1 : 1)) % group.size()];
  next->SetFocus();
  next->DefaultClick();
}

void OptionButton::DefaultKeyPress(int16_t keyAscii) {
  // Space on an option already selected does nothing, unlike a mouse click, which fires Click
  // again.
  if (keyAscii == 32 && !s_.value) Value(true);
}

REF(CheckBox, std::string, Caption, caption)
int CheckBox::Value() const {
  Touch();
  return s_.value;
}
// Accepts 0, 1 and 2. A real change fires Click even when it comes from code, so a handler that
// assigns Value can be entered again.
void CheckBox::Value(int v) {
  Touch();
  if (v < 0 || v > 2) Raise(kErrInvalidPropertyValue, "Invalid property value");
  if (s_.value == v) return;
  s_.value = v;
  Fire(Click);
}
bool CheckBox::DefaultClick() {
  // A click leads only to 0 or 1: 1 becomes 0, while both 0 and 2 become 1. The state 2 can only
  // be set through Value.
  Value(s_.value == 1 ? 0 : 1);
  return true;
}
void CheckBox::DefaultKeyPress(int16_t keyAscii) {
  if (keyAscii == 32) DefaultClick();
}

REF(Panel3D, std::string, Caption, caption)
REF(Panel3D, Picture, PanelPicture, picture)

// ---- text boxes ----

const std::string& TextControl::Text() const {
  Touch();
  return t_.text;
}
void TextControl::Text(const std::string& v) {
  Touch();
  // The cut to MaxLength comes before the comparison, so with a limit of 3, assigning "abcd" over
  // "abc" counts as no change: no event fires and the caret stays where it is.
  std::string text = t_.maxLength > 0 && v.size() > static_cast<size_t>(t_.maxLength) ? v.substr(0, t_.maxLength) : v;
  if (text == t_.text) return;
  // Passing true marks this as a replacement of the whole text, which makes RichTextBox drop its
  // pending colour and start again from ForeColor.
  Replace(0, static_cast<int>(t_.text.size()), text, true);
  t_.selStart = t_.selLength = 0;
  t_.caretFirst = false;
  Fire(Change);
}
int TextControl::SelStart() const {
  Touch();
  return t_.selStart;
}
// Places the caret and drops the selection. A negative value raises, but one past the end is
// brought back to the end, and the result then moves to the nearest caret stop.
void TextControl::SelStart(int v) {
  Touch();
  if (v < 0) Raise(kErrInvalidPropertyValue, "Invalid property value");
  t_.selStart = NearestStop(std::min(v, static_cast<int>(t_.text.size())));
  t_.selLength = 0;
  t_.caretFirst = false;
  CaretMoved();
}
int TextControl::SelLength() const {
  Touch();
  return t_.selLength;
}
void TextControl::SelLength(int v) {
  Touch();
  if (v < 0) Raise(kErrInvalidPropertyValue, "Invalid property value");
  // Limiting v to what is left of the text before adding keeps a very large length from
  // overflowing.
  const int end = t_.selStart + std::min(v, static_cast<int>(t_.text.size()) - t_.selStart);
  // Rounds the end up to a caret stop, so no unit is selected in part. With stops at 0, 2 and 5
  // and a start of 0, a length of 3 asks for StopAfter(2), which is 5. Without stops,
  // StopAfter(end - 1) is end itself.
  t_.selLength = (v > 0 ? StopAfter(end - 1) : end) - t_.selStart;
  t_.caretFirst = false;
  CaretMoved();
}
int TextControl::CaretPosition() const {
  Touch();
  return t_.caretFirst ? t_.selStart : t_.selStart + t_.selLength;
}
// Selects between two places given in either order. The range is stored as start and length, with
// caretFirst recording which end the caret is on: Select(5, 2) gives start 2, length 3 and the
// caret at 2. A later Shift+arrow needs this to know which end to move.
void TextControl::Select(int anchor, int caret) {
  Touch();
  const int n = static_cast<int>(t_.text.size());
  anchor = NearestStop(std::clamp(anchor, 0, n));
  caret = NearestStop(std::clamp(caret, 0, n));
  t_.selStart = std::min(anchor, caret);
  t_.selLength = std::abs(caret - anchor);
  t_.caretFirst = caret < anchor;
  CaretMoved();
}

// Without stops of the owner's, every place is one. Stops the owner gives are
// taken as far as they are places of the text, in order.
int TextControl::StopBefore(int position) const {
  if (position <= 0) return 0;
  if (!CaretStops) return position - 1;
  // Starting from 0 makes the beginning of the text a stop even if the owner doesn't list it;
  // StopAfter does the same with the end. The whole list is scanned, so its order doesn't matter.
  int best = 0;
  for (int stop : CaretStops(t_.text))
    if (stop < position && stop > best) best = stop;
  return best;
}
int TextControl::StopAfter(int position) const {
  const int n = static_cast<int>(t_.text.size());
  if (position >= n) return n;
  if (!CaretStops) return position + 1;
  int best = n;
  for (int stop : CaretStops(t_.text))
    if (stop > position && stop < best) best = stop;
  return best;
}
int TextControl::NearestStop(int position) const {
  if (!CaretStops || position <= 0 || position >= static_cast<int>(t_.text.size())) return position;
  // Searching from one place beyond on each side lets a position that is itself a stop find
  // itself. With stops at 2 and 6, position 4 is equally far from both and goes to 2, while 5 goes
  // to 6.
  const int before = StopBefore(position + 1), after = StopAfter(position - 1);
  return position - before <= after - position ? before : after;
}

std::string TextControl::SelText() const {
  Touch();
  return t_.text.substr(static_cast<size_t>(t_.selStart), static_cast<size_t>(t_.selLength));
}
void TextControl::SelText(const std::string& value) {
  Touch();
  std::string v = value;
  if (t_.maxLength > 0) {
    // The selected part is about to go, so it doesn't count against the limit: with a limit of 10,
    // 8 characters and 3 of them selected, there is room for 5. Text already over the limit gives
    // a negative room, which the clamp turns into 0.
    int room = t_.maxLength - (static_cast<int>(t_.text.size()) - t_.selLength);
    v.resize(static_cast<size_t>(std::clamp(room, 0, static_cast<int>(v.size()))));
  }
  // A change is a replaced part that differs from what it replaces (the text
  // around it stays, so it is not copied: boxes grow long in a timed test).
  const bool changed = t_.text.compare(static_cast<size_t>(t_.selStart), static_cast<size_t>(t_.selLength), v) != 0;
  // The comparison above has to come before this call, while the selection still covers the old
  // text.
  Replace(t_.selStart, t_.selLength, v, false);
  t_.selStart += static_cast<int>(v.size());
  t_.selLength = 0;
  // CaretMoved isn't called here, so a colour chosen for the caret in a RichTextBox lasts through
  // a run of typed characters.
  t_.caretFirst = false;
  if (changed) Fire(Change);
}
#define TPROP(Type, Getter, field) \
  Type TextControl::Getter() const { \
    Touch();                         \
    return t_.field;                 \
  }                                  \
  void TextControl::Getter(Type v) { \
    Touch();                         \
    t_.field = v;                    \
  }
// Lowering MaxLength leaves the present text alone. The limit takes effect at the next assignment,
// replacement or typed character.
TPROP(int, MaxLength, maxLength)
TPROP(bool, Locked, locked)
TPROP(bool, MultiLine, multiLine)
TPROP(int, Alignment, alignment)
TPROP(bool, HideSelection, hideSelection)
#undef TPROP
const std::string& TextControl::LimitNote() const {
  Touch();
  return t_.limitNote;
}
void TextControl::LimitNote(const std::string& v) {
  Touch();
  t_.limitNote = v;
}

void TextControl::RefuseForLimit() {
  Touch();
  App().ShowNote(this);
}

// Changes the text only; the callers set the selection and fire Change. The unnamed flag says
// whether the whole text is being replaced and matters to RichTextBox, which keeps its
// per-character data in step here.
void TextControl::Replace(int start, int len, const std::string& text, bool) {
  t_.text.replace(static_cast<size_t>(start), static_cast<size_t>(len), text);
}

// Handles Delete, the arrows, Home and End. Locked stops only Delete, so a locked box can still be
// moved through and selected in.
void TextControl::DefaultKeyDown(int16_t keyCode, int16_t shift) {
  const int len = static_cast<int>(t_.text.size());
  const int caret = t_.caretFirst ? t_.selStart : t_.selStart + t_.selLength;
  const int anchor = t_.caretFirst ? t_.selStart + t_.selLength : t_.selStart;
  const bool extend = (shift & kShiftMask) != 0;
  int to = -1;
  switch (keyCode) {
    case 46:  // Delete: the selection, else what stands after the caret
      if (t_.locked) return;
      // With nothing selected, the stretch up to the next caret stop becomes the selection, so
      // Delete removes a whole unit through the same path as any other replacement.
      if (t_.selLength == 0 && t_.selStart < len) t_.selLength = StopAfter(t_.selStart) - t_.selStart;
      if (t_.selLength > 0) SelText("");
      return;
    case 37:
      // Without Shift, an arrow first collapses an existing selection to its near end instead of
      // moving on: with characters 1 to 4 selected, Left goes to 1 and Right to 4. With Shift, the
      // caret end moves and the anchor stays.
      to = extend || t_.selLength == 0 ? StopBefore(caret) : t_.selStart;
      break;
    case 39:
      to = extend || t_.selLength == 0 ? StopAfter(caret) : t_.selStart + t_.selLength;
      break;
    case 36:
      to = 0;
      break;
    case 35:
      to = len;
      break;
    default:
      return;
  }
  if (extend)
    Select(anchor, to);
  else
    SelStart(to);
}

// Selects everything in a single-line box, so the next typed character replaces the old text. A
// multi-line box keeps its caret and selection.
void TextControl::FocusTaken() {
  if (t_.multiLine) return;
  t_.selStart = 0;
  t_.selLength = static_cast<int>(t_.text.size());
  t_.caretFirst = false;
  CaretMoved();
}

void TextControl::DefaultKeyPress(int16_t keyAscii) {
  if (t_.locked) return;
  if (keyAscii == 8) {
    if (t_.selLength == 0) {
      if (t_.selStart == 0) return;
      // Backspace selects back to the previous caret stop and then deletes that selection, the
      // mirror of Delete.
      const int from = StopBefore(t_.selStart);
      t_.selLength = t_.selStart - from;
      t_.selStart = from;
    }
    SelText("");
    return;
  }
  std::string text;
  // Enter becomes a carriage return and line feed, and only in a multi-line box. Negative codes
  // count as text too: a character from 128 up is negative when held in a signed char, and the
  // cast gives back its byte.
  if (keyAscii == 13 && t_.multiLine) text = "\r\n";
  else if (keyAscii >= 32 || keyAscii < 0) text = std::string(1, static_cast<char>(keyAscii));
  else return;
  // Typed text that doesn't fit is refused whole, before SelText could shorten it. With a limit of
  // 10 and 9 characters, Enter would make 11 and is refused; SelText alone would have kept just
  // the carriage return.
  int after = static_cast<int>(t_.text.size()) - t_.selLength + static_cast<int>(text.size());
  if (t_.maxLength > 0 && after > t_.maxLength) {
    RefuseForLimit();
    return;
  }
  SelText(text);
}

void TextControl::SaveDesign() {
  Control::SaveDesign();
  tdesign_ = t_;
}
void TextControl::RestoreDesign() {
  Control::RestoreDesign();
  t_ = tdesign_;
}
// The cast is unchecked, so other must be a control of the same kind. The state is copied
// directly, without a Change event.
void TextControl::CopyFrom(const Control& other) {
  Control::CopyFrom(other);
  t_ = static_cast<const TextControl&>(other).t_;
}

RichTextBox::RichTextBox(Form* owner, std::string name, int index) : TextControl(owner, std::move(name), index) {
  t_.multiLine = true;
}

// Picks the colour for text about to be written at start. Replaced text passes on the colour of
// its first character. Otherwise the order is a colour set at the caret, the character before, the
// first character when the caret stands at 0, and ForeColor for an empty box.
OLE_COLOR RichTextBox::InsertColour(int start, int len) const {
  if (len > 0) return colors_[static_cast<size_t>(start)];
  if (pending_) return pendingColor_;
  if (start > 0) return colors_[static_cast<size_t>(start - 1)];
  if (!colors_.empty()) return colors_[0];
  return ForeColor();
}

// Keeps colors_ and marks_ at one entry per character of the text, which the selection and colour
// methods rely on when they index with text positions. New characters get a single colour and a
// mark of 0.
void RichTextBox::Replace(int start, int len, const std::string& text, bool whole) {
  if (whole) pending_ = false;
  // The colour must be read before the erase below, since it may come from a character that is
  // about to go.
  OLE_COLOR colour = whole ? ForeColor() : InsertColour(start, len);
  auto s = static_cast<size_t>(start);
  colors_.erase(colors_.begin() + static_cast<long>(s), colors_.begin() + static_cast<long>(s) + len);
  colors_.insert(colors_.begin() + static_cast<long>(s), text.size(), colour);
  marks_.erase(marks_.begin() + static_cast<long>(s), marks_.begin() + static_cast<long>(s) + len);
  marks_.insert(marks_.begin() + static_cast<long>(s), text.size(), 0);
  writtenFrom_ = std::min(writtenFrom_, start);
  TextControl::Replace(start, len, text, whole);
}

// Marks the selected characters; with an empty selection nothing changes. Replacing a marked
// character loses its mark.
void RichTextBox::SelMarks(uint16_t marks) {
  Touch();
  std::fill(marks_.begin() + t_.selStart, marks_.begin() + t_.selStart + t_.selLength, marks);
}
const std::vector<uint16_t>& RichTextBox::Marks() const {
  Touch();
  return marks_;
}
OLE_COLOR RichTextBox::MarkColor() const {
  Touch();
  return markColor_;
}
void RichTextBox::MarkColor(OLE_COLOR c) {
  Touch();
  markColor_ = c;
}
// Returns the lowest position written since the last call, then resets it to the end of the text.
// After a call on 20 characters it stands at 20; a replacement at 8 lowers it to 8, which the next
// call returns. With nothing written, the result is the length of the text.
int RichTextBox::TakeWrittenFrom() {
  Touch();
  const int from = std::min(writtenFrom_, static_cast<int>(t_.text.size()));
  writtenFrom_ = static_cast<int>(t_.text.size());
  return from;
}

// A colour set with no selection belongs to that caret position, so moving the caret discards it.
void RichTextBox::CaretMoved() { pending_ = false; }

OLE_COLOR RichTextBox::SelColor() const {
  Touch();
  if (t_.selLength == 0) return InsertColour(t_.selStart, 0);
  auto first = colors_.begin() + t_.selStart;
  OLE_COLOR c = *first;
  // 0xFFFFFFFF stands for a selection of mixed colours. It isn't a colour to hand back to
  // SelColor.
  return std::all_of(first, first + t_.selLength, [c](OLE_COLOR x) { return x == c; }) ? c : 0xFFFFFFFFu;
}

void RichTextBox::SelColor(OLE_COLOR c) {
  Touch();
  // With nothing selected there is no character to colour, so the colour waits for the next text
  // written here; InsertColour picks it up.
  if (t_.selLength == 0) {
    pending_ = true;
    pendingColor_ = c;
    return;
  }
  std::fill(colors_.begin() + t_.selStart, colors_.begin() + t_.selStart + t_.selLength, c);
}

OLE_COLOR RichTextBox::CharColor(int position) const {
  Touch();
  if (position < 0 || position >= static_cast<int>(colors_.size())) Raise(kErrInvalidPropertyValue);
  return colors_[static_cast<size_t>(position)];
}
const std::vector<OLE_COLOR>& RichTextBox::Colors() const {
  Touch();
  return colors_;
}
void RichTextBox::SaveDesign() {
  TextControl::SaveDesign();
  colorsDesign_ = colors_;
  marksDesign_ = marks_;
  pendingDesign_ = pending_;
}
void RichTextBox::RestoreDesign() {
  TextControl::RestoreDesign();
  colors_ = colorsDesign_;
  marks_ = marksDesign_;
  pending_ = pendingDesign_;
  // The text as a whole may have changed, so the next TakeWrittenFrom has to cover it from the
  // start. CopyFrom does the same.
  writtenFrom_ = 0;
}
void RichTextBox::CopyFrom(const Control& other) {
  TextControl::CopyFrom(other);
  colors_ = static_cast<const RichTextBox&>(other).colors_;
  marks_ = static_cast<const RichTextBox&>(other).marks_;
  writtenFrom_ = 0;
}

// ---- pictures ----

REF(PictureBox, Picture, BoxPicture, picture)
PROP(PictureBox, bool, AutoSize, autoSize)
PROP(PictureBox, int, BorderStyle, borderStyle)
REF(Image, Picture, ImagePicture, picture)
PROP(Image, bool, Stretch, stretch)

// ---- lists ----

void ListBox::AddItem(const std::string& item, int index) {
  Touch();
  int n = static_cast<int>(s_.items.size());
  if (index > n) Raise(kErrInvalidPropertyValue);
  // Any negative index appends. An index equal to the count is valid as well and does the same.
  if (index < 0) index = n;
  s_.items.insert(s_.items.begin() + index, item);
  // Keeps the same item selected when one is inserted at or above it: with item 2 selected,
  // inserting at 2 moves the selection to 3. With no selection, -1 is below any index and stays.
  if (s_.listIndex >= index) ++s_.listIndex;
}
void ListBox::RemoveItem(int index) {
  Touch();
  if (index < 0 || index >= static_cast<int>(s_.items.size())) Raise(kErrInvalidPropertyValue);
  s_.items.erase(s_.items.begin() + index);
  // Removing the selected item leaves nothing selected, and no Click fires for it.
  if (s_.listIndex == index) s_.listIndex = -1;
  else if (s_.listIndex > index) --s_.listIndex;
}
void ListBox::Clear() {
  Touch();
  s_.items.clear();
  s_.listIndex = -1;
  s_.topIndex = 0;
}
std::string ListBox::List(int index) const {
  Touch();
  if (index < 0 || index >= static_cast<int>(s_.items.size())) return {};
  return s_.items[static_cast<size_t>(index)];
}
int ListBox::ListCount() const {
  Touch();
  return static_cast<int>(s_.items.size());
}
int ListBox::ListIndex() const {
  Touch();
  return s_.listIndex;
}
// -1 clears the selection, and that change fires Click too. followSelection asks the next
// FirstShown to bring the item into view.
void ListBox::ListIndex(int v) {
  Touch();
  if (v < -1 || v >= static_cast<int>(s_.items.size())) Raise(kErrInvalidPropertyValue, "Invalid property value");
  if (v == s_.listIndex) return;
  s_.listIndex = v;
  s_.followSelection = true;
  Fire(Click);
}
std::string ListBox::Text() const { return List(ListIndex()); }
int ListBox::TopIndex() const {
  Touch();
  return s_.topIndex;
}
void ListBox::TopIndex(int v) {
  Touch();
  s_.topIndex = std::clamp(v, 0, std::max(0, static_cast<int>(s_.items.size()) - 1));
  s_.followSelection = false;
}
// Settles the first visible row for a view of the given height and stores it. A newly selected
// item is scrolled into view by the least movement: with 5 rows from 0 and item 7 selected, the
// top becomes 7 - 5 + 1 = 3, showing 3 to 7.
int ListBox::FirstShown(int rows) {
  Touch();
  rows = std::max(1, rows);
  int n = static_cast<int>(s_.items.size());
  if (s_.followSelection && s_.listIndex >= 0) {
    if (s_.listIndex < s_.topIndex) s_.topIndex = s_.listIndex;
    if (s_.listIndex >= s_.topIndex + rows) s_.topIndex = s_.listIndex - rows + 1;
  }
  // The selection is followed once only, so a later scroll through TopIndex can move it out of
  // view.
  s_.followSelection = false;
  s_.topIndex = std::clamp(s_.topIndex, 0, std::max(0, n - rows));
  return s_.topIndex;
}
void ListBox::DefaultKeyDown(int16_t keyCode, int16_t) {
  int n = static_cast<int>(s_.items.size());
  if (keyCode == 40 && s_.listIndex + 1 < n) ListIndex(s_.listIndex + 1);
  if (keyCode == 38 && s_.listIndex > 0) ListIndex(s_.listIndex - 1);
}
void ListBox::SaveDesign() {
  Control::SaveDesign();
  design_ = s_;
}
void ListBox::RestoreDesign() {
  Control::RestoreDesign();
  s_ = design_;
}
void ListBox::CopyFrom(const Control& other) {
  Control::CopyFrom(other);
  s_ = static_cast<const ListBox&>(other).s_;
}

const std::string& FileListBox::Path() const {
  Touch();
  return path_;
}
void FileListBox::Path(const std::string& folder) {
  Touch();
  // Fill comes first because it raises when the folder can't be opened; path_ and the list then
  // both keep their old contents.
  Fill(folder);
  path_ = folder;
}
const std::string& FileListBox::Pattern() const {
  Touch();
  return pattern_;
}
void FileListBox::Pattern(const std::string& v) {
  Touch();
  // Has to be stored before Fill, which reads pattern_. Without a path there is nothing to list
  // yet, and the pattern waits for one.
  pattern_ = v;
  if (!path_.empty()) Fill(path_);
}
void FileListBox::Refresh() {
  Touch();
  if (!path_.empty()) Fill(path_);
}

namespace {
// Tries each part of a list separated by semicolons, such as "*.txt;*.doc", until one matches.
// "*." is handled apart and means names without a dot. Empty parts match nothing.
bool MatchesPattern(const std::string& patterns, const std::string& name) {
  size_t from = 0;
  while (from <= patterns.size()) {
    size_t semi = patterns.find(';', from);
    std::string p = patterns.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
    if (p == "*.") {
      if (name.find('.') == std::string::npos) return true;
    } else if (!p.empty() && WildcardMatch(p.c_str(), name.c_str())) {
      return true;
    }
    if (semi == std::string::npos) break;
    from = semi + 1;
  }
  return false;
}
}  // namespace

// Orders names without regard to ASCII case, so "a.txt" comes before "B.txt". Names equal in that
// sense fall back to a plain comparison, which puts "A" before "a"; the result then doesn't depend
// on the order in which the folder was read.
bool FileListBox::InOrder(const std::string& a, const std::string& b) {
  const auto lower = [](char x) { return x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : static_cast<unsigned char>(x); };
  const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                 [&](char x, char y) { return lower(x) < lower(y); });
  if (less || std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                           [&](char x, char y) { return lower(x) < lower(y); }))
    return less;
  return a < b;
}

void FileListBox::Fill(const std::string& folder) {
  std::string native = ResolvePath(folder.c_str());
  DIR* dir = opendir(native.c_str());
  if (!dir) Raise(kErrPathNotFound, "Path not found: " + folder);
  std::vector<std::string> names;
  while (dirent* d = readdir(dir)) {
    std::string name = d->d_name;
    struct stat st;
    // Leaves out subfolders, including "." and "..", and entries that can't be examined. stat
    // follows links, so a link to a regular file is listed.
    if (stat((native + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (MatchesPattern(pattern_, name)) names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end(), InOrder);
  // Replaces the list without a Click event, and any earlier selection is lost.
  ListState().items = std::move(names);
  ListState().listIndex = -1;
  ListState().topIndex = 0;
}
void FileListBox::SaveDesign() {
  ListBox::SaveDesign();
  pathDesign_ = path_;
  patternDesign_ = pattern_;
}
void FileListBox::RestoreDesign() {
  ListBox::RestoreDesign();
  path_ = pathDesign_;
  pattern_ = patternDesign_;
}
void FileListBox::CopyFrom(const Control& other) {
  ListBox::CopyFrom(other);
  path_ = static_cast<const FileListBox&>(other).path_;
  pattern_ = static_cast<const FileListBox&>(other).pattern_;
}

// ---- scroll bar ----

PROP(VScrollBar, int, Min, min)
PROP(VScrollBar, int, Max, max)
PROP(VScrollBar, int, SmallChange, smallChange)
int VScrollBar::Value() const {
  Touch();
  return s_.value;
}
void VScrollBar::Value(int v) {
  Touch();
  // Min may be greater than Max, so the limits are sorted before the check.
  if (v < std::min(s_.min, s_.max) || v > std::max(s_.min, s_.max)) Raise(kErrInvalidPropertyValue, "Invalid property value");
  if (v == s_.value) return;
  s_.value = v;
  Fire(Change);
}
PROP(VScrollBar, int, LargeChange, largeChange)
// Moves by a step toward Max (negative: toward Min), no further than the ends.
void VScrollBar::Step(int towardMax) {
  Touch();
  // On a bar whose Min is above its Max, moving toward Max lowers the value: from 10 down to 0,
  // Step(2) at 5 gives 3. The clamp keeps the result within Value's check, and a step at the end
  // fires nothing.
  int step = s_.min <= s_.max ? towardMax : -towardMax;
  Value(std::clamp(s_.value + step, std::min(s_.min, s_.max), std::max(s_.min, s_.max)));
}
void VScrollBar::ClickUpArrow() { Step(-SmallChange()); }
void VScrollBar::ClickDownArrow() { Step(SmallChange()); }
void VScrollBar::ClickUpTrack() { Step(-LargeChange()); }
void VScrollBar::ClickDownTrack() { Step(LargeChange()); }
void VScrollBar::DefaultKeyDown(int16_t keyCode, int16_t) {
  switch (keyCode) {
    case 37: case 38: ClickUpArrow(); break;
    case 39: case 40: ClickDownArrow(); break;
    case 33: ClickUpTrack(); break;
    case 34: ClickDownTrack(); break;
    case 36: Value(Min()); break;
    case 35: Value(Max()); break;
    default: break;
  }
}

// ---- list bar ----

int ListBar::AddGroup(const std::string& key, const std::string& caption) {
  Touch();
  s_.groups.push_back({key, caption, {}});
  return static_cast<int>(s_.groups.size()) - 1;
}
int ListBar::AddItem(int group, const std::string& key, const std::string& caption) {
  // GroupAt checks the group, so the plain indexing below needs no check of its own.
  GroupAt(group).items.push_back({key, caption, false});
  return static_cast<int>(s_.groups[static_cast<size_t>(group)].items.size()) - 1;
}
int ListBar::GroupCount() const {
  Touch();
  return static_cast<int>(s_.groups.size());
}
ListBar::Group& ListBar::GroupAt(int group) {
  Touch();
  if (group < 0 || group >= static_cast<int>(s_.groups.size())) Raise(kErrInvalidPropertyValue);
  return s_.groups[static_cast<size_t>(group)];
}
ListBar::Item& ListBar::ItemAt(int group, int item) {
  Group& g = GroupAt(group);
  if (item < 0 || item >= static_cast<int>(g.items.size())) Raise(kErrInvalidPropertyValue);
  return g.items[static_cast<size_t>(item)];
}
PROP(ListBar, int, CurrentGroup, current)
PROP(ListBar, OLE_COLOR, SecondColor, second)
void ListBar::ClickItem(int group, int item) {
  // Called for its range check alone: a bad group or item raises before anything is stored or
  // fired.
  ItemAt(group, item);
  // The clicked item is the keyboard's too.
  s_.item = item;
  FireWith(ItemClick, group, item);
}
int ListBar::CurrentItem() const {
  Touch();
  if (s_.current < 0 || s_.current >= static_cast<int>(s_.groups.size())) return -1;
  const int n = static_cast<int>(s_.groups[static_cast<size_t>(s_.current)].items.size());
  // The stored item can be too high after a change of CurrentGroup, so it is limited on reading:
  // item 4 in a group of three items reads as 2. An empty group gives -1.
  return n == 0 ? -1 : std::clamp(s_.item, 0, n - 1);
}
// Moves the current item across groups without firing ItemClick; that waits for Enter or Space in
// DefaultKeyPress.
void ListBar::DefaultKeyDown(int16_t keyCode, int16_t) {
  const int groups = static_cast<int>(s_.groups.size());
  if (groups == 0) return;
  auto count = [&](int g) { return static_cast<int>(s_.groups[static_cast<size_t>(g)].items.size()); };
  int g = std::clamp(s_.current, 0, groups - 1), item = CurrentItem();
  switch (keyCode) {
    case 40:  // Down: the next item, or the first of the next group with items
      if (item + 1 < count(g)) {
        ++item;
      } else {
        // Counting k up to groups comes back to g itself last, so with a single filled group Down
        // wraps from its last item to its first. If no group has items, nothing is found and the
        // item stays -1.
        for (int k = 1; k <= groups; ++k)
          if (int next = (g + k) % groups; count(next) > 0) {
            g = next;
            item = 0;
            break;
          }
      }
      break;
    case 38:  // Up: the previous item, or the last of the previous group
      if (item > 0) {
        --item;
      } else {
        for (int k = 1; k <= groups; ++k)
          if (int prev = (g - k + groups) % groups; count(prev) > 0) {
            g = prev;
            item = count(prev) - 1;
            break;
          }
      }
      break;
    case 36:
      item = 0;
      break;
    case 35:
      item = count(g) - 1;
      break;
    default:
      return;
  }
  s_.current = g;
  // An empty group leaves item at -1; 0 is stored instead, and CurrentItem still answers -1 for
  // such a group.
  s_.item = std::max(0, item);
  App().MarkDirty();
}
void ListBar::DefaultKeyPress(int16_t keyAscii) {
  if (keyAscii != 13 && keyAscii != 32) return;
  const int item = CurrentItem();
  if (item >= 0) ClickItem(s_.current, item);
}

// ---- progress bar, chart, grid ----

PROP(ProgressBar, float, Min, min)
PROP(ProgressBar, float, Max, max)
float ProgressBar::Value() const {
  Touch();
  return s_.value;
}
void ProgressBar::Value(float v) {
  Touch();
  // NaN needs its own test because both comparisons are false for it.
  if (std::isnan(v) || v < s_.min || v > s_.max) Raise(kErrInvalidPropertyValue, "Invalid property value");
  s_.value = v;
}

double Chart::BarValue(int bar) const {
  Touch();
  // Bars are numbered 1 and 2 for callers and stored at 0 and 1; the other bar properties follow
  // the same rule.
  if (bar < 1 || bar > 2) Raise(kErrInvalidPropertyValue);
  return s_.values[bar - 1];
}
void Chart::BarValue(int bar, double v) {
  Touch();
  if (bar < 1 || bar > 2) Raise(kErrInvalidPropertyValue);
  s_.values[bar - 1] = v;
}
const std::string& Chart::BarLabel(int bar) const {
  Touch();
  if (bar < 1 || bar > 2) Raise(kErrInvalidPropertyValue);
  return s_.labels[bar - 1];
}
void Chart::BarLabel(int bar, const std::string& v) {
  Touch();
  if (bar < 1 || bar > 2) Raise(kErrInvalidPropertyValue);
  s_.labels[bar - 1] = v;
}
double Chart::BarScale(int bar) const {
  Touch();
  if (bar < 1 || bar > 2) Raise(kErrInvalidPropertyValue);
  return s_.scales[bar - 1];
}
void Chart::BarScale(int bar, double top) {
  Touch();
  // The finite test also turns away NaN, which top <= 0 would let through.
  if (bar < 1 || bar > 2 || !std::isfinite(top) || top <= 0) Raise(kErrInvalidPropertyValue);
  s_.scales[bar - 1] = top;
}
const std::string& Chart::BarUnit(int bar) const {
  Touch();
  if (bar < 1 || bar > 2) Raise(kErrInvalidPropertyValue);
  return s_.units[bar - 1];
}
void Chart::BarUnit(int bar, const std::string& v) {
  Touch();
  if (bar < 1 || bar > 2) Raise(kErrInvalidPropertyValue);
  s_.units[bar - 1] = v;
}
REF(Chart, std::string, Title, title)

Grid::Grid(Form* owner, std::string name, int index) : Control(owner, std::move(name), index) {
  s_.cells.resize(static_cast<size_t>(s_.rows * s_.cols));
}
int Grid::MaxRow() const {
  Touch();
  return s_.rows;
}
int Grid::MaxCol() const {
  Touch();
  return s_.cols;
}
void Grid::Size(int rows, int cols) {
  Touch();
  if (rows < 1 || cols < 1) Raise(kErrInvalidPropertyValue);
  // Cells lie row by row, so a change in columns moves them and a plain resize would mix them up.
  // Going from 3 to 2 columns, the second cell of the second row moves from index 4 to 3. The
  // shared top left part is kept, and new cells start with default values.
  std::vector<Cell> cells(static_cast<size_t>(rows * cols));
  for (int r = 0; r < std::min(rows, s_.rows); ++r)
    for (int c = 0; c < std::min(cols, s_.cols); ++c)
      cells[static_cast<size_t>(r * cols + c)] = s_.cells[static_cast<size_t>(r * s_.cols + c)];
  s_.cells = std::move(cells);
  s_.rows = rows;
  s_.cols = cols;
}
const Grid::Cell& Grid::At(int row, int col) const {
  Touch();
  if (row < 1 || row > s_.rows || col < 1 || col > s_.cols) Raise(kErrInvalidPropertyValue, "Invalid cell");
  // Rows and columns count from 1: in a grid of 4 columns, cell (2, 3) is at 1 * 4 + 2 = 6.
  return s_.cells[static_cast<size_t>((row - 1) * s_.cols + col - 1)];
}
std::string Grid::TextRC(int row, int col) const { return At(row, col).text; }
void Grid::TextRC(int row, int col, const std::string& v) { const_cast<Cell&>(At(row, col)).text = v; }
void Grid::SetSelection(int row1, int col1, int row2, int col2) {
  // Both corners are checked before any bound is stored, so a bad corner leaves the old selection
  // in place. The corners may come in any order.
  At(row1, col1);
  At(row2, col2);
  s_.r1 = std::min(row1, row2);
  s_.r2 = std::max(row1, row2);
  s_.c1 = std::min(col1, col2);
  s_.c2 = std::max(col1, col2);
}
template <class F>
void Grid::ForSelection(F&& f) {
  // Both ends of the selection are included, and f gets each cell by reference to change it in
  // place.
  Touch();
  for (int r = s_.r1; r <= s_.r2; ++r)
    for (int c = s_.c1; c <= s_.c2; ++c) f(s_.cells[static_cast<size_t>((r - 1) * s_.cols + c - 1)]);
}
void Grid::SetFont(const std::string& name, float size, bool bold, OLE_COLOR color) {
  ForSelection([&](Cell& c) {
    c.fontName = name;
    c.fontSize = size;
    c.bold = bold;
    c.fontColor = color;
  });
}
void Grid::SetFill(OLE_COLOR color) {
  ForSelection([&](Cell& c) {
    c.solid = true;
    c.fill = color;
  });
}
void Grid::ClearFill() {
  ForSelection([](Cell& c) {
    c.solid = false;
    c.fill = 0xFFFFFFu;
  });
}
void Grid::SetCentred(bool centred) {
  ForSelection([centred](Cell& c) { c.centred = centred; });
}
PROP(Grid, int, ColWidth, colWidth)
PROP(Grid, int, RowHeight, rowHeight)
PROP(Grid, bool, AllowInput, allowInput)

// ---- timer ----

Timer::Timer(Form* owner, std::string name, int index) : Control(owner, std::move(name), index) {
  App().AddTimer(this);
}
// Undoes the AddTimer of the constructor, which handed the application a pointer to this object.
Timer::~Timer() { App().RemoveTimer(this); }
int Timer::Interval() const {
  Touch();
  return s_.interval;
}
void Timer::Interval(int ms) {
  Touch();
  if (ms < 0 || ms > 65535) Raise(kErrInvalidPropertyValue, "Invalid property value");
  // Assigning the interval it already has doesn't restart the wait; a new one counts afresh from
  // StartClock. Enabled treats its own changes the same way.
  if (ms == s_.interval) return;
  s_.interval = ms;
  due_ = App().StartClock() + static_cast<uint32_t>(ms);
}
bool Timer::Enabled() const {
  Touch();
  return s_.enabled;
}
void Timer::Enabled(bool v) {
  Touch();
  if (v == s_.enabled) return;
  s_.enabled = v;
  due_ = App().StartClock() + static_cast<uint32_t>(s_.interval);
}
// An interval of 0 keeps the timer from running even while Enabled is true.
bool Timer::Running() const { return s_.enabled && s_.interval > 0 && Parent().IsLoaded(); }
void Timer::Fire() {
  App().MarkDirty();
  // Set before the event, so a handler that changes Interval or Enabled has the last word on when
  // the next tick is due.
  due_ = App().Now() + static_cast<uint32_t>(s_.interval);
  inTick_ = true;
  // Clears inTick_ on leaving the method, including when a Tick handler throws.
  struct Guard {
    bool& b;
    ~Guard() { b = false; }
  } guard{inTick_};
  Control::Fire(Tick);
}

}  // namespace platform::forms
