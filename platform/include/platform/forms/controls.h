// The controls the tutor's screens host: the intrinsic ones (label, text box,
// picture box, image, list boxes, scroll bar, timer) and the bought ones
// (picture button, option, check box, 3-D panel and frame, list bar,
// rich-text box, progress bar, chart, grid), with the properties and events
// the screens use.
#pragma once

#include "platform/forms/form.h"

namespace platform::forms {

class PLATFORM_API Label : public Control {
 public:
  using Control::Control;
  const std::string& Caption() const;
  void Caption(const std::string& v);
  bool AutoSize() const;
  void AutoSize(bool v);
  int Alignment() const;
  void Alignment(int v);

 private:
  struct State {
    std::string caption;
    bool autoSize = false;
    int alignment = 0;
  };
  FORMS_CONTROL_STATE(Label)
};

// Threed.SSCommand: a button with a picture. Space or Enter while it has the
// focus presses it; Enter presses the form's Default button and Esc its
// Cancel button, wherever the focus is.
class PLATFORM_API PictureButton : public Control {
 public:
  using Control::Control;
  bool CanFocus() const override { return true; }
  const std::string& Caption() const;
  void Caption(const std::string& v);
  const Picture& ButtonPicture() const;
  void ButtonPicture(const Picture& p);
  bool Default() const;
  void Default(bool v);
  bool Cancel() const;
  void Cancel(bool v);
  // Presses the button as the user does.
  void Press() { Fire(Click); }
  // Drawn pressed in: while the mouse button that went down on it is held
  // with the pointer over it.
  bool Down() const { return down_; }
  void Down(bool v) { down_ = v; }

 protected:
  void DefaultKeyPress(int16_t keyAscii) override;

 private:
  bool down_ = false;
  struct State {
    std::string caption;
    Picture picture;
    bool isDefault = false, isCancel = false;
  };
  FORMS_CONTROL_STATE(PictureButton)
};

// Option buttons form one group per container. Setting Value True clears the
// others and raises Click, also on a form that is hidden or was not loaded
// (the write loads it); setting it when already True raises nothing. A click
// by the user always raises Click. From the keyboard a group is one stop of
// Tab (its selected option); the arrow keys move to the group's next or
// previous option and select it, and Space selects the focused one.
class PLATFORM_API OptionButton : public Control {
 public:
  using Control::Control;
  bool CanFocus() const override { return true; }
  const std::string& Caption() const;
  void Caption(const std::string& v);
  bool Value() const;
  void Value(bool v);
  const Picture& OptionPicture() const;
  void OptionPicture(const Picture& p);

 protected:
  bool DefaultClick() override;
  void DefaultKeyDown(int16_t keyCode, int16_t shift) override;
  void DefaultKeyPress(int16_t keyAscii) override;
  bool IsTabStop() const override;
  // A new element joins its group unselected.
  void ArrayElementLoaded() override { s_.value = false; }

 private:
  struct State {
    std::string caption;
    bool value = false;
    Picture picture;
  };
  FORMS_CONTROL_STATE(OptionButton)
};

// Threed.SSCheck. Value 0 or 1; a change raises Click; a user click toggles.
class PLATFORM_API CheckBox : public Control {
 public:
  using Control::Control;
  bool CanFocus() const override { return true; }
  const std::string& Caption() const;
  void Caption(const std::string& v);
  int Value() const;
  void Value(int v);

 protected:
  bool DefaultClick() override;
  void DefaultKeyPress(int16_t keyAscii) override;

 private:
  struct State {
    std::string caption;
    int value = 0;
  };
  FORMS_CONTROL_STATE(CheckBox)
};

// Threed.SSPanel and SSFrame: containers with a caption kept byte for byte.
class PLATFORM_API Panel3D : public Control {
 public:
  using Control::Control;
  const std::string& Caption() const;
  void Caption(const std::string& v);
  const Picture& PanelPicture() const;
  void PanelPicture(const Picture& p);

