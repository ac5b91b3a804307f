// The settings of the dynamic-font export, read from "fltweave.ini" beside the
// library, section [DynamicFonts]:
//   FontLibrary=https://...            the server that holds the fonts under "/pfr/"
//   PlayerScript=https://...           the font player script pages load
//   PlayerScriptIntegrity=sha384-...   its subresource-integrity hash
//   Fonts=DV-Name.pfr,DV1-Name.pfr,... the downloadable fonts the server has
// Only HTTPS addresses are taken, and the script only with its integrity hash;
// with no file, pages link no fonts and load no script.
#pragma once

#include <string>
#include <vector>

struct DynamicFontSettings {
  std::string fontLibrary;
  std::string playerScript;
  std::string playerIntegrity;
  std::vector<std::string> fonts;
  // A face has a downloadable equivalent when its name and ".pfr" is a font of
  // the list.
  bool Supports(const std::string& face) const;
};

DynamicFontSettings ReadDynamicFontSettings();
