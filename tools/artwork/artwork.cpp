// Draws the tutor's pictures and writes them, with its sounds and help
// documents, into the program folder; writes a contact sheet of each keyboard.
// Usage: artwork <program folder> <sheet folder> <suite folder> <HINtarv0 font> <help sources>
#include <cairo.h>

#include <cstdio>
#include <string>

#include "hands.h"
#include "help_documents.h"
#include "key_sets.h"
#include "menu_pictures.h"
#include "screens.h"
#include "shell_pictures.h"
#include "sounds.h"
#include "style.h"
#include "text.h"

namespace artwork {
namespace {

// Paints the image onto a canvas of its own size and lets cairo encode that. Only a failed write
// sets *error, so the caller must go by the returned value.
bool WritePng(const Image& image, const std::string& path, std::string* error) {
  Canvas c(image.width, image.height);
  PaintImage(c.cr(), image, 0, 0);
  cairo_surface_t* s = cairo_get_target(c.cr());
  cairo_surface_flush(s);
  if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    *error = path + ": cannot write";
    return false;
  }
  return true;
}

// Returns the exit status: 0 when everything was written, 1 when the setup or a writer failed.
int Run(const std::string& program, const std::string& sheets, const std::string& suite, const std::string& font,
        const std::string& help) {
  std::string error;
  TextPainter text;
  suiteengine::Engine engine(suite);
  // One trial key on each layout: an empty answer for either stops the run here, before any
  // picture is drawn with legends from the engine.
  if (engine.Type("Inscript", "k").empty() || engine.Type("Typewriter", "d").empty())
    error = "the keystroke engine does not type the Hindi keyboards from " + suite;
  // The order keeps the first failure: the fonts are loaded only while error is still empty, so an
  // engine message is not overwritten.
  if (!error.empty() || !text.Load(&error) || !text.LoadDisplayFont(font, &error)) {
    std::fprintf(stderr, "artwork: %s\n", error.c_str());
    return 1;
  }
  // The legend functions hold engine by reference, so the sets must not outlive it.
  const KeyboardSet inscript{"inscript", "Gra/Ta", "t", false,
                             [&](const KeyCell& k) { return EngineLegend(engine, "Inscript", k); }};
  const KeyboardSet typewriter{"typewriter", "Gra/Ty", "w", false,
                               [&](const KeyCell& k) { return EngineLegend(engine, "Typewriter", k); }};
  const KeyboardSet english{"english", "Gra/En", "e", false, UsLegend};
  const KeyboardSet keypad{"keypad", "Gra/Nu", "n", true, KeypadLegend};

  Output out(program);
  WriteShellPictures(out, text, inscript, typewriter, english);
  WriteMenuPictures(out, text);
  WriteScreenPictures(out, text);
  for (const KeyboardSet* set : {&inscript, &typewriter, &english, &keypad}) {
    WriteKeyboard(out, text, *set);
    // Sheets go outside the program folder and past out, so a failed one is handed to out.Fail to
    // be caught by the check after the last writer. Once out has failed, no further sheet is
    // drawn.
    if (out.ok() && !WritePng(ContactSheet(text, *set), sheets + "/artwork-sheet-" + set->name + ".png", &error))
      out.Fail(error);
  }
  WriteHands(out);
  WriteSounds(out);
  WriteHelpDocuments(out, help);
  if (!out.ok()) {
    std::fprintf(stderr, "artwork: %s\n", out.error().c_str());
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace artwork

int main(int argc, char** argv) {
  // Five arguments and the program's own name. Wrong usage ends with 2, a failed run with 1.
  if (argc != 6) {
    std::fprintf(stderr, "usage: artwork <program folder> <sheet folder> <suite folder> <HINtarv0 font> <help sources>\n");
    return 2;
  }
  return artwork::Run(argv[1], argv[2], argv[3], argv[4], argv[5]);
}