 private:
  struct State {
    std::string caption;
    Picture picture;
  };
  FORMS_CONTROL_STATE(Panel3D)
};

class PLATFORM_API Frame : public Panel3D {
 public:
  using Panel3D::Panel3D;
};

// The selection rules shared by the text box and the rich-text box: positions
// count characters from 0; a start beyond the text is clamped to its end, a
// length beyond it to what is left; negative values are error 380. Setting
// SelStart empties the selection.
// A box of one line that takes the focus by a key or by the program selects
// its whole text, so that typing replaces what it was filled with; a box of
// several lines takes Tab as text.
// The keys edit as a desktop text box does: Left, Right, Home and End move the
// caret (Left and Right to the edge of a selection first), and with Shift
// they move the caret end of the selection, the other end staying where the
// selection began; a character typed, Backspace or Delete replaces the
// selection; a character the MaxLength has no room for is refused and the box
// says so (RefuseForLimit).
class PLATFORM_API TextControl : public Control {
 public:
  using Control::Control;
  bool CanFocus() const override { return true; }
  const std::string& Text() const;
  // A real change raises Change at once; the same text again raises nothing.
  // The caret goes to 0. A MaxLength cuts the text to it.
  void Text(const std::string& v);
  int SelStart() const;
  // Places between two caret stops are taken to the nearest stop (see
  // CaretStops), as is the end of the selection SelLength sets (outwards).
  void SelStart(int v);
  int SelLength() const;
  void SelLength(int v);
  // The end of the selection the caret stands at (SelStart without one).
  int CaretPosition() const;
  // Selects from anchor to caret, in either order, the caret at caret; both
  // taken to caret stops.
  void Select(int anchor, int caret);
  // Where the caret may stand, in ascending order (0 and the text's length
  // always may); unset, between any two characters. A box whose syllables
  // are several characters of a display font's code (its own glyph codes)
  // puts the places between its syllables here, so that no key, click or
  // selection parts a syllable.
  std::function<std::vector<int>(const std::string& text)> CaretStops;
  // A key that did not fit the MaxLength: the box keeps its text and shows
  // LimitNote under itself until the next key or click anywhere, so that a
  // learner who types on sees why nothing more comes.
  void RefuseForLimit();
  // The notice, written in the box's font (the owner of a box in another
  // script's code writes it in that code); empty gives an English sentence
  // naming the limit.
  const std::string& LimitNote() const;
  void LimitNote(const std::string& v);
  std::string SelText() const;
  // Replaces the selection, or inserts at the caret; the caret ends after it.
  // With a MaxLength only as much is written as fits.
  void SelText(const std::string& v);
  // The most characters the box holds (0: no limit), whichever way the text
  // comes in: typed, written to SelText or to Text.
  int MaxLength() const;
  void MaxLength(int v);
  bool Locked() const;
  void Locked(bool v);
  bool MultiLine() const;
  void MultiLine(bool v);
  int Alignment() const;
  void Alignment(int v);
  // True: the selection shows only while the box has the focus.
  bool HideSelection() const;
  void HideSelection(bool v);

  std::function<void()> Change;

 protected:
  void DefaultKeyDown(int16_t keyCode, int16_t shift) override;
  void DefaultKeyPress(int16_t keyAscii) override;
  void FocusTaken() override;
  bool TakesTab() const override { return t_.multiLine; }
  // The one place text changes: replaces [start, start+len) by text; whole
  // when Text is set.
  virtual void Replace(int start, int len, const std::string& text, bool whole);
  virtual void CaretMoved() {}

