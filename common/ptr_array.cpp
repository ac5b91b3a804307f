/*
 * Keeps a growable array of untyped pointers in one heap block. Growth goes through SetSize, which
 * holds size_ at or below capacity_ and hands out new slots as null. Adding, inserting and
 * appending resize first and then write the slots. The array owns the block of slots but deletes
 * nothing that they point to.
 */
#include "common/ptr_array.h"

#include <algorithm>
#include <cstring>

CPtrArrayEx::~CPtrArrayEx() { delete[] data_; }

void CPtrArrayEx::SetSize(int newSize, int growBy) {
  // -1 keeps the current step; 0 selects the automatic one further down.
  if (growBy != -1) growBy_ = growBy;
  if (newSize <= 0) {
    delete[] data_;
    data_ = nullptr;
    size_ = capacity_ = 0;
    return;
  }
  if (!data_) {
    // A first allocation takes exactly what was asked for.
    data_ = new void*[static_cast<size_t>(newSize)]();
    size_ = capacity_ = newSize;
    return;
  }
  if (newSize <= capacity_) {
    // Slots left over from a larger size may still hold old pointers, so they are nulled before
    // they come back into use.
    if (newSize > size_)
      std::fill(data_ + size_, data_ + newSize, nullptr);
    size_ = newSize;
    return;
  }
  // An eighth of the size, held between 4 and 1024: a full array of 100 grows by 12, so one Add
  // takes the capacity to 112.
  int step = growBy_ != 0 ? growBy_ : std::clamp(size_ / 8, 4, 1024);
  int capacity = std::max(capacity_ + step, newSize);
  void** fresh = new void*[static_cast<size_t>(capacity)]();
  std::memcpy(fresh, data_, static_cast<size_t>(size_) * sizeof(void*));
  delete[] data_;
  data_ = fresh;
  capacity_ = capacity;
  size_ = newSize;
}

void CPtrArrayEx::SetAtGrow(int i, void* p) {
  if (i >= size_) SetSize(i + 1);
  data_[i] = p;
}

int CPtrArrayEx::Add(void* p) {
  int i = size_;
  SetAtGrow(i, p);
  return i;
}

void CPtrArrayEx::InsertAt(int i, void* p, int count) {
  if (count <= 0) return;
  if (i >= size_) {
    // With i past the end, the slots between the old size and i stay null.
    SetSize(i + count);
  } else {
    int old = size_;
    SetSize(size_ + count);
    std::memmove(data_ + i + count, data_ + i, static_cast<size_t>(old - i) * sizeof(void*));
  }
  std::fill(data_ + i, data_ + i + count, p);
}

void CPtrArrayEx::InsertAt(int i, const CPtrArrayEx& other) {
  if (other.size_ == 0) return;
  // The other array may be this one: keep its slots before they move.
  std::vector<void*> slots(other.data_, other.data_ + other.size_);
  InsertAt(i, nullptr, static_cast<int>(slots.size()));
  std::copy(slots.begin(), slots.end(), data_ + i);
}

void CPtrArrayEx::RemoveAt(int i, int count) {
  if (count <= 0) return;
  // The removed range must lie inside the array, or the tail length turns negative. The capacity
  // is kept.
  std::memmove(data_ + i, data_ + i + count, static_cast<size_t>(size_ - i - count) * sizeof(void*));
  size_ -= count;
}

int CPtrArrayEx::Append(const CPtrArrayEx& other) {
  int old = size_;
  InsertAt(old, other);
  return old;
}

void CPtrArrayEx::Copy(const CPtrArrayEx& other) {
  if (this == &other) return;
  SetSize(other.size_);
  if (other.size_)
    std::memcpy(data_, other.data_, static_cast<size_t>(other.size_) * sizeof(void*));
}

void CPtrArrayEx::FreeExtra() {
  if (size_ == capacity_) return;
  if (size_ == 0) {
    delete[] data_;
    data_ = nullptr;
    capacity_ = 0;
    return;
  }
  void** fresh = new void*[static_cast<size_t>(size_)];
  std::memcpy(fresh, data_, static_cast<size_t>(size_) * sizeof(void*));
  delete[] data_;
  data_ = fresh;
  capacity_ = size_;
}
