// Vorpel, the typing tutor. It runs in a desktop window; with --script it runs
// headless instead: its screens take their input from a script (see
// script_input.h) and it writes a trace of the screens shown.
#include <cstdio>
#include <cstring>
#include <string>

#include "frm_tutor.h"
#include "platform/forms/forms.h"
#include "platform/program.h"
#include "platform/window.h"
#include "script_input.h"

namespace {

// Turns the command line into one of two runs of the same shape: put an input source into
// forms::App(), show the tutor, run its loop, and turn the outcome into an exit status. The window
// run wraps the source already in place; the script run supplies a reader of its own. Either
// source is a local that the application is handed by address, so it has to stay alive until Run
// returns.
int Usage() {
  std::fprintf(stderr,
               "Run it on a desktop, or under a virtual display (xvfb-run -a vorpel), or headless from an input script:\n"
               "  vorpel [--trace] [--trace-loop] [--screenshot FILE]\n"
               "      --trace            writes \"form NAME\" whenever another screen becomes active,\n"
               "                         \"tick FORM.TIMER ...\" whenever a screen's timer ticks\n"
               "      --trace-loop       writes \"wake\" whenever the wait for input ends, \"repaint\" on each drawing\n"
               "      --screenshot FILE  draws the screen into the PNG file FILE on each SIGUSR1\n"
               "                         (and writes \"settled\" on each SIGRTMIN+1), once the input before it is handled\n"
               "  vorpel --script FILE     (FILE \"-\" reads standard input)\n"
               "One command a line: type TEXT | key KEY [shift] [ctrl] [alt] | click FORM.CONTROL[(I)] |\n"
               "dblclick FORM.CONTROL[(I)] | item FORM.LISTBAR GROUP ITEM | wait MS | state | screenshot FILE\n");
  return 2;
}

// The tutor in its window until the program ends.
int RunInWindow(bool trace, const std::string& screenshot, bool traceLoop) {
  namespace forms = platform::forms;
  std::string error;
  if (!platform::window::Open(&error)) {
    std::fprintf(stderr, "vorpel: %s\n", error.c_str());
    return Usage();
  }
  // The window's close button does what the main window's Close button does.
  platform::window::SetCloseHandler([] { vorpel::TheTutor().cmdExit_Click(); });
  // The source in place is read here, before SetInput replaces it, because the session forwards
  // Peek, Pop and TakeTimePassed to it.
  vorpel::WindowSession session(forms::App().Input(), trace, screenshot, traceLoop);
  forms::App().SetInput(&session);
  int status = 0;
  try {
    vorpel::TheTutor().Show();
    forms::App().Run();
    // Written only when Run returns normally, so a trace without "end" stopped on an error.
    if (trace) std::printf("end\n");
  } catch (const forms::FormsError& e) {
    std::fprintf(stderr, "vorpel: run-time error %d: %s\n", e.Number(), e.what());
    status = 1;
  }
  std::fflush(stdout);
  platform::window::Close();
  return status;
}

// The tutor headless, its input from the script FILE.
int RunScript(const char* file) {
  namespace forms = platform::forms;
  // ScriptInput only borrows this stream; it is closed below, and only if it was opened here.
  std::FILE* in = std::strcmp(file, "-") == 0 ? stdin : std::fopen(file, "r");
  if (!in) {
    std::fprintf(stderr, "vorpel: cannot read the script %s\n", file);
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
    // Parse throws while Run is asking for input, so Line() is still the line just read, with
    // blank and "#" lines counted. Status 3 sets a bad script apart from 1, a failed run, and 2,
    // an unreadable file.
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

}  // namespace

int main(int argc, char** argv) {
  return platform::RunProgram([&] {
    // Accepted only as the sole option: "--trace --script FILE" reaches the loop below, which
    // answers with the usage text.
    if (argc == 3 && std::strcmp(argv[1], "--script") == 0) return RunScript(argv[2]);
    bool trace = false, traceLoop = false;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
      // The file name is consumed by ++i, so "--screenshot a.png --trace" goes on at "--trace"; a
      // final "--screenshot" without a name gives the usage text.
      if (std::strcmp(argv[i], "--trace") == 0)
        trace = true;
      else if (std::strcmp(argv[i], "--trace-loop") == 0)
        traceLoop = true;
      else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
        screenshot = argv[++i];
      else
        return Usage();
    }
    return RunInWindow(trace, screenshot, traceLoop);
  });
}
