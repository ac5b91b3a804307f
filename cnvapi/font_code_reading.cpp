// Reading a display font's code back as the halants its shapes draw: the
// reading's syllables drawn beside the codes, one after the other.
#include "font_code_reading.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/devanagari_syllable.h"
#include "engine/syllable_codec.h"

namespace qex {
namespace {

constexpr unsigned char kHalant = 0xE8, kNukta = 0xE9, kRa = 0xCF;

bool IsConsonant(unsigned char b) { return b >= 0xB3 && b <= 0xD9; }
bool IsBlank(char c) { return devanagari::IsBlank(static_cast<unsigned char>(c)); }

// A halant's ways, and the byte each puts after it (plain: none).
enum Way : uint8_t { kPlain, kExplicit, kSoft };
constexpr char kSecond[] = {0, '\xE8', '\xE9'};

// Where a reph stands while a syllable is drawn: in place, taken out of the
// front of its cluster to go behind an explicit halant of it, or put there
// and leading the syllable after that halant.
enum Reph : uint8_t { kInPlace, kTakenOut, kLeads };

// What a way of reading costs, compared whole: a reph moved more than any
// number of halants changed, a halant changed more than any number of them
// soft rather than explicit (where the two draw alike, the visible halant is
// read).
constexpr uint64_t kRephMoved = uint64_t{1} << 42, kChanged = uint64_t{1} << 21, kSoftened = 1;

// The ways of drawing a stretch up to one place that are kept, the cheapest:
// a place is reached by one or two, and the bound keeps the work linear
// whatever the text.
constexpr size_t kMostAtAPlace = 8;

// The bytes of the reading one syllable's drawing is given: more than the
// drawing reads of a syllable.
constexpr size_t kWindow = SYLLABLE_SOURCE_MAX;

// One stretch's reading drawn syllable by syllable beside its codes. Each
// step is a syllable drawn as the codes stand, the ways of drawing the
// stretch up to a place kept by the codes they have drawn and where their
// reph stands.
class SyllableWalk {
 public:
  SyllableWalk(SyllableDrawing& drawing, std::string_view codes, std::string_view read)
      : drawing_(drawing), codes_(codes), read_(read) {}

  // The reading that draws as the codes, or false.
  bool Run(std::string* out) {
    const size_t n = read_.size();
    at_.assign(n + 1, {});
    steps_.assign(1, Step{});
    at_[0].push_back(0);
    for (size_t place = 0; place < n; ++place) {
      // Steps go only forward: what is offered lands at a later place.
      for (size_t k = 0; k < at_[place].size(); ++k) Expand(place, at_[place][k]);
      at_[place].clear();
      at_[place].shrink_to_fit();
    }
    const Step* best = nullptr;
    for (int k : at_[n]) {
      const Step& s = StepAt(k);
      if (s.drawn == codes_.size() && s.reph == kInPlace && (!best || s.cost < best->cost)) best = &s;
    }
    if (!best) return false;
    std::vector<const std::string*> made;
    for (const Step* s = best; s; s = s->before < 0 ? nullptr : &StepAt(s->before)) made.push_back(&s->made);
    out->clear();
    for (auto it = made.rbegin(); it != made.rend(); ++it) *out += **it;
    return true;
  }

 private:
  struct Step {
    size_t drawn = 0;   // the codes drawn up to here
    uint64_t cost = 0;
    Reph reph = kInPlace;
    int before = -1;    // the step this one follows
    std::string made;   // the ISCII this step adds
  };

  Step& StepAt(int k) { return steps_[static_cast<size_t>(k)]; }

  // The text a syllable at `place` is drawn from: the reading there, with the
  // ways chosen for the first halants of its cluster (the others plain),
  // behind the reph that leads it. from[k]: the place in the reading of the
  // text's byte k (-1 for a byte put in), and from[size] the place after it;
  // halantAt[i]: where the cluster's i-th halant lies in the text.
  struct Window {
    std::string text;
    std::vector<int> from;
    std::vector<size_t> halantAt;
    size_t taken = 0;  // the bytes the drawing's unit takes
    std::string codes;
  };

  void Draw(size_t place, bool rephLeads, const std::vector<size_t>& halants, const std::vector<Way>& ways,
            Window* w) {
    w->text.clear();
    w->from.clear();
    w->halantAt.clear();
    if (rephLeads) {
      w->text += {static_cast<char>(kRa), static_cast<char>(kHalant)};
      w->from.insert(w->from.end(), {-1, -1});
    }
    const size_t end = std::min(read_.size(), place + kWindow);
    size_t next = 0;  // the next of the cluster's halants
    for (size_t r = place; r < end; ++r) {
      if (next < halants.size() && halants[next] == r) w->halantAt.push_back(w->text.size());
      w->text += read_[r];
      w->from.push_back(static_cast<int>(r));
      if (next < halants.size() && halants[next] == r) {
        if (next < ways.size() && ways[next] != kPlain) {
          w->text += kSecond[ways[next]];
          w->from.push_back(-1);
        }
        ++next;
      }
    }
    w->from.push_back(static_cast<int>(end));
    const bool wordStart = place == 0 || IsBlank(read_[place - 1]);
    w->taken = std::min(drawing_.Front(w->text.c_str(), wordStart, &w->codes), w->text.size());
  }

