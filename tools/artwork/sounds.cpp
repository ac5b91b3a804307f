#include "sounds.h"

#include <algorithm>
#include <cmath>

namespace artwork {
namespace {

std::vector<double> Silence(double seconds) { return std::vector<double>(static_cast<size_t>(seconds * kSampleRate)); }

double Time(size_t i) { return static_cast<double>(i) / kSampleRate; }

// A tone of decaying partials: (frequency ratio, amplitude, decay time).
struct Partial {
  double ratio, amplitude, decay;
};

void AddTone(std::vector<double>* out, double start, double length, double frequency, const std::vector<Partial>& partials,
             double attack = 0.004) {
  const size_t first = static_cast<size_t>(start * kSampleRate);
  const size_t n = static_cast<size_t>(length * kSampleRate);
  if (out->size() < first + n) out->resize(first + n);
  for (size_t i = 0; i < n; ++i) {
    const double t = Time(i);
    double v = 0;
    for (const Partial& p : partials) v += p.amplitude * std::exp(-t / p.decay) * std::sin(2 * M_PI * frequency * p.ratio * t);
    v *= std::min(1.0, t / attack);
    (*out)[first + i] += v;
  }
}

// The ends taper to silence and the loudest sample stands at `peak`.
std::vector<double> Finish(std::vector<double> s, double peak) {
  const size_t fade = std::min(s.size() / 4, static_cast<size_t>(0.006 * kSampleRate));
  for (size_t i = 0; i < fade; ++i) {
    const double g = static_cast<double>(i) / fade;
    s[s.size() - 1 - i] *= g;
  }
  double loudest = 0;
  for (double v : s) loudest = std::max(loudest, std::abs(v));
  if (loudest > 0)
    for (double& v : s) v *= peak / loudest;
  return s;
}

void PutWave16(std::string* out, unsigned v) {
  *out += static_cast<char>(v & 0xFF);
  *out += static_cast<char>((v >> 8) & 0xFF);
}

void PutWave32(std::string* out, uint32_t v) {
  PutWave16(out, v & 0xFFFF);
  PutWave16(out, v >> 16);
}

}  // namespace

std::string EncodeWav(const std::vector<double>& samples) {
  std::string wav = "RIFF";
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  PutWave32(&wav, 36 + data);
  wav += "WAVEfmt ";
  PutWave32(&wav, 16);
  PutWave16(&wav, 1);  // PCM
  PutWave16(&wav, 1);  // mono
  PutWave32(&wav, kSampleRate);
  PutWave32(&wav, kSampleRate * 2);
  PutWave16(&wav, 2);
  PutWave16(&wav, 16);
  wav += "data";
  PutWave32(&wav, data);
  for (double v : samples) {
    const auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    PutWave16(&wav, static_cast<uint16_t>(s));
  }
  return wav;
}

std::vector<double> KeyClick() {
  // A short, dull tick: a filtered burst of noise over a low knock, 40 ms.
  std::vector<double> s = Silence(0.04);
  unsigned seed = 2463534242u;
  double low = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
    const double noise = (seed / 4294967295.0) * 2 - 1;
    low += 0.35 * (noise - low);
    const double t = Time(i);
    s[i] = low * std::exp(-t / 0.0035) + 0.6 * std::exp(-t / 0.008) * std::sin(2 * M_PI * 180 * t);
  }
  return Finish(s, 0.45);
}

std::vector<double> ReturnBell() {
  // The typewriter's bell at the end of a line: a small bell, 350 ms.
  std::vector<double> s = Silence(0.35);
  AddTone(&s, 0, 0.35, 1318.5, {{1, 1, 0.16}, {2.76, 0.35, 0.07}, {5.4, 0.12, 0.03}}, 0.002);
  return Finish(s, 0.42);
}

void WriteSounds(Output& out) {
  out.Bytes("Start.wav", EncodeWav(KeyClick()));
  out.Bytes("Return.wav", EncodeWav(ReturnBell()));
  const std::vector<Partial> soft = {{1, 1, 0.09}, {2, 0.25, 0.05}};
  // A right answer: two rising notes.
  std::vector<double> correct = Silence(0.18);
  AddTone(&correct, 0, 0.07, 1318.5, soft);
  AddTone(&correct, 0.06, 0.12, 1760, soft);
  out.Bytes("Correct.wav", EncodeWav(Finish(correct, 0.4)));
  // A miss: two falling low notes.
  std::vector<double> error = Silence(0.2);
  AddTone(&error, 0, 0.1, 330, {{1, 1, 0.08}, {3, 0.15, 0.04}});
  AddTone(&error, 0.09, 0.11, 262, {{1, 1, 0.08}, {3, 0.15, 0.04}});
  out.Bytes("Error.wav", EncodeWav(Finish(error, 0.4)));
  // The end of a game: a rising chord, the last note held.
  std::vector<double> tada = Silence(0.8);
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  for (int i = 0; i < 4; ++i)
    AddTone(&tada, i * 0.1, i == 3 ? 0.5 : 0.25, notes[i], {{1, 0.8, i == 3 ? 0.25 : 0.12}, {2, 0.2, 0.08}});
  out.Bytes("Tada.wav", EncodeWav(Finish(tada, 0.45)));
}

}  // namespace artwork
