// Reading a display font's code back as the halants its shapes draw: the
// reading's syllables drawn beside the codes, one after the other.
#include "font_code_reading.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/devanagari_syllable.h"
#include "engine/syllable_codec.h"

namespace qex {
namespace {

constexpr unsigned char kHalant = 0xE8, kNukta = 0xE9, kRa = 0xCF, kInv = 0xD9;

bool IsConsonant(unsigned char b) { return b >= 0xB3 && b <= 0xD9; }
bool IsBlank(char c) { return devanagari::IsBlank(static_cast<unsigned char>(c)); }

// A halant's ways, and the byte each puts after it (plain: none).
enum Way : uint8_t { kPlain, kExplicit, kSoft };
constexpr char kSecond[] = {0, '\xE8', '\xE9'};

// A sign (a vowel sign, a nasal or visarga sign, the halant, the nukta): the
// font draws one that stands after no letter on its placeholder, as it draws
// INV and the sign, and its reading gives the sign alone. Read after a
// letter, the sign would join it: there it stands on INV, put in before it.
bool IsSign(unsigned char b) { return (b >= 0xDA && b <= 0xE9) || (b >= 0xA1 && b <= 0xA3); }

// Where a reph stands while a syllable is drawn: in place, taken out of the
// front of its cluster to go behind an explicit halant of it, or put there
// and leading the syllable after that halant.
enum Reph : uint8_t { kInPlace, kTakenOut, kLeads };

// What a way of reading costs, compared whole: a reph moved more than any
// number of halants changed or INVs put in, such a change more than any
// number of INVs put in rather than halants changed, and that more than any
// number of halants soft rather than explicit (where the two draw alike, the
// visible halant is read).
constexpr uint64_t kRephMoved = uint64_t{1} << 42, kChanged = uint64_t{1} << 21, kOnInvPut = uint64_t{1} << 10,
                   kSoftened = 1;

// The ways of drawing a stretch up to one place that are kept, the cheapest:
// a place is reached by one or two, and the bound keeps the work linear
// whatever the text.
constexpr size_t kMostAtAPlace = 8;

// The bytes of the reading one syllable's drawing is given: more than the
// drawing reads of a syllable.
constexpr size_t kWindow = SYLLABLE_SOURCE_MAX;

// The most halants of one syllable whose ways are tried: more than a
// syllable holds.
constexpr size_t kMostWays = 16;

// One stretch's reading drawn syllable by syllable beside its codes. Each
// step is a syllable drawn as the codes stand, the ways of drawing the
// stretch up to a place kept by the codes they have drawn and where their
// reph stands.
class SyllableWalk {
 public:
  SyllableWalk(SyllableDrawing& drawing, std::string_view codes, std::string_view read)
      : drawing_(drawing), codes_(codes), read_(read) {
    const char inv[] = {static_cast<char>(kInv), '\0'};
    drawing_.Front(inv, true, &placeholder_);
  }

  // The reading that draws as the codes, or false.
  bool Run(std::string* out) {
    const size_t n = read_.size();
    firstAt_.assign(n + 1, -1);
    lastAt_.assign(n + 1, -1);
    steps_.clear();
    steps_.reserve(2 * n + 2);
    Keep(0, Step{});
    // Steps go only forward: what is offered lands at a later place.
    for (size_t place = 0; place < n; ++place)
      for (int k = firstAt_[place]; k >= 0; k = StepAt(k).nextHere) Expand(place, k);
    int best = -1;
    for (int k = firstAt_[n]; k >= 0; k = StepAt(k).nextHere) {
      const Step& s = StepAt(k);
      if (s.drawn == codes_.size() && s.reph == kInPlace && !s.invNext && (best < 0 || s.cost < StepAt(best).cost))
        best = k;
    }
    if (best < 0) return false;
    std::vector<int> path;
    for (int k = best; k >= 0; k = StepAt(k).before) path.push_back(k);
    out->clear();
    std::vector<Way> ways;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      const Step& s = StepAt(*it);
      if (s.taken == 0) continue;  // a reph taken out
      ways.clear();
      for (size_t i = 0; i < s.wayCount; ++i) ways.push_back(static_cast<Way>(s.ways >> (2 * i) & 3));
      Compose(s.start, s.leads, s.invLed, ClusterHalants(s.start, s.invLed), ways, &slots_[0]);
      out->append(slots_[0].text, 0, s.taken);
    }
    return true;
  }

 private:
  struct Step {
    size_t drawn = 0;  // the codes drawn up to here
    uint64_t cost = 0;
    int before = -1;     // the step this one follows
    int nextHere = -1;   // the next step kept at its place
    size_t start = 0;    // where its syllable starts in the reading
    uint32_t ways = 0;   // the ways of its syllable's halants, two bits each
    uint8_t wayCount = 0;
    uint8_t taken = 0;   // the bytes of its syllable; none for a reph taken out
    bool leads = false;  // its syllable is led by a reph put behind an explicit halant
    bool invLed = false;   // its syllable is led by INV put before the sign it starts with
    bool invNext = false;  // the syllable after it is
    Reph reph = kInPlace;
  };

