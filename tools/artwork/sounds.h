// The tutor's sounds, synthesised: the key click Start.wav and the
// carriage-return bell Return.wav of the key guides, and the games' Correct,
// Error and Tada. They play synchronously, so they are short; they are soft,
// with no clicks at their ends and well below full scale.
#pragma once

#include <string>
#include <vector>

#include "style.h"

namespace artwork {

constexpr int kSampleRate = 22050;

// Mono samples from -1 to 1 as a 16-bit PCM WAV file.
std::string EncodeWav(const std::vector<double>& samples);

std::vector<double> KeyClick();
std::vector<double> ReturnBell();

// Start.wav, Return.wav, Correct.wav, Error.wav and Tada.wav in the program folder.
void WriteSounds(Output& out);

}  // namespace artwork