  struct TextState {
    std::string text, limitNote;
    int selStart = 0, selLength = 0, maxLength = 0, alignment = 0;
    bool locked = false, multiLine = false, hideSelection = true;
    bool caretFirst = false;  // the caret stands at the selection's start
  };
  // The caret stop before or after a position (the position itself at either end).
  int StopBefore(int position) const;
  int StopAfter(int position) const;
  int NearestStop(int position) const;
  TextState t_, tdesign_;
  void SaveDesign() override;
  void RestoreDesign() override;
  void CopyFrom(const Control& other) override;
};

class PLATFORM_API TextBox : public TextControl {
 public:
  using TextControl::TextControl;
};

// RichTextLib.RichTextBox with 8-bit text and one colour per character.
// SelColor colours the selection; with nothing selected it is the colour of
// the text written next at the caret, until the caret is moved. Text written
// at the caret otherwise takes the colour of the character before it (the
// first character's at position 0, ForeColor in an empty box); text that
// replaces a selection takes the colour of the first character it replaces.
// Setting Text colours all of it with ForeColor.
class PLATFORM_API RichTextBox : public TextControl {
 public:
  RichTextBox(Form* owner, std::string name, int index = -1);
  // The uniform colour of the selection (0xFFFFFFFF when mixed); with nothing
  // selected, the colour text written at the caret gets.
  OLE_COLOR SelColor() const;
  void SelColor(OLE_COLOR c);
  OLE_COLOR CharColor(int position) const;
  const std::vector<OLE_COLOR>& Colors() const;
  // Marks drawn with a character in the mark colour, beside its own colour,
  // for what its colour cannot show: kMarkBack fills its cell (a blank),
  // kMarkGapBefore and kMarkGapAfter put a wedge under the line where it
  // begins or ends (a place where something is missing), kMarkUnder and
  // kMarkUnderAfter a line under it or under the room after it. Text written
  // comes without marks; setting SelMarks sets those of the selection.
  // kMarkUnder with a count (UnderCount, on the first character of a run
  // under the line) splits the line under that run, up to the next count,
  // into as many dashes (up to kMaxUnderCount): a count of marks at one place.
  // A wedge with a count (GapBeforeCount, GapAfterCount) is drawn as that
  // many wedges side by side.
  enum : uint16_t { kMarkBack = 1, kMarkGapBefore = 2, kMarkGapAfter = 4, kMarkUnder = 8, kMarkUnderAfter = 16 };
  static constexpr int kUnderCountShift = 5, kMaxUnderCount = 8;
  static constexpr int kGapBeforeCountShift = 8, kGapAfterCountShift = 11;
  static constexpr uint16_t kMarkUnderCount = 0xE0, kMarkGapBeforeCount = 0x700, kMarkGapAfterCount = 0x3800;
  static constexpr uint16_t CountBits(int n, int shift) {
    return static_cast<uint16_t>(((n < 1 ? 1 : n > kMaxUnderCount ? kMaxUnderCount : n) - 1) << shift);
  }
  static constexpr uint16_t UnderCount(int n) { return CountBits(n, kUnderCountShift); }
  static constexpr uint16_t GapBeforeCount(int n) { return CountBits(n, kGapBeforeCountShift); }
  static constexpr uint16_t GapAfterCount(int n) { return CountBits(n, kGapAfterCountShift); }
  // The count a mark carries at shift (1 when none was given).
  static constexpr int CountOf(uint16_t mark, int shift) { return ((mark >> shift) & (kMaxUnderCount - 1)) + 1; }
  void SelMarks(uint16_t marks);
  const std::vector<uint16_t>& Marks() const;
  OLE_COLOR MarkColor() const;
  void MarkColor(OLE_COLOR c);
  // The first place written (replaced, inserted or removed) since the last
  // call, or the text's length when nothing was: the one reader of the box
  // that keeps its own view of it learns what changed without comparing it
  // whole. The next call starts afresh.
  int TakeWrittenFrom();

 protected:
  void Replace(int start, int len, const std::string& text, bool whole) override;
  void CaretMoved() override;
  void SaveDesign() override;
  void RestoreDesign() override;
  void CopyFrom(const Control& other) override;

 private:
  OLE_COLOR InsertColour(int start, int len) const;
  std::vector<OLE_COLOR> colors_, colorsDesign_;
  std::vector<uint16_t> marks_, marksDesign_;
  bool pending_ = false, pendingDesign_ = false;
  OLE_COLOR pendingColor_ = 0, markColor_ = 0x0000FF;
  int writtenFrom_ = 0;
};

// A picture box: container, picture, keys when it has the focus.
class PLATFORM_API PictureBox : public Control {
 public:
  using Control::Control;
  bool CanFocus() const override { return true; }
  const Picture& BoxPicture() const;
  void BoxPicture(const Picture& p);
  bool AutoSize() const;
  void AutoSize(bool v);
  int BorderStyle() const;
  void BorderStyle(int v);
  int ScaleWidth() const { return Width(); }
  int ScaleHeight() const { return Height(); }

 private:
  struct State {
    Picture picture;
    bool autoSize = false;
    int borderStyle = 1;
  };
  FORMS_CONTROL_STATE(PictureBox)
};

class PLATFORM_API Image : public Control {
 public:
  using Control::Control;
  const Picture& ImagePicture() const;
  void ImagePicture(const Picture& p);
  bool Stretch() const;
  void Stretch(bool v);