  Step& StepAt(int k) { return steps_[static_cast<size_t>(k)]; }

  // The text a syllable at `place` is drawn from: the reading there, with the
  // ways chosen for the first halants of its cluster (the others plain),
  // behind the reph or the INV that leads it. from[k]: the place in the
  // reading of the text's byte k (-1 for a byte put in), and from[size] the
  // place after it; halantAt[i]: where the cluster's i-th halant lies in the
  // text.
  struct Window {
    std::string text;
    std::vector<int> from;
    std::vector<size_t> halantAt;
    size_t taken = 0;  // the bytes the drawing's unit takes
    std::string codes;
  };

  void Compose(size_t place, bool rephLeads, bool invLeads, const std::vector<size_t>& halants,
               const std::vector<Way>& ways, Window* w) const {
    w->text.clear();
    w->from.clear();
    w->halantAt.clear();
    if (rephLeads) {
      w->text += {static_cast<char>(kRa), static_cast<char>(kHalant)};
      w->from.insert(w->from.end(), {-1, -1});
    }
    if (invLeads) {
      w->text += static_cast<char>(kInv);
      w->from.push_back(-1);
    }
    const size_t end = std::min(read_.size(), place + kWindow);
    size_t next = 0;  // the next of the cluster's halants
    for (size_t r = place; r < end; ++r) {
      const bool halant = next < halants.size() && halants[next] == r;
      if (halant) w->halantAt.push_back(w->text.size());
      w->text += read_[r];
      w->from.push_back(static_cast<int>(r));
      if (halant) {
        if (next < ways.size() && ways[next] != kPlain) {
          w->text += kSecond[ways[next]];
          w->from.push_back(-1);
        }
        ++next;
      }
    }
    w->from.push_back(static_cast<int>(end));
  }

  void Draw(size_t place, bool rephLeads, bool invLeads, const std::vector<size_t>& halants,
            const std::vector<Way>& ways, Window* w) {
    Compose(place, rephLeads, invLeads, halants, ways, w);
    const bool wordStart = place == 0 || IsBlank(read_[place - 1]);
    w->taken = std::min(drawing_.Front(w->text.c_str(), wordStart, &w->codes), w->text.size());
  }

  // The halants before a consonant in the cluster at `place`, within the
  // window: the ones whose way changes the syllable drawn there. And a
  // halant before another one that ends the cluster: whether the second is
  // its own (an explicit halant) or one the font drew alone on its
  // placeholder, which the reading puts right behind it, its way tells.
  // Behind an INV put in, the cluster starts with the INV.
  std::vector<size_t> ClusterHalants(size_t place, bool invLeads) const {
    std::vector<size_t> out;
    const size_t end = std::min(read_.size(), place + kWindow);
    auto at = [&](size_t i) { return static_cast<unsigned char>(read_[i]); };
    for (size_t p = place; p < end && (IsConsonant(at(p)) || (invLeads && p == place));) {
      if (!(invLeads && p == place)) ++p;
      if (p < end && at(p) == kNukta) ++p;
      if (p + 1 >= end || at(p) != kHalant) break;
      if (at(p + 1) == kHalant) {
        out.push_back(p);
        break;
      }
      if (!IsConsonant(at(p + 1))) break;
      out.push_back(p++);
    }
    return out;
  }

  // Kept at the end of the place's steps.
  void Keep(size_t place, const Step& step) {
    const int k = static_cast<int>(steps_.size());
    steps_.push_back(step);
    if (lastAt_[place] < 0)
      firstAt_[place] = k;
    else
      StepAt(lastAt_[place]).nextHere = k;
    lastAt_[place] = k;
  }

  void Offer(size_t place, Step step) {
    size_t count = 0;
    int dearest = -1;
    for (int k = firstAt_[place]; k >= 0; k = StepAt(k).nextHere, ++count) {
      Step& s = StepAt(k);
      if (s.drawn == step.drawn && s.reph == step.reph && s.invNext == step.invNext) {
        if (step.cost < s.cost) step.nextHere = s.nextHere, s = step;
        return;
      }
      if (dearest < 0 || s.cost > StepAt(dearest).cost) dearest = k;
    }
    if (count < kMostAtAPlace) return Keep(place, step);
    // The dearest way gives its room to a cheaper one. Nothing follows a
    // step at a later place yet: it may be replaced.
    Step& s = StepAt(dearest);
    if (step.cost < s.cost) step.nextHere = s.nextHere, s = step;
  }

