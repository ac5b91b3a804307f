/*
 * Builds the dialogs of three property pages and moves values between their controls and the
 * selected objects. Register supplies the templates and strings; LoadObjectValues then fills a
 * dialog from the first object alone, OnCommand turns notifications into the dirty state, and
 * OnApply writes to every selected object. Language, font, size and text take a shared path
 * through PelbrandPage, driven by the ids each constructor passes. The check box and button pages
 * write all their values on Apply, while the list page keeps a mark per setting and writes just
 * the marked ones.
 */
#include "prop_pages.h"

#include <mutex>

#include "check.h"
#include "il_button.h"
#include "il_list_box.h"

namespace {

// The COM codes E_FAIL, E_INVALIDARG and E_NOTIMPL, cast because their top bit is set and the
// pages answer with a signed LONG.
constexpr LONG kFail = static_cast<LONG>(0x80004005u);
constexpr LONG kInvalidArg = static_cast<LONG>(0x80070057u);
constexpr LONG kNotImpl = static_cast<LONG>(0x80004001u);

// The editor control's class id, as the dialogs host it.
const char kEditorClass[] = "{C630B9CF-484A-11D5-A46A-00105A9CC418}";

constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kRightLabel = WS_VISIBLE | SS_RIGHT;
// A drop list offers its entries only, while the editable form below also takes typed text, which
// the font combos use.
constexpr DWORD kDropList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kDropEdit = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
constexpr DWORD kNumberEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL;
// UDS_AUTOBUDDY ties the spin to the control just before it, so each spin must directly follow its
// edit box in the item list. UDS_SETBUDDYINT writes the position into that box, and
// UDS_NOTHOUSANDS keeps it plain digits, so 1200 does not appear with a separator.
constexpr DWORD kSpin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
constexpr DWORD kCheckBox = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;

// The optional data is text for a hosted control, in the form Editor below builds; the standard
// controls leave it empty.
DialogItem Item(const char* cls, const char* text, int id, DWORD style, short x, short y, short cx, short cy,
                std::string data = {}) {
  DialogItem item;
  item.className = cls;
  item.text = text;
  item.id = id;
  item.style = style;
  item.x = x, item.y = y, item.cx = cx, item.cy = cy;
  item.data = std::move(data);
  return item;
}

// Position and size are in dialog units like those of any item, while the extents go into the
// control's own data. Inside the page classes the name Editor means the inherited member that
// returns the hosted control, not this function.
DialogItem Editor(int id, short x, short y, short cx, short cy, int extentX, int extentY, bool singleLine) {
  // The hosted editor starts empty, in Hindi on the phonetic keyboard, with a
  // border.
  std::string data = "_cx=" + std::to_string(extentX) + "\n_cy=" + std::to_string(extentY) +
                     "\nText=\nILanguage=1\nILKeyboard=Phonetic\nBorder=1\nSingleLine=" + (singleLine ? "1" : "0") +
                     "\n";
  return Item(kEditorClass, "", id, WS_VISIBLE | WS_TABSTOP, x, y, cx, cy, data);
}

// The labels of the pages are a few dialog units wider than their text needs
// in the original dialog font, so that the text stays whole in the platform's
// wider one: each reaches as far as the room before the control it names.
DialogTemplate Page(short cx, short cy, std::vector<DialogItem> items) {
  DialogTemplate t;
  // The page lives inside the property frame's dialog: WS_CHILD makes it a child window, and
  // DS_CONTROL lets the Tab key and the access keys work across both.
  t.style = WS_CHILD | DS_CONTROL;
  t.cx = cx, t.cy = cy;
  t.items = std::move(items);
  return t;
}

// Gives the text of a number so that it can be matched with combo entries such as "1" and "0".
std::string Decimal(LONG value) { return std::to_string(value); }

}  // namespace

