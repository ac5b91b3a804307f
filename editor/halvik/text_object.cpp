/*
 * Holds the document as text, paragraph list and run list, and keeps the three in step. The edit
 * primitives change paragraphs and runs first and the text last, with the same position and count.
 * Init must succeed first: it puts in the final "\n" that deletions leave in place and that the
 * insertions for the import sink need. Commands go between BeginOperation and EndOperation, which
 * decide by kind whether the pending language, the typewriter buffer and the anchor outlive them.
 */
#include <algorithm>
#include <cstring>

#include "common/log_message.h"
#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "engine_stub.h"

namespace {
const char kSource[] = "halvtext";
}

void FreeGlyphBuffer();  // drawing.cpp

HalvText::HalvText() : stub_(CreateEngineStub(this)) {}

HalvText::~HalvText() { FreeGlyphBuffer(); }

BOOL HalvText::IsEmpty() { return text_.GetLength() == 0; }
int HalvText::GetLength() { return text_.GetLength(); }

// The order matters: the pending language is set before the first break goes in, because the run
// list gives new text that language. A failure on a new object leaves the text empty. Without sel,
// no caret is reset and nothing is laid out.
BOOL HalvText::Init(int idLanguage, const char*, CHalvView* view, CAppLSM* manager, int sel[2]) {
  LOG_TRACE(log_, kSource, __LINE__, "In CHalvText::Init");
  LOG_TRACE(log_, kSource, __LINE__, "CHalvText::Init idLanguage %d", idLanguage);
  manager_ = manager;
  viewInfo_.view = view;
  view_ = view;
  TextChanged();
  viewInfo_.version = 1;
  if (!BindFilters()) return 0;
  if (!manager_ || !SetPendingLanguage(idLanguage)) {
    LOG_TRACE(log_, kSource, __LINE__, "CHalvText::Init SetLanguage failed idLanguage - %d", idLanguage);
    return 0;
  }
  // A second Init of a started object keeps its document.
  if (text_.GetLength() == 0) InsertParagraphBreak(0);
  if (sel) {
    sel[0] = sel[1] = 0;
    FormatParagraphAt(0);
  }
  LOG_TRACE(log_, kSource, __LINE__, "CHalvText::Init suceeded");
  initialised_ = 1;
  return 1;
}

// The filter table must be read before IsFilterPresent can be asked about it.
int HalvText::BindFilters() {
  if (!stub_ || !stub_->Init()) {
    LOG_TRACE(log_, kSource, __LINE__, "CHalvText::Init m_pHalvImportExportManagerStub->Init( ) failed");
    return 0;
  }
  if (!stub_->GetFilterData()) {
    LOG_TRACE(log_, kSource, __LINE__, "CHalvText::Init m_pHalvImportExportManagerStub->GetFilterData( )  failed");
    return 0;
  }
  // The document's own format: a filter that imports and exports ACII.
  if (!stub_->IsFilterPresent(FORMAT_ACII)) {
    LOG_TRACE(log_, kSource, __LINE__,
              "CHalvText::Init m_pHalvImportExportManagerStub->IsFilterPresent( ACII_FORMAT )   failed");
    return 0;
  }
  return 1;
}

// A refused language leaves the earlier pending one as it was.
int HalvText::SetPendingLanguage(int idLanguage) {
  if (!manager_ || !manager_->IsLanguageLoaded(idLanguage)) return 0;
  runs_.SetPending(idLanguage);
  return 1;
}

const char* HalvText::FontOf(int lang) {
  if (viewInfo_.version < 2 || !view_) return nullptr;
  return view_->GetFont(lang);
}

// Corrects the view's own array in place. The upper limit is the final "\n", not the position
// after it: in "ab\n" 1000 becomes 2 and -7 becomes 0. The view must be set.
int* HalvText::Selection() {
  int* sel = view_->GetSelection();
  const int last = std::max(text_.GetLength() - 1, 0);
  sel[0] = std::clamp(sel[0], 0, last);
  sel[1] = std::clamp(sel[1], 0, last);
  return sel;
}

// Gives how many of n bytes may go in. The cap counts the final "\n" too: with 250 bytes held and
// a cap of 256, 10 asked for gives 6.
int HalvText::CapInsert(int n) {
  if (n <= 0) return 0;
  if (!view_ || !view_->IsSingleLine()) return n;
  const int length = text_.GetLength();
  if (length + n <= kSingleLineCap) return n;
  return length < kSingleLineCap ? kSingleLineCap - length : 0;
}

// Edit primitives.

// The text grows by half again when it is full, so that typing into a long
// document does not copy it into a new buffer every few keys.
void HalvText::Reserve(int n) {
  const int length = text_.GetLength();
  if (text_.GetCapacity() - length - 1 < n) text_.GetBuffer(std::max(text_.GetCapacity(), length / 2 + n + 32));
}

