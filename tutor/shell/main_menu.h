// The main menu of frmTutor: showing and hiding it, and the layout mark of
// its list bars.
#pragma once

#include "platform/forms/forms.h"

namespace vorpel {

// The list bar of the interface language and the Close button; with focus,
// the main window's picture box takes the keys again.
void ShowMainMenu(bool focus = true);
void HideMainMenu();

// Marks layout item 1 (Inscript) or 2 (English) of a list bar's layout group
// and unmarks the other.
void MarkLayoutItem(platform::forms::ListBar& bar, int item);

// Layout group and the menus' colours.
constexpr int kLayoutGroup = 1;
constexpr platform::forms::OLE_COLOR kMenuBack = platform::forms::Rgb(255, 231, 179);
constexpr platform::forms::OLE_COLOR kMenuSecond = platform::forms::Rgb(51, 153, 102);

}  // namespace vorpel