// The once flag covers the whole process and not one module: the first call's handle is used, and
// a later call registers nothing, even with another handle.
void pageres::Register(HMODULE module) {
  static std::once_flag once;
  std::call_once(once, [module] {
    using C = CheckProp;
    // The order of the items is the tab order, and the access key of a label goes to the next
    // control that can take the focus. So each label here stands just before its control. Labels
    // have the id -1 because no code looks them up.
    platform::RegisterDialogTemplate(
        module, kCheckDialog,
        Page(278, 86,
             {Item("STATIC", "&Caption:", -1, kRightLabel, 7, 25, 32, 9),
              Editor(C::kEditor, 44, 25, 97, 22, 3863, 953, true),
              Item("STATIC", "&Language:", -1, kRightLabel, 5, 4, 34, 9),
              Item("COMBOBOX", "", C::kLanguage, kDropList | CBS_SORT, 44, 4, 49, 109),
              Item("STATIC", "&Font:", -1, kLabel, 104, 4, 18, 8),
              Item("COMBOBOX", "", C::kFont, kDropEdit | CBS_SORT, 124, 4, 49, 53),
              Item("STATIC", "F&ont size:", -1, kLabel, 184, 4, 33, 8),
              Item("EDIT", "", C::kSize, kNumberEdit, 218, 4, 35, 14),
              Item("msctls_updown32", "Spin1", C::kSpin, kSpin, 254, 4, 11, 14),
              Item("STATIC", "Chec&ked:", -1, kRightLabel, 5, 54, 34, 9),
              Item("COMBOBOX", "", C::kChecked, kDropList | CBS_SORT, 43, 54, 47, 46),
              Item("STATIC", "A&ppearance:", -1, kRightLabel, 109, 54, 41, 9),
              Item("COMBOBOX", "", C::kAppearance, kDropList | CBS_SORT, 154, 54, 33, 36),
              Item("BUTTON", "Tri-&state", C::kTristate, kCheckBox, 219, 37, 41, 10),
              Item("BUTTON", "&Enabled", C::kEnabled, kCheckBox, 219, 54, 43, 11)}));
    using L = ListProp;
    // Left out of view but kept in the dialog, since LoadObjectValues still ticks it and OnCommand
    // and EditProperty know its id.
    DialogItem hidden = Item("BUTTON", "No integral &height", L::kNoIntHeight, kCheckBox & ~WS_VISIBLE, 200, 78, 71, 10);
    // The selection combo is the one without CBS_SORT: its entries must keep the order in which
    // OnMessage adds them, because their index is the stored value.
    platform::RegisterDialogTemplate(
        module, kListDialog,
        Page(271, 94,
             {Item("STATIC", "E&nter listbox items:", -1, kLabel, 6, 25, 23, 26),
              Editor(L::kEditor, 42, 26, 55, 64, 2196, 2752, false),
              Item("STATIC", "&Language:", -1, kLabel, 4, 6, 35, 8),
              Item("COMBOBOX", "", L::kLanguage, kDropEdit | CBS_SORT, 41, 6, 56, 92),
              Item("STATIC", "&Font:", -1, kLabel, 105, 6, 18, 8),
              Item("COMBOBOX", "", L::kFont, kDropEdit | CBS_SORT, 126, 6, 56, 68),
              Item("STATIC", "F&ont size:", -1, kLabel, 189, 6, 34, 8),
              Item("EDIT", "", L::kSize, kNumberEdit, 224, 6, 34, 14),
              Item("msctls_updown32", "Spin1", L::kSizeSpin, kSpin, 258, 6, 11, 14),
              Item("STATIC", "&Columns Visible:", -1, kLabel, 169, 26, 54, 8),
              Item("EDIT", "", L::kColumns, kNumberEdit, 224, 24, 34, 12),
              Item("msctls_updown32", "Spin1", L::kColumnsSpin, kSpin, 257, 24, 11, 12),
              Item("BUTTON", "&Sort", L::kSort, kCheckBox, 114, 52, 29, 10),
              Item("BUTTON", "&Border", L::kBorder, kCheckBox, 114, 65, 37, 10),
              Item("BUTTON", "&Enabled", L::kEnabled, kCheckBox, 114, 78, 42, 10),
              Item("BUTTON", "Hori&zontal scroll", L::kHScroll, kCheckBox, 200, 52, 65, 10),
              Item("BUTTON", "&Vertical Scroll", L::kVScroll, kCheckBox, 200, 65, 59, 10), hidden,
              Item("COMBOBOX", "", L::kSelection, kDropList, 114, 38, 47, 50),
              Item("STATIC", "Selec&tion:", -1, kLabel, 114, 26, 51, 8)}));
    using B = ILButtonPropPage;
    // Both the language and the font combo are sorted, so code must find their entries by text and
    // not by a fixed index.
    platform::RegisterDialogTemplate(
        module, kButtonDialog,
        Page(271, 66,
             {Item("STATIC", "&Caption:", -1, kRightLabel, 3, 36, 32, 9),
              Editor(B::kEditor, 39, 36, 97, 16, 3863, 688, true),
              Item("STATIC", "&Language:", -1, kLabel, 1, 7, 34, 9),
              Item("COMBOBOX", "", B::kLanguage, kDropList | CBS_SORT, 39, 7, 49, 109),
              Item("STATIC", "&Font:", -1, kLabel, 97, 7, 17, 8),
              Item("COMBOBOX", "", B::kFont, kDropEdit | CBS_SORT, 117, 7, 51, 51),
              Item("STATIC", "F&ont size:", -1, kLabel, 184, 7, 33, 8),
              Item("EDIT", "", B::kSize, kNumberEdit, 217, 7, 36, 14),
              Item("msctls_updown32", "Spin1", B::kSpin, kSpin, 254, 7, 11, 14),
              Item("BUTTON", "&Enabled", B::kEnabled, kCheckBox, 156, 46, 43, 11)}));
    // Title, help and description of each page under the ids of pageres, then one error text that
    // the pages here do not use themselves.
    const std::pair<UINT, const char*> strings[] = {
        {kCheckTitle, "Appearance"}, {kCheckHelp, ""},        {kCheckDoc, "Visual properties"},
        {kListTitle, "Style"},       {kListHelp, ""},         {kListDoc, "List box properties and styles"},
        {kButtonTitle, "ILButton"},  {kButtonHelp, "Help File Name"}, {kButtonDoc, "Styles"},
        {kItemIndexErrorString, kItemIndexErrorText}};
    for (const auto& [id, text] : strings) platform::RegisterString(module, id, text);
  });
}