void HalvText::InsertParagraphBreak(int pos) {
  TextChanged();
  paras_.SplitParagraph(pos);
  runs_.InsertBreakAt(pos);
  Reserve(1);
  text_.Insert(pos, "\n", 1);
  visibleCount_ += 1;
}

void HalvText::InsertCharacters(int pos, const char* bytes, int n) {
  if (n <= 0) return;
  TextChanged();
  paras_.GrowParagraph(pos, n);
  runs_.InsertAt(pos, n);
  Reserve(n);
  text_.Insert(pos, bytes, n);
  visibleCount_ += n;
}

int HalvText::DeleteCharacters(int pos, int n) {
  const int length = text_.GetLength();
  // The final "\n" is never deleted.
  if (pos < 0 || pos >= length - 1 || n <= 0) return 0;
  // In "abcdef\n", 10 bytes from position 4 are cut to 7 - 1 - 4 = 2, and the cut count is what
  // the caller gets back.
  n = std::min(n, length - 1 - pos);
  TextChanged();
  paras_.DeleteRange(pos, n);
  runs_.DeleteAt(pos, n);
  text_.Delete(pos, n);
  if (pos + n < firstVisible_ + visibleCount_)
    visibleCount_ -= n;
  else
    visibleCount_ = pos - firstVisible_ + 1;
  // Keep the top of the view inside the text when the range reached above it.
  if (firstVisible_ >= pos + n)
    firstVisible_ -= n;
  else if (firstVisible_ > pos)
    firstVisible_ = pos;
  return n;
}

// The ends may come in either order; both finish at the lower one. An empty selection deletes
// nothing and gives 0.
int HalvText::DeleteSelection(int sel[2]) {
  const int lo = std::min(sel[0], sel[1]);
  const int hi = std::max(sel[0], sel[1]);
  const int n = DeleteCharacters(lo, hi - lo);
  sel[0] = sel[1] = lo;
  return n;
}

void HalvText::BeginOperation(int kind, int pos) {
  // Typed and inserted text still needs the pending language for its own bytes, so these two kinds
  // keep it until EndOperation.
  if (kind != kOpTyped && kind != kOpInsertText) runs_.ClearPending();
  if (kind >= kOpDelete && kind <= kOpBackspace && text_.GetLength() > 0)
    savedLanguage_ = runs_.LanguageAt(std::clamp(pos, 0, text_.GetLength() - 1));
}

// sel is read only for plain moves, select all and deletions, so the language and keyboard kinds
// may pass null.
void HalvText::EndOperation(int kind, const int sel[2]) {
  if ((kind >= kOpLineStart && kind <= kOpWordRight) || kind == kOpSelectAll) {
    typewriter_.Empty();
    runs_.ClearPending();
    anchor_ = sel[0];
  } else if ((kind >= kOpLineStart + kOpExtend && kind <= kOpWordRight + kOpExtend) || kind == kOpDoubleClick ||
             kind == kOpButtonDown || kind == kOpDrag) {
    // Here the anchor stays put, so that a selection being extended keeps its fixed end.
    typewriter_.Empty();
    runs_.ClearPending();
  } else if (kind == kOpTyped) {
    // The typewriter buffer is kept: a composing keyboard rebuilds the syllable from the earlier
    // keys together with the next one.
    runs_.ClearPending();
  } else if (kind == kOpInsertText) {
    runs_.ClearPending();
    typewriter_.Empty();
  } else if (kind >= kOpDelete && kind <= kOpBackspace) {
    typewriter_.Empty();
    // Typing goes on in the language of what was deleted.
    if (savedLanguage_ != -1 && manager_ && manager_->IsLanguageLoaded(savedLanguage_)) runs_.SetPending(savedLanguage_);
    // -1 means nothing saved, so a later deletion cannot pick up this language.
    savedLanguage_ = -1;
    anchor_ = sel[0];
  } else if (kind >= kOpChangeLanguage && kind <= kOpKeyboardChanged) {
    typewriter_.Empty();
  }
}

// Languages.

BOOL HalvText::SetLanguage(int idLanguage) {
  // The result is 1 even when the language is refused.
  SetPendingLanguage(idLanguage);
  return 1;
}

// Unlike SetLanguage, a refused id leaves no pending language, since BeginOperation has already
// cleared it. EndOperation only empties the typewriter buffer for this kind, so an accepted one
// survives.
void HalvText::ChangeLanguage(int idLanguage) {
  BeginOperation(kOpChangeLanguage, 0);
  SetPendingLanguage(idLanguage);
  EndOperation(kOpChangeLanguage, nullptr);
}