  void Expand(size_t place, int index) {
    const Step step = StepAt(index);
    auto at = [&](size_t i) { return static_cast<unsigned char>(read_[i]); };
    // A reph at the front of its cluster may belong behind an explicit
    // halant of it.
    if (step.reph == kInPlace && !step.invNext && place + 2 < read_.size() && at(place) == kRa && at(place + 1) == kHalant &&
        IsConsonant(at(place + 2)) && (place == 0 || at(place - 1) != kHalant)) {
      Step out{step.drawn, step.cost + kRephMoved, index};
      out.start = place;
      out.reph = kTakenOut;
      Offer(place + 2, out);
    }
    ExpandAs(place, index, step);
    // A sign where a syllable starts may be the font's placeholder with the
    // sign: INV put in front of it.
    if (step.reph == kInPlace && !step.invNext && IsSign(at(place)) && PlaceholderNext(step)) {
      Step led = step;
      led.invNext = true;
      led.cost += kChanged + kOnInvPut;
      ExpandAs(place, index, led);
    }
  }

  // The syllables at `place` after `step`, with every way of their halants.
  void ExpandAs(size_t place, int index, const Step& step) {
    halants_ = ClusterHalants(place, step.invNext);
    ways_.clear();
    Draw(place, step.reph == kLeads, step.invNext, halants_, ways_, &slots_[0]);
    Ways(place, index, step, &slots_[0]);
  }

  // The syllables at `place` with the ways of the cluster's halants from
  // ways_.size() on, the first ones given by ways_; `drawn` is the syllable
  // with those and the rest plain. A halant's way is tried only where it
  // changes the syllable drawn: where the syllable with it plain, or with it
  // explicit, takes it in.
  void Ways(size_t place, int index, const Step& step, const Window* drawn) {
    const size_t d = ways_.size();
    const bool leads = step.reph == kLeads, invLeads = step.invNext;
    // This depth's windows: the syllable with the halant explicit, and with
    // another way.
    Window& asExplicit = slots_[1 + 2 * d];
    Window& other = slots_[2 + 2 * d];
    bool explicitDrawn = false;
    bool reaches = d < halants_.size() && drawn->taken > drawn->halantAt[d];
    if (d < halants_.size() && d < kMostWays && !reaches) {
      ways_.push_back(kExplicit);
      Draw(place, leads, invLeads, halants_, ways_, &asExplicit);
      ways_.pop_back();
      explicitDrawn = true;
      reaches = asExplicit.taken > asExplicit.halantAt[d];
    }
    if (!reaches || d >= kMostWays) {
      Syllable(place, index, step, *drawn);
      return;
    }
    for (const Way way : {kPlain, kExplicit, kSoft}) {
      ways_.push_back(way);
      // A plain halant draws the text already drawn; an explicit one may
      // have been drawn to see whether it is taken in.
      const Window* w = drawn;
      if (way == kExplicit && explicitDrawn) {
        w = &asExplicit;
      } else if (way != kPlain) {
        Draw(place, leads, invLeads, halants_, ways_, &other);
        w = &other;
      }
      Ways(place, index, step, w);
      ways_.pop_back();
    }
  }

  // The syllable drawn with ways_ as one step, where its codes are the
  // next ones.
  void Syllable(size_t place, int index, const Step& step, const Window& w) {
    if (!Next(w.codes, step)) return OnInv(place, index, step, w);
    Accept(place, index, step, w, w.taken, false);
  }

  // Whether the font's placeholder (INV's drawing) is among the codes the
  // next syllable or two after the step draw: only there may INV stand.
  bool PlaceholderNext(const Step& step) const {
    if (placeholder_.empty()) return false;
    const size_t at = codes_.find(placeholder_, step.drawn);
    return at != std::string_view::npos && at < step.drawn + 2 * SYLLABLE_DISPLAY_CODE_MAX;
  }

  // Whether codes are the next ones after the step.
  bool Next(const std::string& codes, const Step& step) const {
    return step.drawn + codes.size() <= codes_.size() && codes_.compare(step.drawn, codes.size(), codes) == 0;
  }

  // The syllable that does not draw as the codes, with INV put before a sign
  // of it that the reading joined to the letters before: where the syllable
  // up to the INV draws as the next codes, the syllable after it is led by
  // the INV.
  void OnInv(size_t place, int index, const Step& step, const Window& w) {
    if (step.reph != kInPlace || step.invNext || !PlaceholderNext(step)) return;
    const bool wordStart = place == 0 || IsBlank(read_[place - 1]);
    for (size_t k = 1; k < w.taken; ++k) {
      if (w.from[k] < 0 || !IsSign(static_cast<unsigned char>(w.text[k]))) continue;
      split_.text.assign(w.text, 0, k);
      split_.text += static_cast<char>(kInv);
      split_.text.append(w.text, k);
      if (drawing_.Front(split_.text.c_str(), wordStart, &split_.codes) != k || !Next(split_.codes, step)) continue;
      split_.from = w.from;
      split_.halantAt = w.halantAt;
      Accept(place, index, step, split_, k, true);
    }
  }