// ---- What the pages share ----

bool PelbrandPage::LoadLanguageValues(PageObject* object) {
  // Without the language controls nothing is read from the object. Past this point a property that
  // cannot be read is skipped or shown as 0, and the result is still true.
  if (!InitLanguageControls(dialog_, ids_.editor, ids_.languageCombo, ids_.fontCombo, ids_.sizeEdit, 0)) return false;
  LONG value = 0;
  if (object->GetNumber(ids_.language, &value)) SelectLanguageInCombo(value);
  // Cleared so that a size that cannot be read does not show the language number read just before.
  value = 0;
  object->GetNumber(ids_.fontSize, &value);
  SetSpin(ids_.sizeSpin, 0, 32767, value);
  std::string text;
  bool isNull = true;
  // A null font name is passed on as a null pointer, which keeps it apart from an empty name.
  if (object->GetText(ids_.fontName, &text, &isNull)) FillFontCombo(isNull ? nullptr : text.c_str());
  // A null text leaves the editor as it is.
  if (object->GetText(ids_.text, &text, &isNull) && !isNull) SetHostedControlValue(&text);
  return true;
}

// Stops at the first failure that counts, and what was put before it stays in the object. With an
// unreadable size, for example, the language has already changed when false comes back.
bool PelbrandPage::ApplyLanguageValues(PageObject* object) {
  // The language first: it gives the control its language's font, which the
  // size and name then override. Without languages to choose from the combo
  // is empty, and the language stays as it is instead of becoming Hindi.
  const std::string language = ItemText(ids_.languageCombo);
  if (!language.empty() && !object->PutNumber(ids_.language, FindLanguageByName(language.c_str())))
    return ReportError(object), false;
  const std::optional<unsigned> size = ItemNumber(ids_.sizeEdit);
  // There is no object error to show here, so the null object makes ReportError silent and Apply
  // just stops.
  if (!size) return ReportError(nullptr), false;
  object->PutNumber(ids_.fontSize, static_cast<LONG>(*size));  // a refusal does not stop Apply
  if (!object->PutText(ids_.fontName, ItemText(ids_.fontCombo))) return ReportError(object), false;
  // Without an editor the caption is left as it is.
  std::string caption;
  // Fails both when the editor cannot give its text and when the object refuses it.
  if (Editor() && !(Editor()->GetText(&caption) && object->PutText(ids_.text, caption)))
    return ReportError(object), false;
  return true;
}

// A null object, or one without a description, shows no box. Callers use it before a comma, as in
// "return ReportError(object), false", to report and answer in one statement.
void PelbrandPage::ReportError(PageObject* object) {
  const std::string description = object ? object->ErrorDescription() : std::string();
  if (!description.empty()) MessageBoxA(dialog_, description.c_str(), "Error", MB_OK | MB_ICONWARNING);
}

