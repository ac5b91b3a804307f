// Internal: file primitives that every part of the layer shares.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

namespace platform {

// Opens path only when it is a regular file: a FIFO, device or socket under a
// file's name would block the opener or feed it endless data. Answers the
// descriptor (blocking, close-on-exec) or -1 with errno set (EISDIR for a
// folder, EACCES for anything else that is not a regular file).
int OpenRegularFile(const std::string& path, int flags, mode_t mode = 0644);

bool WriteAll(int fd, const void* data, size_t size);
bool ReadAll(int fd, std::string* text);

// Replaces target as one step: fill writes the new contents into a temporary
// file in target's folder, which is flushed to disk, renamed over target, and
// the folder flushed too, so that after a crash target is either the old file
// or the whole new one. Answers 0, or the errno of the step that failed, in
// which case target is untouched and the temporary file is gone.
int ReplaceFileContents(const std::string& target, mode_t mode, const std::function<bool(int fd)>& fill);
int ReplaceFileContents(const std::string& target, mode_t mode, const std::string& text);

}  // namespace platform
