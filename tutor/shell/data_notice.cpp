/*
 * Sends data-file faults either to a message box or to a waiting list. The installed teller lets
 * LanguageFileToName settle path and text, then looks at g_holds: above zero the pair is queued in
 * g_held, otherwise it is shown at once. The last HeldDataNotices to go shows what Take has not
 * removed.
 */
#include "data_notice.h"

#include "hindi_pages.h"
#include "keyboard_select.h"
#include "msg_box.h"
#include "platform/data_file.h"

namespace vorpel {

namespace {
int g_holds = 0;
std::vector<std::pair<std::string, std::string>> g_held;
}  // namespace

void ShowDataNotice(const std::string& path, const std::string& what) {
  ShowMessage(pages::kDataFileUnusable,
              "The file " + path + " cannot be used: " + what + ". Vorpel goes on without it; install Vorpel again to restore the file.",
              64, 6, path + ": " + what);
}

void InstallDataNotice() {
  platform::SetDataFaultTeller([](const std::string& file, const std::string& told) {
    // A file of the Hindi language that a keyboard line names in the wrong
    // place is told as that line's file.
    std::string what = told;
    const std::string path = LanguageFileToName(file, &what);
    if (g_holds > 0)
      g_held.emplace_back(path, what);
    else
      ShowDataNotice(path, what);
  });
}

HeldDataNotices::HeldDataNotices() { ++g_holds; }

HeldDataNotices::~HeldDataNotices() {
  // Holds nest: with two alive, the first to end brings the count to 1 and shows nothing.
  if (--g_holds > 0) return;
  std::vector<std::pair<std::string, std::string>> left;
  left.swap(g_held);
  for (const auto& [path, what] : left) ShowDataNotice(path, what);
}

std::vector<std::pair<std::string, std::string>> HeldDataNotices::Take() {
  std::vector<std::pair<std::string, std::string>> taken;
  taken.swap(g_held);
  return taken;
}

}  // namespace vorpel
