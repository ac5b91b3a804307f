#include "hindi_name_box.h"

#include <algorithm>
#include <cstring>

#include "dakrove_routines.h"
#include "keyboard_select.h"
#include "platform/keyboard.h"
#include "script_reader.h"

namespace vorpel {

namespace forms = platform::forms;

namespace {

constexpr int16_t kBackspace = 8;
// The key-message word the engine takes for a character of the keyboard: the
// key's scan code, the repeat count 1; and whether the key needs Shift.
void KeyOf(int16_t keyAscii, int* vk, int* keyFlags, bool* shift) {
  const SHORT scan = keyAscii == kBackspace ? VK_BACK : VkKeyScanA(static_cast<char>(keyAscii));
  *vk = scan & 0xFF;
  *shift = (scan & 0x100) != 0;
  *keyFlags = static_cast<int>(MapVirtualKeyA(static_cast<UINT>(*vk), MAPVK_VK_TO_VSC)) * 65536 + 1;
}

// One key through the engine, as the keyboard types it (Shift down when the
// key needs it, Ctrl up), on a word that was `before`: the word after it, or
// false when the engine refused the key or started a word of its own.
bool Press(char key, const std::string& before, std::string* word) {
  int vk = 0, keyFlags = 0;
  bool shift = false;
  KeyOf(static_cast<unsigned char>(key), &vk, &keyFlags, &shift);
  const bool shiftWas = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool ctrlWas = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
  platform::SetAsyncKeyState(VK_SHIFT, shift);
  platform::SetAsyncKeyState(VK_CONTROL, false);
  const int taken = dakrove::ConvertKeystroke(vk, keyFlags);
  platform::SetAsyncKeyState(VK_SHIFT, shiftWas);
  platform::SetAsyncKeyState(VK_CONTROL, ctrlWas);
  if (taken != 1) return false;
  const int size = dakrove::GetGlyphWordSize();
  std::vector<char> buffer(static_cast<size_t>(std::max(size, 0)) + 1, ' ');
  buffer.back() = '\0';
  int count = 0;
  if (size < 0 || dakrove::GetGlyphWord(buffer.data(), &count) != 1 || count < 0 ||
      static_cast<size_t>(count) > before.size())
    return false;
  *word = before.substr(0, before.size() - static_cast<size_t>(count)) +
          std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
  return word->size() == static_cast<size_t>(size);
}

}  // namespace

HindiNameBox::HindiNameBox(forms::TextBox& box) : box_(box) {}

HindiNameBox::~HindiNameBox() = default;

void HindiNameBox::Release() {
  reader_.reset();
  readerTried_ = false;
  keys_.clear();
}

const ScriptReader* HindiNameBox::Reader() {
  if (!readerTried_) {
    readerTried_ = true;
    reader_ = std::make_unique<ScriptReader>();
    keys_ = reader_->Keys("Inscript");
  }
  return reader_.get();
}

std::string HindiNameBox::LettersOf(char key) {
  Reader();
  for (const auto& [letters, k] : keys_)
    if (k == key) return letters;
  return std::string();
}

char HindiNameBox::KeyFor(const std::string& letters) {
  Reader();
  char found = 0;
  for (const auto& [typed, k] : keys_) {
    if (typed != letters) continue;
    // A key without Shift where there is one.
    if (!found || !(VkKeyScanA(k) & 0x100)) found = k;
    if (!(VkKeyScanA(k) & 0x100)) break;
  }
  return found;
}

void HindiNameBox::KeyPress(int16_t keyAscii) {
  forms::Trap([&] {
    Follow();
    if (keyAscii == kBackspace)
      Backspace();
    else
      Type(keyAscii);
  });
  forms::Err().Clear();
}

void HindiNameBox::DeleteKey() {
  forms::Trap([&] {
    Follow();
    Delete();
  });
  forms::Err().Clear();
}

std::vector<int> HindiNameBox::CaretStops(const std::string& text) {
  std::vector<int> stops;
  forms::Trap([&] {
    if (text != Joined()) {
      // Text put in from outside: taken up now, so that the caret keys that
      // come before any edit step by its syllables too.
      segments_.clear();
      if (!text.empty()) segments_.push_back(TakeUp(text));
      caret_ = Place{};
      full_ = false;
    }
    for (size_t s = 0; s < segments_.size(); ++s)
      for (int stop : segments_[s].stops) {
        const int at = static_cast<int>(Offset(s)) + stop;
        if (stops.empty() || stops.back() != at) stops.push_back(at);
      }
  });
  forms::Err().Clear();
  if (stops.empty() || stops.front() != 0) stops.insert(stops.begin(), 0);
  return stops;
}

HindiNameBox::Segment HindiNameBox::TakeUp(const std::string& shown) {
  Segment segment;
  segment.shown = shown;
  if (const ScriptReader* reader = Reader()) {
    const std::string letters = reader->ShownLetters(shown);
    std::vector<Stroke> strokes;
    for (char letter : letters) {
      const char key = KeyFor(std::string(1, letter));
      if (!key) {
        strokes.clear();
        break;
      }
      strokes.push_back({key, std::string(1, letter)});
    }
    // Only keys that type the piece again stand for it.
    std::string drawn;
    for (const Stroke& s : strokes) drawn += s.letters;
    if (!strokes.empty() && reader->Display(drawn) == shown) segment.strokes = std::move(strokes);
  }
  FindStops(&segment);
  return segment;
}

void HindiNameBox::FindStops(Segment* segment) {
  segment->stops = {0};
  segment->strokeAt = {0};
  const ScriptReader* reader = segment->strokes.empty() ? nullptr : Reader();
  if (reader) {
    std::string letters;
    for (const Stroke& s : segment->strokes) letters += s.letters;
    // A stop between two strokes where a syllable begins and the box's text
    // parts cleanly: what the letters before it draw, then what the letters
    // after it draw, is the segment as shown.
    size_t count = 0;
    for (size_t k = 0; k + 1 < segment->strokes.size(); ++k) {
      count += segment->strokes[k].letters.size();
      if (count == 0 || count >= letters.size() || !BeginsSyllable(letters, count)) continue;
      const std::string before = reader->Display(letters.substr(0, count));
      if (before.empty() || before + reader->Display(letters.substr(count)) != segment->shown) continue;
      segment->stops.push_back(static_cast<int>(before.size()));
      segment->strokeAt.push_back(k + 1);
    }
  }
  if (!segment->shown.empty()) {
    segment->stops.push_back(static_cast<int>(segment->shown.size()));
    segment->strokeAt.push_back(segment->strokes.empty() ? 1 : segment->strokes.size());
  }
}

void HindiNameBox::Follow() {
  const std::string text = box_.Text();
  if (text != Joined()) CaretStops(text);
  const int start = box_.SelStart(), length = box_.SelLength(), caret = box_.CaretPosition();
  if (text != shown_ || start != shownStart_ || length != shownLength_ || caret != shownCaret_) {
    caret_ = PlaceAt(caret);
    shown_.clear();  // the box's own caret from now on
    full_ = false;   // a key typed elsewhere continues no refused word
  }
}

HindiNameBox::Place HindiNameBox::PlaceAt(int offset) const {
  // Between two segments the place is in the one typed by keys, the one
  // before where both are.
  for (size_t s = 0; s < segments_.size(); ++s) {
    const int from = static_cast<int>(Offset(s));
    const Segment& g = segments_[s];
    if (offset > from + static_cast<int>(g.shown.size())) continue;
    if (offset == from + static_cast<int>(g.shown.size()) && g.strokes.empty() && s + 1 < segments_.size() &&
        !segments_[s + 1].strokes.empty())
      return Place{s + 1, 0};
    size_t k = 0;
    while (k + 1 < g.stops.size() && g.stops[k + 1] <= offset - from) ++k;
    return Place{s, g.strokeAt[k]};
  }
  return Place{segments_.size(), 0};
}

int HindiNameBox::OffsetOf(const Place& place) const {
  if (place.segment >= segments_.size()) return static_cast<int>(Joined().size());
  const Segment& g = segments_[place.segment];
  // A place inside a syllable shows at the syllable's end.
  for (size_t k = 0; k < g.stops.size(); ++k)
    if (g.strokeAt[k] >= place.strokes) return static_cast<int>(Offset(place.segment)) + g.stops[k];
  return static_cast<int>(Offset(place.segment) + g.shown.size());
}

bool HindiNameBox::Retype(Segment* segment) {
  if (segment->strokes.empty()) return true;
  dakrove::ClearBuffers();
  std::string word;
  for (const Stroke& s : segment->strokes) {
    std::string next;
    if (!Press(s.key, word, &next)) {
      dakrove::ClearBuffers();
      return false;
    }
    word = next;
  }
  segment->shown = word;
  FindStops(segment);
  return !word.empty();
}

bool HindiNameBox::Fits() const {
  return box_.MaxLength() <= 0 || Joined().size() <= static_cast<size_t>(box_.MaxLength());
}

void HindiNameBox::Type(int16_t keyAscii) {
  // A blank never enters a name. A keyboard that was refused types nothing.
  if (keyAscii == ' ' || KeyboardRefused()) return;
  const bool selected = box_.SelLength() > 0;
  // After a key whose letters did not fit, the box takes nothing more until
  // something of it goes: a later key would join a word the learner did not
  // type.
  if (full_ && !selected) {
    box_.RefuseForLimit();
    return;
  }
  const std::vector<Segment> before = segments_;
  const Place was = caret_;
  RemoveSelection();
  // The segment typed by keys at the caret, else a new one there.
  Place& at = caret_;
  if (at.segment < segments_.size() && segments_[at.segment].strokes.empty()) {
    // A piece kept whole: the key goes into the segment of keys beside it.
    if (at.strokes > 0) {
      const bool keysAfter = at.segment + 1 < segments_.size() && !segments_[at.segment + 1].strokes.empty();
      at = Place{at.segment + 1, 0};
      if (!keysAfter) segments_.insert(segments_.begin() + static_cast<long>(at.segment), Segment{});
    } else if (at.segment > 0 && !segments_[at.segment - 1].strokes.empty()) {
      at = Place{at.segment - 1, segments_[at.segment - 1].strokes.size()};
    } else {
      segments_.insert(segments_.begin() + static_cast<long>(at.segment), Segment{});
    }
  } else if (at.segment >= segments_.size()) {
    at = Place{segments_.size(), 0};
    segments_.push_back(Segment{});
  }
  Segment& segment = segments_[at.segment];
  segment.strokes.insert(segment.strokes.begin() + static_cast<long>(at.strokes),
                         Stroke{static_cast<char>(keyAscii), LettersOf(static_cast<char>(keyAscii))});
  ++at.strokes;
  const bool typed = Retype(&segment);
  if (!typed || !Fits()) {
    // Dropped when the engine did not take the key as part of the word;
    // refused whole when it did not fit (never a part of what the key made),
    // and the box says so. The engine is given back the word it held.
    segments_ = before;
    caret_ = was;
    if (caret_.segment < segments_.size()) Retype(&segments_[caret_.segment]);
    full_ = typed;
    Show();
    if (typed) box_.RefuseForLimit();
    return;
  }
  Tidy();
  Show();
}

void HindiNameBox::Backspace() {
  if (!RemoveSelection()) RemoveStroke(true);
  Show();
}

void HindiNameBox::Delete() {
  if (!RemoveSelection()) RemoveStroke(false);
  Show();
}

bool HindiNameBox::RemoveStroke(bool back) {
  Place& at = caret_;
  if (segments_.empty()) return false;
  // The segment the letter is in: the one before the caret for Backspace at a
  // segment's start, the one after it for Delete at a segment's end.
  if (at.segment >= segments_.size()) at = Place{segments_.size() - 1, segments_.back().strokeAt.back()};
  Segment* g = &segments_[at.segment];
  const size_t end = g->strokes.empty() ? 1 : g->strokes.size();
  if (back && at.strokes == 0) {
    if (at.segment == 0) return false;
    --at.segment;
    g = &segments_[at.segment];
    at.strokes = g->strokes.empty() ? 1 : g->strokes.size();
  } else if (!back && at.strokes >= end) {
    if (at.segment + 1 >= segments_.size()) return false;
    at = Place{at.segment + 1, 0};
    g = &segments_[at.segment];
  }
  full_ = false;
  if (g->strokes.empty()) {
    // A piece kept whole goes whole.
    segments_.erase(segments_.begin() + static_cast<long>(at.segment));
    at.strokes = 0;
    Tidy();
    return true;
  }
  const size_t k = back ? at.strokes - 1 : at.strokes;
  g->strokes.erase(g->strokes.begin() + static_cast<long>(k));
  at.strokes = k;
  if (g->strokes.empty()) {
    dakrove::ClearBuffers();
    g->shown.clear();
  } else if (!Retype(g)) {
    // The letters left are no word the engine takes: they go too, rather
    // than the box showing what the engine does not hold.
    g->strokes.clear();
    g->shown.clear();
    at.strokes = 0;
  }
  Tidy();
  return true;
}

bool HindiNameBox::RemoveSelection() {
  const int start = box_.SelStart(), length = box_.SelLength();
  if (length <= 0) return false;
  const Place from = PlaceAt(start);
  // The end of the selection, in the segment it ends in.
  Place to{segments_.size(), 0};
  for (size_t s = 0; s < segments_.size(); ++s) {
    const int first = static_cast<int>(Offset(s)), last = first + static_cast<int>(segments_[s].shown.size());
    if (start + length > last) continue;
    const Segment& g = segments_[s];
    size_t k = 0;
    while (k + 1 < g.stops.size() && g.stops[k] < start + length - first) ++k;
    to = Place{s, g.strokeAt[k]};
    break;
  }
  full_ = false;
  for (size_t s = to.segment + 1; s-- > from.segment;) {
    if (s >= segments_.size()) continue;
    Segment& g = segments_[s];
    const size_t a = s == from.segment ? from.strokes : 0;
    const size_t end = g.strokes.empty() ? 1 : g.strokes.size();
    const size_t b = s == to.segment ? to.strokes : end;
    if (g.strokes.empty()) {
      if (a == 0 && b == 1) g.shown.clear();
      continue;
    }
    g.strokes.erase(g.strokes.begin() + static_cast<long>(std::min(a, end)),
                    g.strokes.begin() + static_cast<long>(std::min(b, end)));
    if (g.strokes.empty()) {
      g.shown.clear();
    } else if (!Retype(&g)) {
      g.strokes.clear();
      g.shown.clear();
    }
  }
  caret_ = from;
  if (caret_.segment < segments_.size() && segments_[caret_.segment].shown.empty()) caret_.strokes = 0;
  Tidy();
  return true;
}

void HindiNameBox::Tidy() {
  for (size_t s = 0; s < segments_.size();) {
    if (!segments_[s].shown.empty()) {
      ++s;
      continue;
    }
    segments_.erase(segments_.begin() + static_cast<long>(s));
    if (caret_.segment > s)
      --caret_.segment;
    else if (caret_.segment == s)
      caret_.strokes = 0;
  }
  // Neighbours typed by keys are one word of the engine.
  for (size_t s = 0; s + 1 < segments_.size();) {
    Segment& a = segments_[s];
    Segment& b = segments_[s + 1];
    if (a.strokes.empty() || b.strokes.empty()) {
      ++s;
      continue;
    }
    Segment joined;
    joined.strokes = a.strokes;
    joined.strokes.insert(joined.strokes.end(), b.strokes.begin(), b.strokes.end());
    if (!Retype(&joined)) {
      ++s;
      continue;
    }
    if (caret_.segment == s + 1) caret_ = Place{s, a.strokes.size() + caret_.strokes};
    else if (caret_.segment > s + 1) --caret_.segment;
    segments_[s] = std::move(joined);
    segments_.erase(segments_.begin() + static_cast<long>(s) + 1);
  }
  if (caret_.segment > segments_.size()) caret_ = Place{segments_.size(), 0};
  // The engine holds the segment the caret is in.
  if (caret_.segment < segments_.size() && !segments_[caret_.segment].strokes.empty()) Retype(&segments_[caret_.segment]);
}

size_t HindiNameBox::Offset(size_t segment) const {
  size_t offset = 0;
  for (size_t k = 0; k < segment && k < segments_.size(); ++k) offset += segments_[k].shown.size();
  return offset;
}

std::string HindiNameBox::Joined() const {
  std::string text;
  for (const Segment& g : segments_) text += g.shown;
  return text;
}

void HindiNameBox::Show() {
  if (Joined().size() < box_.Text().size()) full_ = false;
  const std::string text = Joined();
  box_.Text(text);
  box_.SelStart(OffsetOf(caret_));
  shown_ = box_.Text();
  shownStart_ = box_.SelStart();
  shownLength_ = box_.SelLength();
  shownCaret_ = box_.CaretPosition();
}

}  // namespace vorpel
