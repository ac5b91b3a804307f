// Named shared data sections: our stand-in for a data section of a library
// image that every process loading the library shares. Every process that opens
// one name under the same machine root maps the same bytes, kept in a file below
// $TARVO_ROOT/sections/. An opener while no process holds the section starts it
// again from its initial contents, as a library image's data section starts when
// no process has the library loaded; every holder keeps a shared lock on the file,
// which is how an opener tells. Openers racing with it never see it half made.
// A file that another process cut short or appended to is set right by the
// first holder or opener that meets it, keeping what the holders hold (the
// section's contents as last kept with the file, KeepSharedSection); a holder
// survives the cut and stays shared (see shared_section.cpp). Only a file that
// can never be mapped again leaves the holder with a private copy, of what it
// held. A file deleted or replaced is followed by name (FollowSharedSection).
#pragma once
#include <cstddef>

#include "platform/api.h"

namespace platform {

// Longest section name; names are made of letters, digits, '_', '-' and '.',
// and do not begin with '.'.
constexpr size_t kSharedSectionNameMax = 64;

// Maps the section `name` of `size` bytes for reading and writing. When no other
// holder has it open it holds a copy of `initial` (size bytes; null means
// zeros); so does a section found with another size. Null when the name is not a
// valid section name, size is 0, or the section cannot be made or mapped.
PLATFORM_API void* OpenSharedSection(const char* name, size_t size, const void* initial);

// Keeps the section's contents now with its file: a file cut short is set
// right from them. Every holder calls it after it writes the section.
PLATFORM_API void KeepSharedSection(void* section);

// True once the section, held by this process, could not be mapped again after
// its file was cut, or its file could not be followed (FollowSharedSection),
// so that it is this process's private memory from then on.
PLATFORM_API bool SharedSectionIsPrivate(void* section);

// The section follows its file by name. Another process may delete the file,
// rename it away, remove its name while another link keeps it, rename or
// replace the sections folder, or put another file in its place (a process
// started while none is there makes a new one): whenever the file at the name
// is not the holder's (by device and inode), the holder then
// maps the file at the name now, at the same
// address, and shares what that file holds; with nothing there, it makes the
// file again holding the section's contents, for later openers to find. A
// name taken by something that is no file, or a file that cannot be made,
// leaves the section private. Holders call this before they use the section.
enum class SectionFollow {
  kSame,      // the file at the name is the section's
  kFollowed,  // the section is now the file at the name
  kPrivate,   // the section is this process's alone (now or before)
};
PLATFORM_API SectionFollow FollowSharedSection(void* section);

// Unmaps a section from this process; its contents stay for the other holders.
PLATFORM_API void CloseSharedSection(void* section, size_t size);

// A holder of the section `name` holding a T: the one way every holder keeps
// the rules above. Use() follows the file by name (and sets a file cut or
// grown right) before each use, and Stored() keeps what the owner wrote.
// When the section cannot be opened (the machine root cannot hold it, or
// something that is no file stands at its name), a T of this process stands
// in, so its owner works on, unshared. What happened to the sharing is told
// once each, for the owner's log.
template <typename T>
class SectionHolder {
 public:
  SectionHolder(const char* name, const T& initial) : fallback_(initial) {
    void* section = OpenSharedSection(name, sizeof(T), &initial);
    mapped_ = section != nullptr;
    data_ = section ? static_cast<T*>(section) : &fallback_;
  }
  ~SectionHolder() {
    if (mapped_) CloseSharedSection(data_, sizeof(T));
  }
  SectionHolder(const SectionHolder&) = delete;
  SectionHolder& operator=(const SectionHolder&) = delete;

  // The contents, of the file at the name now.
  T& Use() {
    if (mapped_ && FollowSharedSection(data_) == SectionFollow::kFollowed) followed_ = true;
    return *data_;
  }
  // True once after the section followed its file to another (deleted and
  // made again, renamed away, replaced, its folder moved).
  bool TakeFollowed() {
    const bool followed = followed_;
    followed_ = false;
    return followed;
  }
  // The owner wrote the contents: they are kept with the file.
  void Stored() {
    if (mapped_) KeepSharedSection(data_);
  }
  // True once, when this process does not share the section: whether it
  // could not open it at all, or the section became its alone later (its
  // file cut and never mappable again, its name taken by something no file).
  bool TakeLost() {
    if (lostTold_ || (mapped_ && !SharedSectionIsPrivate(data_))) return false;
    lostTold_ = true;
    return true;
  }

 private:
  T fallback_;
  T* data_ = nullptr;
  bool mapped_ = false, followed_ = false, lostTold_ = false;
};

}  // namespace platform