// Answers 0 (S_OK) even when the dialog or the control does not exist, so success here means that
// the property is known, not that the focus moved.
LONG PelbrandPage::FocusItem(int id) {
  HWND item = dialog_ ? GetDlgItem(dialog_, id) : nullptr;
  if (item) SetFocus(item);
  return 0;
}

// ---- CheckProp ----

CheckProp::CheckProp()
    : PelbrandPage({checkid::kLanguageID, checkid::kFontName, checkid::kFontsize, stockid::kCaption, kEditor,
                    kLanguage, kFont, kSize, kSpin}) {}

// Shows the first object's values only, though OnApply gives them to all selected objects. With no
// object the dialog stays untouched.
void CheckProp::LoadObjectValues() {
  PageObject* object = ObjectCount() ? Object(0) : nullptr;
  if (!object) return;
  LoadLanguageValues(object);
  // The value is set to 0 before each read, so that a failed read does not carry the previous
  // property's number into the next control.
  LONG value = 0;
  object->GetNumber(stockid::kAppearance, &value);
  // The entries are the stored numbers as text, so OnApply can turn the chosen one straight back
  // into a number. When a combo cannot be filled, the controls after it are not loaded.
  if (!FillCombo(kAppearance, {"1", "0"}, Decimal(value))) return;
  value = 0;
  object->GetNumber(checkid::kCheck, &value);
  if (!FillCombo(kChecked, {"1", "0", "2"}, Decimal(value))) return;
  value = 0;
  object->GetNumber(stockid::kEnabled, &value);
  Tick(kEnabled, value != 0);
  value = 0;
  object->GetNumber(checkid::kTristate, &value);
  Tick(kTristate, value != 0);
}

void CheckProp::OnCommand(int id, int code, HWND) {
  // Notification codes of different control classes are separate number series, so each code is
  // tested together with the ids it is meant for.
  if (code == CBN_SELENDOK) {
    // The shared language code must follow the new choice before the page is reported as changed.
    if (id == kLanguage) OnLanguageComboChanged();
    if (id == kLanguage || id == kFont || id == kChecked || id == kAppearance) SetPageDirty(true);
  } else if (code == BN_CLICKED && (id == kEnabled || id == kTristate)) {
    SetPageDirty(true);
  } else if (code == EN_CHANGE && id == kSize) {
    SetPageDirty(true);
  }
}

LONG CheckProp::OnApply() {
  // Each object takes the full set of values, changed or not. When one refuses, the objects before
  // it keep theirs and the page stays dirty, so the next Apply starts again from the first.
  for (size_t i = 0; i < ObjectCount(); ++i) {
    PageObject* object = Object(i);
    if (!ApplyLanguageValues(object)) return kFail;
    // The chain ends at the first refusal and the properties after it are not put. A combo without
    // text counts as 0, since atol gives 0 for an empty string.
    const bool ok = object->PutNumber(checkid::kCheck, std::atol(ItemText(kChecked).c_str())) &&
                    object->PutNumber(stockid::kAppearance, std::atol(ItemText(kAppearance).c_str())) &&
                    object->PutNumber(stockid::kEnabled, Ticked(kEnabled) ? 1 : 0) &&
                    object->PutNumber(checkid::kTristate, Ticked(kTristate) ? 1 : 0);
    if (!ok) return ReportError(object), kFail;
  }
  SetPageDirty(false);
  return 0;
}

// Maps each property this page edits to its control. A property added to the page needs a case
// here too, or the answer is E_INVALIDARG.
LONG CheckProp::EditProperty(LONG dispid) {
  switch (dispid) {
    case stockid::kEnabled: return FocusItem(kEnabled);
    case stockid::kCaption: return FocusItem(kEditor);
    case stockid::kAppearance: return FocusItem(kAppearance);
    case checkid::kTristate: return FocusItem(kTristate);
    case checkid::kLanguageID: return FocusItem(kLanguage);
    case checkid::kCheck: return FocusItem(kChecked);
    case checkid::kFontName: return FocusItem(kFont);
    case checkid::kFontsize: return FocusItem(kSize);
    default: return kInvalidArg;
  }
}

// ---- ILButtonPropPage ----