// English runs stay as they are. The range test comes before the manager is asked, so ids such as
// -1 or 1000 never reach it. The pending language is cleared even when the id is refused.
void HalvText::UpdateLanguageRuns(int idLanguage) {
  BeginOperation(kOpChangeTextLanguage, 0);
  // Only an Indian language can stand for the Indian runs: another id would
  // leave text in a language nothing converts or draws.
  if (manager_ && idLanguage > kLangEnglish && idLanguage < kLanguageCount && manager_->IsILLanguageID(idLanguage)) {
    runs_.ReplaceIndianLanguages(manager_, idLanguage);
    TextChanged();
  }
  EndOperation(kOpChangeTextLanguage, nullptr);
}

// The two calls do all the work: the first clears the pending language, the second drops the keys
// typed so far.
void HalvText::KeyboardChanged() {
  BeginOperation(kOpKeyboardChanged, 0);
  EndOperation(kOpKeyboardChanged, nullptr);
}

// Positions handed in by a host are kept inside the text.
int HalvText::GetLanguageAt(int pos) {
  if (text_.GetLength() == 0) return 0;
  return runs_.LanguageAt(std::clamp(pos, 0, text_.GetLength() - 1));
}

// For {6, 3} this asks position 2; at the start of the text it asks position 0 itself.
int HalvText::GetLanguageBeforeCaret(const int sel[2]) {
  if (!sel) return 0;
  const int m = std::min(sel[0], sel[1]);
  return GetLanguageAt(m > 0 ? m - 1 : 0);
}

// Picks the character whose language typing at pos continues; a pending language overrides it. In
// "ab " plus a two-byte Hindi word plus " cd", position 3 asks the Hindi character at 3, while
// position 5, a blank, asks the one at 4.
int HalvText::GetInsertLanguage(int pos) {
  const int length = text_.GetLength();
  if (length == 0) return runs_.Pending() != -1 ? runs_.Pending() : 0;
  pos = std::clamp(pos, 0, length - 1);
  int q = 0;
  if (pos > 0) {
    if (IsBlankAt(pos))
      q = pos - 1;
    else if (IsBlankAt(pos - 1) && pos != length - 1)
      q = pos;  // typing just before a word continues that word's language
    else
      q = pos - 1;
  }
  return runs_.InsertLanguageAt(q);
}

int HalvText::GetSelectionLanguage(const int sel[2]) { return sel ? GetInsertLanguage(std::min(sel[0], sel[1])) : 0; }

BOOL HalvText::HasILText() { return manager_ ? runs_.HasIndianText(manager_, text_) : 0; }

// The import sink's own insertions.

void HalvText::InsertChars(CHalvView* view, int sel[2], const char* data, int len, int* count) {
  UseView(view);
  if (!data || text_.GetLength() == 0) return;
  const int n = CapInsert(len);
  if (n <= 0) return;
  // Only sel[1] moves, past the new bytes, and sel[0] stays. count is added to, not set, so the
  // caller zeroes it before the first of several calls.
  InsertCharacters(sel[1], data, n);
  sel[1] += n;
  if (count) *count += n;
}

void HalvText::InsertNewPara(CHalvView* view, int sel[2], int* count) {
  UseView(view);
  // A single line already at its cap takes no break.
  if (text_.GetLength() == 0 || CapInsert(1) < 1) return;
  InsertParagraphBreak(sel[1]);
  sel[1] += 1;
  if (count) *count += 1;
}

int HalvText::FormatAll(int) {
  paras_.MarkAll();
  TextChanged();
  view_ = viewInfo_.view;
  if (!view_) return text_.GetLength();
  // The list holds one entry more than there are paragraphs, so a one-paragraph document has a
  // Count() of 2 and the loop runs once.
  for (int k = 0; k + 1 < paras_.Count(); ++k) LayOutThrough(paras_.ParaStart(k), kWholeParagraph);
  return text_.GetLength();
}

// The host view record and the typewriter buffer, exported with the engine.

const char* CHalvViewInfo::GetFont(int lang) const { return version >= 2 && view ? view->GetFont(lang) : nullptr; }
long CHalvViewInfo::GetFontSize(int lang) const { return version >= 2 && view ? view->GetFontSize(lang) : 12; }

CTypewriterBuffer& CTypewriterBuffer::operator=(const CTypewriterBuffer& other) {
  text_ = other.text_;
  start_ = other.start_;
  return *this;
}

void CTypewriterBuffer::Empty() {
  start_ = 0;
  text_.Empty();
}

void CTypewriterBuffer::AddChar(char c, unsigned count) {
  // Counts 0 and 1 both append the key once; 3 appends it three times.
  if (count < 2) {
    text_ += c;
  } else {
    text_ += CSmartString(c, static_cast<int>(count));
  }
}

void CTypewriterBuffer::InitStart(int start, const CSmartString& text) {
  start_ = start;
  text_ = text;
}

// An empty buffer leaves out untouched, so a caller that wants empty text must clear it first.
void CTypewriterBuffer::GetTypewriterBuffer(CSmartString& out) const {
  if (!text_.IsEmpty()) out = text_;
}
