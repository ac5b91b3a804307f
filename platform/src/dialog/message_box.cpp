#include <deque>
#include <mutex>

#include "platform/dialog.h"
#include "platform/errors.h"

namespace platform {
namespace {

struct Record {
  std::mutex lock;
  std::deque<int> answers;
  std::vector<ShownMessageBox> boxes;
  std::vector<UINT> beeps;
};
Record& State() {
  static auto* r = new Record;
  return *r;
}

}  // namespace

std::vector<int> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
  }
}

int MessageBoxDefault(UINT type) {
  std::vector<int> buttons = MessageBoxButtons(type);
  size_t index = (type & MB_DEFMASK) >> 8;
  return buttons[index < buttons.size() ? index : 0];
}

void QueueMessageBoxAnswer(int answer) {
  Record& r = State();
  std::lock_guard<std::mutex> g(r.lock);
  r.answers.push_back(answer);
}

std::vector<ShownMessageBox> MessageBoxesShown() {
  Record& r = State();
  std::lock_guard<std::mutex> g(r.lock);
  return r.boxes;
}

std::vector<UINT> BeepsSounded() {
  Record& r = State();
  std::lock_guard<std::mutex> g(r.lock);
  return r.beeps;
}

void ClearMessageBoxes() {
  Record& r = State();
  std::lock_guard<std::mutex> g(r.lock);
  r.answers.clear();
  r.boxes.clear();
  r.beeps.clear();
}

}  // namespace platform

using namespace platform;

extern "C" int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  ShownMessageBox box{owner, text ? text : "", caption ? caption : "Error", type, 0};
  Record& r = State();
  std::lock_guard<std::mutex> g(r.lock);
  if (!r.answers.empty()) {
    int answer = r.answers.front();
    r.answers.pop_front();
    for (int b : MessageBoxButtons(type))
      if (b == answer) box.answer = answer;
  } else {
    box.answer = MessageBoxDefault(type);
  }
  r.boxes.push_back(box);
  if (box.answer == 0) SetLastError(ERROR_INVALID_PARAMETER);
  return box.answer;
}

extern "C" BOOL MessageBeep(UINT type) {
  Record& r = State();
  std::lock_guard<std::mutex> g(r.lock);
  r.beeps.push_back(type);
  return TRUE;
}
