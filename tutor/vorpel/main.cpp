// Vorpel, the typing tutor. It runs in a desktop window; with --script it runs
// headless instead: its screens take their input from a script (see
// script_input.h) and it writes a trace of the screens shown.
#include <cstdio>
#include <cstring>
#include <string>

#include "frm_tutor.h"
#include "platform/forms/forms.h"
#include "platform/window.h"
#include "script_input.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "Run it on a desktop, or under a virtual display (xvfb-run -a vorpel), or headless from an input script:\n"
               "  vorpel --script FILE     (FILE \"-\" reads standard input)\n"
               "One command a line: type TEXT | key KEY [shift] [ctrl] [alt] | click FORM.CONTROL[(I)] |\n"
               "dblclick FORM.CONTROL[(I)] | item FORM.LISTBAR GROUP ITEM | wait MS | state | screenshot FILE\n");
  return 2;
}

// The tutor in its window until the program ends.
int RunInWindow() {
  namespace forms = platform::forms;
  std::string error;
  if (!platform::window::Open(&error)) {
    std::fprintf(stderr, "vorpel: %s\n", error.c_str());
    return Usage();
  }
  int status = 0;
  try {
    vorpel::TheTutor().Show();
    forms::App().Run();
  } catch (const forms::FormsError& e) {
    std::fprintf(stderr, "vorpel: run-time error %d: %s\n", e.Number(), e.what());
    status = 1;
  }
  platform::window::Close();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  namespace forms = platform::forms;
  if (argc == 1) return RunInWindow();
  if (argc != 3 || std::strcmp(argv[1], "--script") != 0) return Usage();
  std::FILE* in = std::strcmp(argv[2], "-") == 0 ? stdin : std::fopen(argv[2], "r");
  if (!in) {
    std::fprintf(stderr, "vorpel: cannot read the script %s\n", argv[2]);
    return 2;
  }
  vorpel::ScriptInput script(in);
  forms::App().SetInput(&script);
  int status = 0;
  try {
    vorpel::TheTutor().Show();
    forms::App().Run();
    std::printf("end\n");
  } catch (const vorpel::ScriptError& e) {
    std::fprintf(stderr, "vorpel: script line %d: %s\n", script.Line(), e.what());
    status = 3;
  } catch (const forms::InputExhausted&) {
    forms::Form* active = forms::App().ActiveForm();
    std::fprintf(stderr, "vorpel: the script ended while %s waits for input\n",
                 active ? active->Name().c_str() : "the program");
    status = 1;
  } catch (const forms::FormsError& e) {
    std::fprintf(stderr, "vorpel: run-time error %d: %s\n", e.Number(), e.what());
    status = 1;
  }
  if (in != stdin) std::fclose(in);
  std::fflush(stdout);
  return status;
}