 private:
  struct State {
    Picture picture;
    bool stretch = false;
  };
  FORMS_CONTROL_STATE(Image)
};

// A list of texts. Setting ListIndex to another entry raises Click; -1
// selects none; other values are error 380. Up and Down move the selection.
// TopIndex is the first entry shown; a new selection is scrolled into view
// when the list is next laid out (the painter knows how many rows show).
class PLATFORM_API ListBox : public Control {
 public:
  using Control::Control;
  bool CanFocus() const override { return true; }
  void AddItem(const std::string& item, int index = -1);
  void RemoveItem(int index);
  void Clear();
  std::string List(int index) const;
  int ListCount() const;
  int ListIndex() const;
  void ListIndex(int v);
  // The selected entry, "" when none.
  std::string Text() const;
  int TopIndex() const;
  // Clamped to the entries; scrolls without changing the selection.
  void TopIndex(int v);
  // The first entry to show when rows entries fit: TopIndex, moved so that it
  // shows the selection after a change of it, and no further down than the
  // last full page. Kept as the new TopIndex.
  int FirstShown(int rows);

 protected:
  void DefaultKeyDown(int16_t keyCode, int16_t shift) override;
  struct State {
    std::vector<std::string> items;
    int listIndex = -1, topIndex = 0;
    bool followSelection = false;
  };
  State& ListState() { return s_; }
  const State& ListState() const { return s_; }
  void SaveDesign() override;
  void RestoreDesign() override;
  void CopyFrom(const Control& other) override;

 private:
  State s_, design_;
};

// The files of one folder that match Pattern (";" separates several; "*."
// means names without an extension), sorted ignoring case. A folder that does
// not exist is error 76 and leaves Path as it was.
class PLATFORM_API FileListBox : public ListBox {
 public:
  using ListBox::ListBox;
  const std::string& Path() const;
  void Path(const std::string& folder);
  const std::string& Pattern() const;
  void Pattern(const std::string& v);
  std::string FileName() const { return Text(); }
  // Reads the folder again.
  void Refresh();
  // The list's order: by the bytes with ASCII letters' case ignored, names
  // that differ only in case by their bytes.
  static bool InOrder(const std::string& a, const std::string& b);

 protected:
  void SaveDesign() override;
  void RestoreDesign() override;
  void CopyFrom(const Control& other) override;

 private:
  void Fill(const std::string& folder);
  std::string path_, pattern_ = "*.*", pathDesign_, patternDesign_ = "*.*";
};

// A vertical scroll bar. Min may exceed Max: the up arrow always moves toward
// Min. Value outside the range is error 380; a change raises Change. With the
// focus it takes the keys a scroll bar takes: Up and Left step as its upper
// arrow, Down and Right as its lower one, Page Up and Page Down as a click on
// its track, Home goes to Min and End to Max.
class PLATFORM_API VScrollBar : public Control {
 public:
  using Control::Control;
  bool CanFocus() const override { return true; }
  int Min() const;
  void Min(int v);
  int Max() const;
  void Max(int v);
  int Value() const;
  void Value(int v);
  int SmallChange() const;
  void SmallChange(int v);
  // The step of a click on the track, above or below the thumb.
  int LargeChange() const;
  void LargeChange(int v);
  // The arrows, as the user clicks them.
  void ClickUpArrow();
  void ClickDownArrow();
  // The track above the thumb (toward Min) and below it, as the user clicks it.
  void ClickUpTrack();
  void ClickDownTrack();

  std::function<void()> Change;

 protected:
  void DefaultKeyDown(int16_t keyCode, int16_t shift) override;

 private:
  void Step(int towardMax);
  struct State {
    int min = 0, max = 32767, value = 0, smallChange = 1, largeChange = 1;
  };
  FORMS_CONTROL_STATE(VScrollBar)
};

// Listbar.SSListBar: groups of items; one item per list bar may be marked as
// chosen. A click on an item raises ItemClick(group, item). From the keyboard
// it has a current item in the open group: Up and Down move it, on into the
// next or previous group at either end, Home and End go to the first and the
// last item, and Enter or Space choose it as a click does.
class PLATFORM_API ListBar : public Control {
 public:
  struct Item {
    std::string key, caption;
    bool marked = false;
  };
  struct Group {
    std::string key, caption;
    std::vector<Item> items;
  };
  using Control::Control;
  bool CanFocus() const override { return true; }
  int AddGroup(const std::string& key, const std::string& caption);
  int AddItem(int group, const std::string& key, const std::string& caption);
  int GroupCount() const;
  Group& GroupAt(int group);
  Item& ItemAt(int group, int item);
  int CurrentGroup() const;
  void CurrentGroup(int g);
  OLE_COLOR SecondColor() const;
  void SecondColor(OLE_COLOR c);
  // The user clicks an item.
  void ClickItem(int group, int item);
  // The keyboard's item in the open group (-1 when it has none).
  int CurrentItem() const;

  std::function<void(int group, int item)> ItemClick;

