// What the manager keeps per loaded vendor library, script and language.
#pragma once

#include <algorithm>
#include <vector>

#include "common/ptr_array.h"
#include "common/smart_string.h"
#include "engine/vendor.h"
#include "platform/api.h"

// One loaded vendor library, named by key "V<index>" of "vok.ini".
struct VendorRecord {
  int index = 0;
  CSmartString path;
  HMODULE module = nullptr;
  CreateScriptProc CreateScript = nullptr;
  DestroyScriptProc DestroyScript = nullptr;
  CreateLanguageProc CreateLanguage = nullptr;
  DestroyLanguageProc DestroyLanguage = nullptr;
  CreateSpellCheckProc CreateSpellCheck = nullptr;    // optional
  DestroySpellCheckProc DestroySpellCheck = nullptr;  // optional
  SC2FCTextProc SC2FCText = nullptr;                  // optional
};

// One loaded script: the objects of every vendor that made it, in vendor order;
// the first is the script's default object. The element shares its objects
// with its copies; the manager hands them back to their vendors at stop.
class CScriptEle {
 public:
  CScriptEle() = default;
  CScriptEle(const CScriptEle& other) : id(other.id), name(other.name) { objects.Copy(other.objects); }
  CScriptEle& operator=(const CScriptEle& other) {
    if (this != &other) {
      objects.Copy(other.objects);
      id = other.id;
      name = other.name;
    }
    return *this;
  }
  virtual ~CScriptEle() = default;

  int GetObjectCount() const { return objects.GetSize(); }
  CScript* GetObject(int i) const { return static_cast<CScript*>(objects.GetAt(i)); }

  CPtrArrayEx objects;
  int id = 0;
  CSmartString name;
};

class CScriptEleEx : public CScriptEle {};

// One loaded language: the object of the vendor that made it.
class CLanguageEle {
 public:
  virtual ~CLanguageEle() = 0;

  CLanguage* language = nullptr;
  VendorRecord* vendor = nullptr;
};

inline CLanguageEle::~CLanguageEle() = default;

class CLanguageEleEx : public CLanguageEle {
 public:
  ~CLanguageEleEx() override = default;

  CSpellCheck* spellCheck = nullptr;  // null when the vendor has none for the language
};

// A growable array of elements held by value, in creation order. Room grows by
// the grow step (0: an eighth of the count, kept within 4..1024), and at least
// to what is needed.
template <class T>
class CEleArray {
 public:
  int GetSize() const { return static_cast<int>(items_.size()); }
  T& operator[](int i) { return items_[static_cast<size_t>(i)]; }
  const T& operator[](int i) const { return items_[static_cast<size_t>(i)]; }
  void Add(const T& element) {
    Grow(GetSize() + 1);
    items_.push_back(element);
  }
  void RemoveAll() {
    items_.clear();
    items_.shrink_to_fit();
  }

 private:
  void Grow(int needed) {
    int capacity = static_cast<int>(items_.capacity());
    if (needed <= capacity) return;
    int step = growBy_ ? growBy_ : std::clamp(GetSize() / 8, 4, 1024);
    items_.reserve(static_cast<size_t>(std::max(capacity + step, needed)));
  }

  std::vector<T> items_;
  int growBy_ = 0;
};
