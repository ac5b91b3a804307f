// The painter's fonts, shared with the device contexts of the platform's
// windows so that both draw a face with the same font file and settings.
#pragma once

#include <cairo.h>

#include <string>

namespace platform::paint {

// The cairo face a face name is drawn with: fonts added with AddFontResourceA
// by their family names, the old Windows faces mapped to metric-compatible
// free ones. Cached for the process; the caller does not release it.
cairo_font_face_t* FaceFor(const std::string& face, bool bold, bool italic = false);

}  // namespace platform::paint