ILButtonPropPage::ILButtonPropPage()
    : PelbrandPage({buttonid::kLanguageID, buttonid::kFontName, buttonid::kFontsize, stockid::kCaption, kEditor,
                    kLanguage, kFont, kSize, kSpin}) {}

void ILButtonPropPage::LoadObjectValues() {
  PageObject* object = ObjectCount() ? Object(0) : nullptr;
  if (!object) return;
  LoadLanguageValues(object);
  LONG value = 0;
  object->GetNumber(stockid::kEnabled, &value);
  Tick(kEnabled, value != 0);
  // Set last, so that the general test in OnCommand ignores what the controls send while they are
  // being filled. It is not set when there is no object.
  loaded_ = true;
}

void ILButtonPropPage::OnCommand(int id, int code, HWND) {
  // Once the values are loaded, a click, a combo choice or an edit update in any control counts as
  // a change. This is how a newly chosen font is noticed, which has no test of its own below.
  if (loaded_ && (code == BN_CLICKED || code == CBN_SELENDOK || code == EN_UPDATE)) SetPageDirty(true);
  if (id == kLanguage && code == CBN_SELENDOK) {
    OnLanguageComboChanged();
    SetPageDirty(true);
  } else if ((id == kEnabled && code == BN_CLICKED) || (id == kSize && code == EN_CHANGE)) {
    SetPageDirty(true);
  }
}

// Writes to the objects in turn as CheckProp does, with Enabled as the one property beyond the
// shared ones.
LONG ILButtonPropPage::OnApply() {
  for (size_t i = 0; i < ObjectCount(); ++i) {
    PageObject* object = Object(i);
    if (!ApplyLanguageValues(object)) return kFail;
    if (!object->PutNumber(stockid::kEnabled, Ticked(kEnabled) ? 1 : 0)) return ReportError(object), kFail;
  }
  SetPageDirty(false);
  return 0;
}

// This page offers no way to a single property, so the answer is E_NOTIMPL whatever the id.
LONG ILButtonPropPage::EditProperty(LONG) { return kNotImpl; }

// ---- ListProp ----

INT_PTR ListProp::OnMessage(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  // The combo is filled before the base handles the message, so its entries exist by the time
  // values are loaded. The base has not seen this dialog yet, hence dialog_ is set here.
  if (message == WM_INITDIALOG) {
    dialog_ = dialog;
    // The entry's index is the SelectStyle value.
    FillCombo(kSelection, {"Single", "Multiple", "Extended", "None"}, "");
  }
  return CILPropPage::OnMessage(dialog, message, w, l);
}

ListProp::ListProp()
    : PelbrandPage({listid::kLanguageID, listid::kFontName, listid::kFontsize, listid::kText, kEditor, kLanguage,
                    kFont, kSize, kSizeSpin}) {}

void ListProp::LoadObjectValues() {
  PageObject* object = ObjectCount() ? Object(0) : nullptr;
  if (!object) return;
  LONG value = 0;
  // The selection style is set only when the language controls came up; the boxes and columns
  // below are loaded either way.
  if (LoadLanguageValues(object)) {
    object->GetNumber(listid::kSelectStyle, &value);
    // The value serves directly as the index: 0 selects "Single" and 3 selects "None".
    SendDlgItemMessageA(dialog_, kSelection, CB_SETCURSEL, static_cast<WPARAM>(value), 0);
  }
  // Pairs each check box with its property. OnCommand has a matching table from box to setting,
  // and ApplyTo one from setting to property, so a new box needs an entry in all three.
  const std::pair<int, LONG> boxes[] = {{kEnabled, stockid::kEnabled},   {kBorder, stockid::kBorderVisible},
                                        {kVScroll, listid::kVScroll},    {kHScroll, listid::kHScroll},
                                        {kSort, listid::kSort},          {kNoIntHeight, listid::kNonIntHeight}};
  for (const auto& [box, id] : boxes) {
    value = 0;
    object->GetNumber(id, &value);
    Tick(box, value != 0);
  }
  value = 0;
  object->GetNumber(listid::kColumnsVisible, &value);
  SetSpin(kColumnsSpin, 1, 32767, value);
  // The vertical bar can be chosen with fewer than two columns only, the rule OnCommand keeps when
  // the number changes.
  EnableWindow(GetDlgItem(dialog_, kVScroll), value < 2);
}