  // The halants before a consonant in the cluster at `place`, within the
  // window: the ones whose way changes the syllable drawn there.
  std::vector<size_t> ClusterHalants(size_t place) const {
    std::vector<size_t> out;
    const size_t end = std::min(read_.size(), place + kWindow);
    auto at = [&](size_t i) { return static_cast<unsigned char>(read_[i]); };
    for (size_t p = place; p < end && IsConsonant(at(p));) {
      ++p;
      if (p < end && at(p) == kNukta) ++p;
      if (p + 1 >= end || at(p) != kHalant || !IsConsonant(at(p + 1))) break;
      out.push_back(p++);
    }
    return out;
  }

  void Offer(size_t place, Step step) {
    std::vector<int>& here = at_[place];
    for (int k : here) {
      Step& s = StepAt(k);
      if (s.drawn == step.drawn && s.reph == step.reph) {
        if (step.cost < s.cost) s = std::move(step);
        return;
      }
    }
    if (here.size() < kMostAtAPlace) {
      steps_.push_back(std::move(step));
      here.push_back(static_cast<int>(steps_.size() - 1));
      return;
    }
    // The dearest way gives its room to a cheaper one. Nothing follows a
    // step at a later place yet: it may be replaced.
    auto dearest = std::max_element(here.begin(), here.end(), [&](int a, int b) {
      return StepAt(a).cost < StepAt(b).cost;
    });
    if (step.cost < StepAt(*dearest).cost) StepAt(*dearest) = std::move(step);
  }

  void Expand(size_t place, int index) {
    const Step step = StepAt(index);
    auto at = [&](size_t i) { return static_cast<unsigned char>(read_[i]); };
    // A reph at the front of its cluster may belong behind an explicit
    // halant of it.
    if (step.reph == kInPlace && place + 2 < read_.size() && at(place) == kRa && at(place + 1) == kHalant &&
        IsConsonant(at(place + 2)) && (place == 0 || at(place - 1) != kHalant))
      Offer(place + 2, Step{step.drawn, step.cost + kRephMoved, kTakenOut, index, std::string()});
    const std::vector<size_t> halants = ClusterHalants(place);
    std::vector<Way> ways;
    Window drawn;
    Draw(place, step.reph == kLeads, halants, ways, &drawn);
    Ways(place, index, step, halants, &ways, &drawn);
  }

  // The syllables at `place` with the ways of the cluster's halants from
  // ways->size() on, the first ones given by `ways`; `drawn` is the syllable
  // with those and the rest plain. A halant's way is tried only where it
  // changes the syllable drawn: where the syllable with it plain, or with it
  // explicit, takes it in.
  void Ways(size_t place, int index, const Step& step, const std::vector<size_t>& halants, std::vector<Way>* ways,
            const Window* drawn) {
    const size_t d = ways->size();
    const bool leads = step.reph == kLeads;
    Window asExplicit;
    bool reaches = d < halants.size() && drawn->taken > drawn->halantAt[d];
    if (d < halants.size() && !reaches) {
      ways->push_back(kExplicit);
      Draw(place, leads, halants, *ways, &asExplicit);
      ways->pop_back();
      reaches = asExplicit.taken > asExplicit.halantAt[d];
    }
    if (!reaches) {
      Syllable(place, index, step, *ways, *drawn);
      return;
    }
    for (const Way way : {kPlain, kExplicit, kSoft}) {
      ways->push_back(way);
      // A plain halant draws the text already drawn; an explicit one may
      // have been drawn to see whether it is taken in.
      Window other;
      const Window* w = drawn;
      if (way == kExplicit && !asExplicit.text.empty()) {
        w = &asExplicit;
      } else if (way != kPlain) {
        Draw(place, leads, halants, *ways, &other);
        w = &other;
      }
      Ways(place, index, step, halants, ways, w);
      ways->pop_back();
    }
  }

  // The syllable drawn with `ways` as one step, where its codes are the
  // next ones.
  void Syllable(size_t place, int index, const Step& step, const std::vector<Way>& ways, const Window& w) {
    const size_t taken = w.taken;
    const int next = w.from[taken];
    if (next < 0 || static_cast<size_t>(next) <= place) return;  // it ends inside bytes put in
    if (step.drawn + w.codes.size() > codes_.size() || codes_.compare(step.drawn, w.codes.size(), w.codes) != 0)
      return;
    uint64_t cost = 0;
    for (const Way way : ways) cost += way == kPlain ? 0 : way == kExplicit ? kChanged : kChanged + kSoftened;
    const bool endsExplicit = !ways.empty() && ways.back() == kExplicit && taken == w.halantAt[ways.size() - 1] + 2;
    Step after{step.drawn + w.codes.size(), step.cost + cost, kInPlace, index, w.text.substr(0, taken)};
    const auto nextPlace = static_cast<size_t>(next);
    if (step.reph != kTakenOut) {
      Offer(nextPlace, std::move(after));
      return;
    }
    // A reph taken out goes behind an explicit halant of its cluster, the
    // syllable after it then led by the reph; or further along the cluster.
    if (!endsExplicit || nextPlace >= read_.size() || !IsConsonant(static_cast<unsigned char>(read_[nextPlace])))
      return;
    Step further = after;
    further.reph = kTakenOut;
    Offer(nextPlace, std::move(further));
    after.reph = kLeads;
    Offer(nextPlace, std::move(after));
  }

  SyllableDrawing& drawing_;
  std::string_view codes_, read_;
  std::vector<Step> steps_;
  std::vector<std::vector<int>> at_;  // the steps that end at each place of the reading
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
    const bool sameBlank = last ? ce == codes.size() && de == drawn.size()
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
