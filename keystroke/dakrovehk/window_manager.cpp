#include "window_manager.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "common/log_message.h"
#include "platform/keyboard.h"
#include "platform/stdctl.h"

namespace {

const char* const kWindowManagerSource = "WindowManager";

// Class names are read up to 127 characters.
std::string ClassNameOf(HWND window) {
  char name[128] = {};
  if (!window || GetClassNameA(window, name, sizeof name) <= 0) return std::string();
  return name;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// ASCII case is ignored in every comparison of class names.
bool Equals(const std::string& name, const char* other) { return Lower(name) == Lower(other); }
bool Contains(const std::string& name, const char* part) { return Lower(name).find(Lower(part)) != std::string::npos; }

unsigned long HandleNumber(HWND window) { return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window)); }

constexpr WPARAM kBackspace = 8;
constexpr LPARAM kBackspaceFlags = 0x000E0001;  // scan code 0x0E, repeat count 1

}  // namespace

HWND CWindowManager::GetFocusWindow() {
  LOG_TRACE(logger_, kWindowManagerSource, __LINE__, "Entering CWindowManager::GetFocusWindow");
  focusWindow_ = GetFocus();
  LOG_TRACE(logger_, kWindowManagerSource, __LINE__, "\tCWindowManager::GetFocusWindow - Handle of focus window=%lx",
            HandleNumber(focusWindow_));
  if (focusWindow_) {
    className_ = ClassNameOf(focusWindow_);
    LOG_TRACE(logger_, kWindowManagerSource, __LINE__, "\tCWindowManager::GetFocusWindow - Window class name=%s",
              className_.c_str());
  }
  LOG_TRACE(logger_, kWindowManagerSource, __LINE__, "Leaving CWindowManager::GetFocusWindow");
  return focusWindow_;
}

int CWindowManager::IsEditableWindow() const {
  if (!focusWindow_) return 0;
  if (Equals(className_, "Button") || Equals(className_, "Afx:400000:b:10008:10:0")) return 0;
  if (Contains(className_, "List") || Contains(className_, "Toolbar") || Contains(className_, "Tree")) return 0;
  return 1;
}

CWindowManager::DeleteMessage CWindowManager::GetDeleteMessage(const std::string& className) {
  static const char* const kPostedKeyDown[] = {"paneClassDC", "frontpageeditordocumentview", "internet explorer_server",
                                               "afxframeorview40"};
  for (const char* name : kPostedKeyDown)
    if (Equals(className, name)) return {WM_KEYDOWN, false};
  if (Contains(className, "Excel")) return {WM_KEYDOWN, true};
  if (Equals(className, "FennoxReportWindow")) return {WM_KEYDOWN, false};
  if (Contains(className, "RICHEDIT") || Contains(className, "RICHTEXT")) return {WM_KEYDOWN, false};
  return {WM_CHAR, false};
}

void CWindowManager::DeliverText(const char* text, int count) {
  if (!text) text = "";
  if (IsD2KWindow()) {
    RewriteText(text, count);
  } else {
    DeleteChars(count);
    TypeText(text);
  }
}

void CWindowManager::DeleteChars(int count) {
  LOG_TRACE(logger_, kWindowManagerSource, __LINE__, "Entering CWindowManager::DeleteChars");
  DeleteMessage how = GetDeleteMessage(className_);
  for (int i = 0; i < count; ++i) {
    LOG_TRACE(logger_, kWindowManagerSource, __LINE__, "\tCWindowManager::DeleteChars - SendMessage=%d, nMsgid=%u", how.sent ? 1 : 0,
              how.message);
    if (how.sent)
      SendMessageA(focusWindow_, how.message, kBackspace, kBackspaceFlags);
    else
      PostMessageA(focusWindow_, how.message, kBackspace, kBackspaceFlags);
  }
  LOG_TRACE(logger_, kWindowManagerSource, __LINE__, "Leaving CWindowManager::DeleteChars");
}

// Each byte goes to the window's own queue as a character, with the scan code
// of the key that types it on the current layout (0 for a glyph code that no
// key types).
void CWindowManager::TypeText(const char* text) {
  for (const char* p = text; *p; ++p) {
    int vk = VkKeyScanA(*p) & 0xFF;
    UINT scan = MapVirtualKeyA(static_cast<UINT>(vk), MAPVK_VK_TO_VSC) & 0xFF;
    PostMessageA(focusWindow_, WM_CHAR, static_cast<unsigned char>(*p), static_cast<LPARAM>((scan << 16) + 1));
  }
}

int CWindowManager::IsD2KWindow() {
  LOG_TRACE(logger_, kWindowManagerSource, __LINE__, "Entering CWindowManager::IsD2KWindow");
  HWND parent = GetParent(focusWindow_);
  LOG_TRACE(logger_, kWindowManagerSource, __LINE__, "\tCWindowManager::IsD2KWindow - Handle of parent window =%lu",
            HandleNumber(parent));
  std::string parentClass = ClassNameOf(parent);
  LOG_TRACE(logger_, kWindowManagerSource, __LINE__, "\tCWindowManager::IsD2KWindow - Class of parent window =%s",
            parentClass.c_str());
  return Equals(parentClass, "ui21_drawn") || Equals(parentClass, "ui25drawn_w32") ? 1 : 0;
}

// The forms of this family take no typed backspaces: the window's whole text is
// made anew. In the middle of the text the count characters before the caret
// are replaced; at its end (or in an empty text) the last count characters.
// Deletion never reaches before the start of the text, and the caret ends right
// after the inserted codes.
void CWindowManager::RewriteText(const char* text, int count) {
  LRESULT length = SendMessageA(focusWindow_, WM_GETTEXTLENGTH, 0, 0);
  std::string current(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
  LRESULT got = SendMessageA(focusWindow_, WM_GETTEXT, current.size(), reinterpret_cast<LPARAM>(current.data()));
  current.resize(static_cast<size_t>(std::clamp<LRESULT>(got, 0, static_cast<LRESULT>(current.size()) - 1)));
  DWORD start = 0, end = 0;
  SendMessageA(focusWindow_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const size_t size = current.size();
  const size_t caret = std::min<size_t>(start, size);
  const size_t n = static_cast<size_t>(std::max(count, 0));
  const size_t upTo = !current.empty() && caret < size ? caret : size;
  const size_t from = upTo - std::min(n, upTo);
  current.replace(from, upTo - from, text);
  const WPARAM at = from + std::strlen(text);
  SendMessageA(focusWindow_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(current.c_str()));
  SendMessageA(focusWindow_, EM_SETSEL, at, static_cast<LPARAM>(at));
  SendMessageA(focusWindow_, EM_SCROLLCARET, 0, 0);
}