// The dirty state is worked out from all the marks, so taking back one change leaves the page
// dirty while another is still marked.
void ListProp::Mark(Setting s, bool on) {
  marks_[s] = on;
  bool any = false;
  for (bool m : marks_) any = any || m;
  SetPageDirty(any);
}

// Before the first Apply there is no applied value, so any change marks the setting, even one that
// is undone. After 1 was applied, a click to 0 sets the mark and a click back to 1 clears it.
void ListProp::Track(Setting s, LONG value) {
  values_[s] = value;
  Mark(s, !applied_[s] || *applied_[s] != value);
}

void ListProp::OnCommand(int id, int code, HWND) {
  static const std::pair<int, Setting> kBoxes[] = {{kEnabled, kEnabledSetting},   {kVScroll, kVScrollSetting},
                                                   {kHScroll, kHScrollSetting},   {kBorder, kBorderSetting},
                                                   {kNoIntHeight, kNoIntHeightSetting}, {kSort, kSortSetting}};
  if (code == CBN_SELENDOK && id == kLanguage) {
    OnLanguageComboChanged();
    // Compared after the call above has taken in the new choice. Font name and size are marked
    // along with the language because a new language brings its own font, and going back to the
    // applied language clears all three.
    const bool changed = currentLanguage_ != appliedLanguage_;
    for (Setting s : {kLanguageSetting, kFontNameSetting, kFontSizeSetting}) Mark(s, changed);
  } else if (code == CBN_SELENDOK && id == kFont) {
    // The list entry is read instead of the combo's text, because CBN_SELENDOK comes before the
    // edit part shows the choice. ApplyTo prefers the name kept here.
    const LRESULT at = SendDlgItemMessageA(dialog_, kFont, CB_GETCURSEL, 0, 0);
    if (at != CB_ERR) {
      char text[261] = {};
      // The length excludes the terminator, so 260 characters are the most that fit into the 261
      // bytes.
      if (SendDlgItemMessageA(dialog_, kFont, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) < 261)
        SendDlgItemMessageA(dialog_, kFont, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
      fontName_ = text;
    }
    Mark(kFontNameSetting, true);
    Mark(kFontSizeSetting, true);
  } else if (code == EN_CHANGE && id == kSize) {
    const std::optional<unsigned> size = ItemNumber(kSize);
    values_[kFontSizeSetting] = size ? static_cast<LONG>(*size) : 0;
    if (size) Track(kFontSizeSetting, static_cast<LONG>(*size));
  } else if (code == CBN_SELENDOK && id == kSelection) {
    // The index is the property's value, so choosing "Extended" tracks 2.
    Track(kSelectionSetting, static_cast<LONG>(SendDlgItemMessageA(dialog_, kSelection, CB_GETCURSEL, 0, 0)));
  } else if (code == BN_CLICKED) {
    for (const auto& [box, setting] : kBoxes)
      if (box == id) Track(setting, Ticked(box) ? 1 : 0);
  } else if (code == EN_CHANGE && id == kColumns) {
    // Kept to tell a real change from a notification that leaves the number the same, which must
    // not touch the vertical bar.
    const LONG before = values_[kColumnsSetting];
    const std::optional<unsigned> count = ItemNumber(kColumns);
    // An empty box counts as 0 columns, which is below two and so leaves the vertical bar
    // available.
    Track(kColumnsSetting, count ? static_cast<LONG>(*count) : 0);
    if (values_[kColumnsSetting] != before) {
      // Several columns scroll sideways only: the vertical bar goes.
      const bool few = values_[kColumnsSetting] < 2;
      // The tick itself stays while the box is disabled. With it set, going from 1 to 3 columns
      // makes the value 0, and going back to 1 makes it 1 again.
      values_[kVScrollSetting] = few && Ticked(kVScroll) ? 1 : 0;
      EnableWindow(GetDlgItem(dialog_, kVScroll), few);
      // Marked directly and not through Track, so the bar's value is put again together with the
      // new number of columns.
      Mark(kVScrollSetting, true);
    }
  }
}

// Puts the marked settings in a fixed order: sort, language, size, font name, selection, text,
// then the rest. After a failure the settings already put stay in the object.
bool ListProp::ApplyTo(PageObject* object, const std::string& typed, bool reloadEditor) {
  // An unmarked setting counts as success. With stops false a refusal is passed over, which is how
  // size and selection style behave.
  auto put = [&](Setting s, LONG id, bool stops) {
    if (!marks_[s]) return true;
    return object->PutNumber(id, values_[s]) || !stops;
  };
  std::string text;
  // The editor's items go to the list before the editor shows the list's own
  // order, so that items just typed are not lost to the reload.
  const bool textFirst = marks_[kTextSetting];
  // Replaces the editor's content with the object's items, and does nothing for objects other than
  // the first or without an editor.
  auto reload = [&] {
    bool isNull = false;
    if (reloadEditor && Editor() && object->GetText(listid::kText, &text, &isNull)) {
      Editor()->ClearText();
      Editor()->PutText(text);
    }
  };
  if (!put(kSortSetting, listid::kSort, true)) return false;
  // With only the sort changed, the editor can show the new order at once. With typed items as
  // well, the reload waits until they have been put below.
  if (marks_[kSortSetting] && !textFirst) reload();
  if (marks_[kLanguageSetting] && !object->PutNumber(listid::kLanguageID, currentLanguage_)) return false;
  // Size and name follow the language, which would otherwise replace them with its own font.
  put(kFontSizeSetting, listid::kFontsize, false);
  // When no name was picked since the last Apply, the combo's own text is used.
  if (marks_[kFontNameSetting] && !object->PutText(listid::kFontName, fontName_.value_or(ItemText(kFont))))
    return false;
  put(kSelectionSetting, listid::kSelectStyle, false);
  if (marks_[kTextSetting] && !object->PutText(listid::kText, typed)) return false;
  if (marks_[kSortSetting] && textFirst) reload();
  const std::pair<Setting, LONG> rest[] = {{kEnabledSetting, stockid::kEnabled},
                                           {kVScrollSetting, listid::kVScroll},
                                           {kHScrollSetting, listid::kHScroll},
                                           {kBorderSetting, stockid::kBorderVisible},
                                           {kNoIntHeightSetting, listid::kNonIntHeight},
                                           {kColumnsSetting, listid::kColumnsVisible}};
  for (const auto& [s, id] : rest)
    if (!put(s, id, true)) return false;
  // Called after every property is in place and also when few were marked; its result does not
  // affect Apply.
  object->Call(listid::kRefresh);
  return true;
}

// Every selected list box takes the marked settings; the marks are cleared
// once all have them.
LONG ListProp::OnApply() {
  // The items the user typed, read once: the editor shows the first list's
  // own order after it took them.
  std::string typed;
  // Fails without a message and before any object is touched, so the marks stay for another try.
  if (marks_[kTextSetting] && !(Editor() && Editor()->GetText(&typed))) return kFail;
  // Only the first object reloads the editor, since LoadObjectValues also shows the first. On a
  // failure the marks remain, and the next Apply puts them to all objects again.
  for (size_t i = 0; i < ObjectCount(); ++i)
    if (!ApplyTo(Object(i), typed, i == 0)) return ReportError(Object(i)), kFail;
  // Must come before the marks are cleared, as they tell which values become the ones that later
  // changes are compared with.
  for (int s = 0; s < kSettings; ++s)
    if (marks_[s]) applied_[s] = values_[s];
  if (marks_[kLanguageSetting]) appliedLanguage_ = currentLanguage_;
  // Dropped so that a name picked earlier cannot outlive this Apply.
  if (marks_[kFontNameSetting]) fontName_.reset();
  for (bool& m : marks_) m = false;
  SetPageDirty(false);
  return 0;
}

// Focuses the control even if it is disabled or hidden at the moment; the answer for a known
// property is still 0.
LONG ListProp::EditProperty(LONG dispid) {
  switch (dispid) {
    case listid::kText: return FocusItem(kEditor);
    case listid::kVScroll: return FocusItem(kVScroll);
    case listid::kHScroll: return FocusItem(kHScroll);
    case listid::kSort: return FocusItem(kSort);
    case listid::kNonIntHeight: return FocusItem(kNoIntHeight);
    case listid::kColumnsVisible: return FocusItem(kColumns);
    case stockid::kBorderVisible: return FocusItem(kBorder);
    case stockid::kEnabled: return FocusItem(kEnabled);
    case listid::kLanguageID: return FocusItem(kLanguage);
    case listid::kFontName: return FocusItem(kFont);
    case listid::kFontsize: return FocusItem(kSize);
    case listid::kSelectStyle: return FocusItem(kSelection);
    default: return kInvalidArg;
  }
}
