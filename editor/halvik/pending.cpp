// Operations still to come.
#include "halv_text_impl.h"

// Gives the editing, caret, mouse, clipboard and conversion entry points bodies that do nothing,
// so callers link and run. None reads its arguments or touches the text, the paragraph list or the
// view, so no call here marks a paragraph for layout. Those with a result return 0 for any input.
void FreeGlyphBuffer() {}
void HalvText::Draw(CHalvView*, int, const CWPRect*) {}
// The int behind the pointer keeps the caller's value, so a scroll position passed in comes back
// unchanged.
void HalvText::Scroll(CHalvView*, int*, int, int) {}
int HalvText::OnChar(CHalvView*, int, int, int, int) { return 0; }
int HalvText::OnBackspace(CHalvView*, int) { return 0; }
void HalvText::OnDelete(CHalvView*, int) {}
int HalvText::OnCtrlDelete(CHalvView*, int) { return 0; }
void HalvText::OnLButtonDown(CHalvView*, int, const CWPPoint*) {}
void HalvText::OnLButtonUp(CHalvView*, int, const CWPPoint*) {}
void HalvText::OnMouseDrag(CHalvView*, int, const CWPPoint*, BOOL) {}
int HalvText::OnLButtonDblClk(CHalvView*, int, const CWPPoint*) { return 0; }
// The 0 is a constant, not a text position worked out from the argument.
int HalvText::PlaceCaret(CHalvView*, int) { return 0; }
void HalvText::MoveCharLeft(CHalvView*, BOOL) {}
int HalvText::MoveCharRight(CHalvView*, BOOL) { return 0; }
int HalvText::MoveLineUp(CHalvView*, BOOL) { return 0; }
int HalvText::MoveLineDown(CHalvView*, BOOL) { return 0; }
int HalvText::MovePageUp(CHalvView*, BOOL) { return 0; }
int HalvText::MovePageDown(CHalvView*, BOOL) { return 0; }
int HalvText::MoveLineStart(CHalvView*, BOOL) { return 0; }
int HalvText::MoveLineEnd(CHalvView*, BOOL) { return 0; }
int HalvText::MoveTextStart(CHalvView*, BOOL) { return 0; }
int HalvText::MoveTextEnd(CHalvView*, BOOL) { return 0; }
void HalvText::MoveWordLeft(CHalvView*, BOOL) {}
int HalvText::MoveWordRight(CHalvView*, BOOL) { return 0; }
int HalvText::SelectAll(CHalvView*) { return 0; }
// Nothing is stored through the void**: a caller that reads its pointer afterwards must have set
// it beforehand.
void HalvText::GetHTML(const int*, void**, BOOL) {}
void HalvText::GetACII(const int*, void**, BOOL) {}
void HalvText::GetPlainText(const int*, void**, BOOL) {}
int HalvText::InsertText(CHalvView*, const char*) { return 0; }
void HalvText::InsertPhoneticText(CHalvView*, const char*) {}
void HalvText::Reformat(CHalvView*) {}
// The char** is left as it was, so the caller's string pointer needs a value before the call.
void HalvText::GetCurrentWord(CHalvView*, char**) {}
void HalvText::GetTypewriterText(int, char**) {}
void HalvText::GetCurrentSyllable(CHalvView*, char**) {}
int HalvText::InsertHTML(CHalvView*, const char*) { return 0; }
// The int behind the last pointer is neither read nor written.
int HalvText::InsertACIIText(CHalvView*, const char*, int, int*) { return 0; }
BOOL HalvText::PrintPage(CHalvView*, int*, const CWPPoint*) { return 0; }
int HalvText::InsertRTF(CHalvView*, const char*) { return 0; }
void HalvText::GetPCISCII(const int*, void**, BOOL) {}
void HalvText::InsertPCISCII(CHalvView*, const char*, int, int*) {}
void HalvText::GetSevenBitISCII(const int*, void**, BOOL) {}
void HalvText::InsertSevenBitISCII(CHalvView*, const char*, int, int*) {}
void HalvText::GetRTF(const int*, void**, BOOL) {}
// Every format gets 0, that is FALSE, here and in the export query below.
BOOL HalvText::CanImportClipboardFormat(UINT) { return 0; }
BOOL HalvText::CanExportClipboardFormat(UINT) { return 0; }
void HalvText::GetClipboardHTML(const int*, void**, BOOL) {}
void HalvText::GetClipboardRTF(const int*, void**, BOOL) {}
void HalvText::InvertRange(CHalvView*, int, int) {}
void HalvText::GetPlainSevenBitISCII(const int*, void**, BOOL) {}
void HalvText::GetPlainISCII(const int*, void**, BOOL) {}
void HalvText::GetPlainPCISCII(const int*, void**, BOOL) {}
// The point is not looked at, so 0 comes back wherever the click fell.
int HalvText::FinishClick(CHalvView*, const CWPPoint*, int) { return 0; }
int HalvText::ExtendSelectionToPoint(CHalvView*, const CWPPoint*) { return 0; }
int HalvText::FollowPoint(CHalvView*, const CWPPoint*, int) { return 0; }
int HalvText::CollapseSelectionAtPoint(CHalvView*, const CWPPoint*) { return 0; }
