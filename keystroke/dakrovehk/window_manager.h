// Delivery of converted text to the focus window, made for each key press: the
// window's class says whether it is converted at all, how backspaces reach it,
// and whether its whole text is rewritten instead.
#pragma once

#include <string>

#include "platform/wnd.h"

class ILogMessage;

class CWindowManager {
 public:
  explicit CWindowManager(ILogMessage* logger) : logger_(logger) {}

  HWND GetFocusWindow();
  int IsEditableWindow() const;
  // Replaces count characters before the caret with text.
  void DeliverText(const char* text, int count);

 private:
  struct DeleteMessage {
    UINT message;
    bool sent;  // sent, waiting for the window; else posted
  };
  // How backspaces reach a window of this class.
  static DeleteMessage GetDeleteMessage(const std::string& className);
  void DeleteChars(int count);
  void TypeText(const char* text);
  int IsD2KWindow();
  void RewriteText(const char* text, int count);

  HWND focusWindow_ = nullptr;
  std::string className_;
  ILogMessage* logger_;
};
