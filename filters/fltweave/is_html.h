// Whether a file looks like HTML: its first 256 bytes, decoded by their
// byte-order mark, hold a tag of the reader's tag table before any syntax error.
#pragma once

#include "platform/api.h"

class CAppLSM;
class ILogMessage;

BOOL IsHTMLFile(const char* fileName, CAppLSM* manager, ILogMessage* log);

// The scan over 8-bit characters: true at the first known tag.
bool ScanForKnownTag(const unsigned char* text, int length);
