// The first bytes of a file, for the filters' IsMyTypeEx, with the message boxes
// that report a file that cannot be opened or read.
#pragma once

#include "platform/api.h"

// Reads up to max bytes from the start of the file into buffer. Answers the
// count read, or -1 when the file cannot be opened. An open failure shows
// " Cannot open: " and the file name when the system gives an error number, or
// notFoundText when it gives none; a read failure shows " An Error occurred while
// reading: " and the name, and answers 0. The boxes are task-modal error boxes
// captioned with the path of the running program.
int ProbeFileStart(const char* fileName, unsigned char* buffer, int max, const char* notFoundText);
