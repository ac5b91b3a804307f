// The finger pictures of Gra\Na: each of the nine fingers idle and lit, drawn
// for the places the screens give the finger images, and the marker that
// points at a lit finger.
#pragma once

#include <string>

#include "picture_files.h"
#include "style.h"

namespace artwork {

// code is a finger code: l01 (left little) to l04 (left index), r01 (right
// little) to r04 (right index), r05 (right thumb).
Image DrawFinger(const std::string& code, bool lit, int width, int height);
Image DrawMarker(int size);

// The finger pictures l01.gif … r05.gif, their idle twins l01a.gif … r05a.gif
// and Marker.gif.
void WriteHands(Output& out);

// The two hands as the screens lay them out, one finger lit (or none for "").
Image AssembledHands(const std::string& lit);

}  // namespace artwork
