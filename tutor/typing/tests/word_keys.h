// The keys of a Hindi word as the lesson texts are made: the keyboards' key
// tables, the staged engine, and the keys of a word's script code on a layout
// (every key allowed, the fewest taken). The engine is done with before the
// typing screen loads its own.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "keyboards.h"
#include "suite_engine.h"

namespace vorpel {

class Keys {
 public:
  Keys() : engine_(std::string(VORPEL_STAGE_DIR) + "/suite") {
    const std::string tables = std::string(TUTOR_DATA) + "/../suite/qel/Hindi/";
    std::string error;
    ok_ = lessontexts::ReadInscript(tables + "inscript.kbd", &inscript_, &error) &&
          lessontexts::ReadTypewriter(tables + "typewriter.src", &typewriter_, &error) && engine_.Ready();
    for (const auto* runs : {&inscript_, &typewriter_})
      for (const lessontexts::KeyRun& r : *runs)
        for (char k : r.keys) rank_[k] = 0;
  }
  bool Ok() const { return ok_; }
  // The keys and the display text of an ISCII word, when its keys type it
  // as the engine writes it (the texts take no other word).
  bool Word(bool typewriter, const std::string& iscii, std::string* keys, std::string* text) {
    const std::string order = typewriter ? lessontexts::TypewriterOrder(iscii) : iscii;
    if (!lessontexts::KeysFor(order, typewriter ? typewriter_ : inscript_, rank_, typewriter, keys)) return false;
    *text = engine_.ToDisplay(iscii);
    return !text->empty() && engine_.Type(typewriter ? "Typewriter" : "Inscript", *keys) == *text;
  }

 private:
  suiteengine::Engine engine_;
  std::vector<lessontexts::KeyRun> inscript_, typewriter_;
  std::map<char, int> rank_;
  bool ok_ = false;
};

}  // namespace vorpel
