// CTypewriterBuffer: the key sequence (language code) of the syllable a
// composing keyboard is building, and the text position where the script
// text composed from it begins.
#pragma once

#include "common/smart_string.h"
#include "platform/api.h"

class VORPEL_EXPORT CTypewriterBuffer {
 public:
  CTypewriterBuffer() = default;
  CTypewriterBuffer(const CTypewriterBuffer& other) = default;
  CTypewriterBuffer& operator=(const CTypewriterBuffer& other);
  ~CTypewriterBuffer() = default;

  BOOL IsEmpty() const { return text_.IsEmpty(); }
  void Empty();
  // Appends c once when count < 2, else count copies.
  void AddChar(char c, unsigned count);
  void InitStart(int start) { start_ = start; }
  void InitStart(int start, const CSmartString& text);
  // Copies the text into out when there is any; out is left alone otherwise.
  void GetTypewriterBuffer(CSmartString& out) const;

  int GetStart() const { return start_; }
  const CSmartString& GetText() const { return text_; }

 private:
  CSmartString text_;
  int start_ = 0;
};
