// CPtrArrayEx: growable array of untyped pointers that never owns what its slots
// point to. CSTLStringArray: a vector of strings, copied deeply.
#pragma once

#include <string>
#include <vector>

class CPtrArrayEx {
 public:
  CPtrArrayEx() = default;
  ~CPtrArrayEx();
  CPtrArrayEx(const CPtrArrayEx&) = delete;  // duplicated only through Copy or Append
  CPtrArrayEx& operator=(const CPtrArrayEx&) = delete;

  void SetSize(int newSize, int growBy = -1);
  void RemoveAll() { SetSize(0); }
  int GetSize() const { return size_; }
  int GetUpperBound() const { return size_ - 1; }
  int GetCapacity() const { return capacity_; }

  void* GetAt(int i) const { return data_[i]; }
  void* operator[](int i) const { return data_[i]; }
  void SetAt(int i, void* p) { data_[i] = p; }
  void*& ElementAt(int i) { return data_[i]; }
  void*& operator[](int i) { return data_[i]; }
  void** GetData() { return data_; }
  const void* const* GetData() const { return data_; }

  void SetAtGrow(int i, void* p);
  int Add(void* p);
  void InsertAt(int i, void* p, int count = 1);
  void InsertAt(int i, const CPtrArrayEx& other);
  void RemoveAt(int i, int count = 1);
  int Append(const CPtrArrayEx& other);
  void Copy(const CPtrArrayEx& other);
  void FreeExtra();

 private:
  void AssertValid() const {}

  void** data_ = nullptr;
  int size_ = 0;
  int capacity_ = 0;
  int growBy_ = 0;
};

class CSTLStringArray {
 public:
  std::vector<std::string> strings;
};
