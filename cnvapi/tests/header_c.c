/* The staged header read by a C compiler: its types, constants and
 * declarations are C. */
#include "qexcnvapi.h"

int qextest_c_view(void) {
  QEXIscii2FCProc convert = 0;
  ILogMessage* log = 0;
  (void)convert;
  (void)log;
  return QEX_ERROR_COUNT + QEX_LITTLE_ENDIAN + (int)sizeof(QEXWCHAR);
}
