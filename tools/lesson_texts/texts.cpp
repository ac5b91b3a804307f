#include "texts.h"

namespace lessontexts {

bool WriteTexts(Engine&, const std::string&, const std::string&, const std::string&, const std::string&,
                std::string*) {
  return true;
}

}  // namespace lessontexts
