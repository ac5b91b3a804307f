// Where the finger images and their markers stand inside the hand picture box
// (picHand of the typing screen, PicHand of the key-practice screen), in
// twips. The finger pictures of Gra\Na are drawn for these places: nine
// fingers side by side, the left hand's four, then the right thumb and the
// right hand's four, each with its marker under the fingertip row.
#pragma once

namespace vorpel {

struct FingerPlace {
  const char* image;    // the finger image; its marker is this name followed by 1
  const char* picture;  // the finger code of its pictures: Gra\Na\<code>.gif, idle <code>a.gif
  int left, top, width, height;
  int markerLeft, markerTop;
};

// Markers are 195 x 195 twips, a small picture Gra\Na\Marker.gif.
inline constexpr int kMarkerSize = 195;

inline constexpr FingerPlace kFingerPlaces[] = {
    {"imgLLittle", "l01", 2670, 75, 420, 930, 2782, 1020},
    {"imgLRing", "l02", 3120, 75, 420, 930, 3232, 1020},
    {"imgLMiddle", "l03", 3570, 75, 420, 930, 3682, 1020},
    {"imgLIndex", "l04", 4020, 75, 420, 930, 4132, 1020},
    {"imgRThumb", "r05", 4560, 75, 540, 930, 4732, 1020},
    {"imgRIndex", "r04", 5160, 75, 420, 930, 5272, 1020},
    {"imgRMiddle", "r03", 5610, 75, 420, 930, 5722, 1020},
    {"imgRRing", "r02", 6060, 75, 420, 930, 6172, 1020},
    {"imgRLittle", "r01", 6510, 75, 420, 930, 6622, 1020},
};

}  // namespace vorpel