  // The syllable drawn as the next codes, taking `taken` bytes of its
  // window; invNext: INV put in after them leads the next one.
  void Accept(size_t place, int index, const Step& step, const Window& w, size_t taken, bool invNext) {
    const int next = w.from[taken];
    if (next < 0 || static_cast<size_t>(next) <= place) return;  // it ends inside bytes put in
    Step after{step.drawn + w.codes.size(), step.cost, index};
    after.start = place;
    after.taken = static_cast<uint8_t>(taken);
    after.leads = step.reph == kLeads;
    after.invLed = step.invNext;
    after.invNext = invNext;
    if (invNext) after.cost += kChanged + kOnInvPut;
    static constexpr uint64_t kWayCost[] = {0, kChanged, kChanged + kSoftened};
    for (size_t i = 0; i < ways_.size(); ++i) {
      after.cost += kWayCost[ways_[i]];
      after.ways |= static_cast<uint32_t>(ways_[i]) << (2 * i);
    }
    after.wayCount = static_cast<uint8_t>(ways_.size());
    const bool endsExplicit =
        !ways_.empty() && ways_.back() == kExplicit && taken == w.halantAt[ways_.size() - 1] + 2;
    const auto nextPlace = static_cast<size_t>(next);
    if (step.reph != kTakenOut) return Offer(nextPlace, after);
    // A reph taken out goes behind an explicit halant of its cluster, the
    // syllable after it then led by the reph; or further along the cluster.
    if (!endsExplicit || nextPlace >= read_.size() || !IsConsonant(static_cast<unsigned char>(read_[nextPlace])))
      return;
    after.reph = kTakenOut;
    Offer(nextPlace, after);
    after.reph = kLeads;
    Offer(nextPlace, after);
  }

  SyllableDrawing& drawing_;
  std::string_view codes_, read_;
  std::vector<Step> steps_;
  std::vector<int> firstAt_, lastAt_;  // the steps kept at each place of the reading, first and last
  // The syllable being tried: its cluster's halants, the ways chosen so far,
  // and the windows of each depth (kept for their room).
  std::vector<size_t> halants_;
  std::vector<Way> ways_;
  std::array<Window, 3 + 2 * kMostWays> slots_;
  Window split_;  // a syllable with INV put in
  std::string placeholder_;  // INV's drawing
};

// A stretch's reading, walked where it does not draw as its codes, onto
// *out, and its drawing onto *redrawn.
void ReadStretch(SyllableDrawing& drawing, std::string_view codes, std::string_view read, std::string_view drawn,
                 std::string* out, std::string* redrawn) {
  std::string walked;
  if (drawn == codes || !SyllableWalk(drawing, codes, read).Run(&walked)) {
    *out += read;
    *redrawn += drawn;
    return;
  }
  *out += walked;
  *redrawn += drawing.Whole(walked);
}

// The end of the stretch of text from `at` on: its next blank, or its end.
size_t StretchEnd(std::string_view text, size_t at) {
  while (at < text.size() && !IsBlank(text[at])) ++at;
  return at;
}

}  // namespace

std::string ReadHalantsAsDrawn(SyllableDrawing& drawing, std::string_view codes, std::string_view read,
                               std::string_view drawn, std::string* redrawn) {
  redrawn->clear();
  std::string out;
  if (drawn == codes) {
    *redrawn = drawn;
    return std::string(read);
  }
  // The drawing draws a blank as itself, starting afresh after it, and the
  // reading keeps it: while all three hold the same blanks, the stretches
  // between them that draw otherwise than their codes are walked, each
  // alone; texts whose blanks differ are walked whole.
  out.reserve(read.size() + 16);
  redrawn->reserve(codes.size());
  for (size_t c = 0, r = 0, d = 0;;) {
    const size_t ce = StretchEnd(codes, c), re = StretchEnd(read, r), de = StretchEnd(drawn, d);
    const bool last = re == read.size();
    const bool sameBlank =
        last ? ce == codes.size() && de == drawn.size()
             : ce < codes.size() && de < drawn.size() && codes[ce] == read[re] && drawn[de] == read[re];
    if (!sameBlank) {
      out.clear();
      redrawn->clear();
      ReadStretch(drawing, codes, read, drawn, &out, redrawn);
      return out;
    }
    ReadStretch(drawing, codes.substr(c, ce - c), read.substr(r, re - r), drawn.substr(d, de - d), &out, redrawn);
    if (last) return out;
    out += read[re];
    *redrawn += read[re];
    c = ce + 1;
    r = re + 1;
    d = de + 1;
  }
}

}  // namespace qex
