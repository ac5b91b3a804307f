#include "stand_ins.h"

#include "platform/time.h"

namespace vorpel {

void FrmDummy::Design() {
  BorderStyle(0);
  Width(840);
  Height(315);
}

// The whole program is meant to stand still here.
void FrmDummy::Form_Load() { Sleep(1000); }

void FrmDummy::Form_Activate() { Unload(); }

FrmDummy& TheDummy() {
  static FrmDummy dummy;
  return dummy;
}

}  // namespace vorpel