 protected:
  void DefaultKeyDown(int16_t keyCode, int16_t shift) override;
  void DefaultKeyPress(int16_t keyAscii) override;

 private:
  struct State {
    std::vector<Group> groups;
    int current = 0, item = 0;
    OLE_COLOR second = 0;
  };
  FORMS_CONTROL_STATE(ListBar)
};

// MSComctlLib.ProgressBar: the value is single precision.
class PLATFORM_API ProgressBar : public Control {
 public:
  using Control::Control;
  float Min() const;
  void Min(float v);
  float Max() const;
  void Max(float v);
  float Value() const;
  // Outside Min..Max is error 380.
  void Value(float v);

 private:
  struct State {
    float min = 0, max = 100, value = 0;
  };
  FORMS_CONTROL_STATE(ProgressBar)
};

// MSChart20Lib.MSChart as the report uses it: two bars with a label each.
// Both bars share one scale, the taller bar's, unless each is given a scale
// of its own: then each stands on its own axis from 0 to its top, marked at
// 0, half way and the top with the unit written at the top, and its value is
// written over it.
class PLATFORM_API Chart : public Control {
 public:
  using Control::Control;
  // Bars are numbered 1 and 2; another number is error 380.
  double BarValue(int bar) const;
  void BarValue(int bar, double v);
  const std::string& BarLabel(int bar) const;
  void BarLabel(int bar, const std::string& v);
  // The top of a bar's own scale (0: none); not positive and finite is 380.
  double BarScale(int bar) const;
  void BarScale(int bar, double top);
  const std::string& BarUnit(int bar) const;
  void BarUnit(int bar, const std::string& v);
  const std::string& Title() const;
  void Title(const std::string& v);

 private:
  struct State {
    double values[2] = {0, 0}, scales[2] = {0, 0};
    std::string labels[2], units[2], title;
  };
  FORMS_CONTROL_STATE(Chart)
};

// VCF150Ctl.F1Book: a grid of text cells, rows and columns from 1. Fonts and
// fills apply to the selected block of cells.
class PLATFORM_API Grid : public Control {
 public:
  struct Cell {
    std::string text, fontName;
    float fontSize = 0;
    bool bold = false, solid = false, centred = false;
    OLE_COLOR fontColor = 0, fill = 0xFFFFFFu;
  };
  Grid(Form* owner, std::string name, int index = -1);
  int MaxRow() const;
  int MaxCol() const;
  void Size(int rows, int cols);
  // A cell outside the grid is error 380.
  const Cell& At(int row, int col) const;
  std::string TextRC(int row, int col) const;
  void TextRC(int row, int col, const std::string& v);
  void SetSelection(int row1, int col1, int row2, int col2);
  void SetFont(const std::string& name, float size, bool bold, OLE_COLOR color);
  // Solid fill of the selection with a colour; clear removes it.
  void SetFill(OLE_COLOR color);
  void ClearFill();
  // Text of the selection centred in its cells (or from their left edge).
  void SetCentred(bool centred);
  int ColWidth() const;
  void ColWidth(int v);
  int RowHeight() const;
  void RowHeight(int v);
  bool AllowInput() const;
  void AllowInput(bool v);

 private:
  struct State {
    int rows = 12, cols = 14, r1 = 1, c1 = 1, r2 = 1, c2 = 1, colWidth = 0, rowHeight = 0;
    bool allowInput = true;
    std::vector<Cell> cells;
  };
  template <class F>
  void ForSelection(F&& f);
  FORMS_CONTROL_STATE(Grid)
};

// A timer ticks only from an event loop (never inside a handler), and a tick
// never starts while the timer's own tick handler runs. Enabling it or
// changing its interval starts the interval again; enabling a running timer
// changes nothing. Unloading its form stops it.
class PLATFORM_API Timer : public Control {
 public:
  Timer(Form* owner, std::string name, int index = -1);
  ~Timer() override;
  int Interval() const;
  void Interval(int ms);
  // Hides the control's Enabled: switching a timer restarts or stops it.
  bool Enabled() const;
  void Enabled(bool v);
  // When the next tick is due on the virtual clock (meaningless when off).
  uint32_t Due() const { return due_; }
  bool Running() const;

  std::function<void()> Tick;

 private:
  friend class Application;
  friend class Form;
  void Fire();
  struct State {
    int interval = 0;
    bool enabled = true;
  };
  uint32_t due_ = 0;
  bool inTick_ = false;
  FORMS_CONTROL_STATE(Timer)
};

}  // namespace platform::forms
