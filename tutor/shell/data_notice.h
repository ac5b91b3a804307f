// The tutor's notice of a data file it cannot use (a picture, a sound, a
// text, a table or rule file of the engine): its own message box, the Hindi
// or English text by the interface's language, the English text naming the
// file and what is wrong. Each file is told once in a run.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vorpel {

// Makes the message box the teller of the shared data-file rule.
void InstallDataNotice();

// While one lives, faults are kept instead of shown: the keyboard choice
// names the file in its own refusal notice, and tells the rest afterwards.
class HeldDataNotices {
 public:
  HeldDataNotices();
  ~HeldDataNotices();
  HeldDataNotices(const HeldDataNotices&) = delete;
  HeldDataNotices& operator=(const HeldDataNotices&) = delete;
  // The faults met so far (file, what is wrong); taken out of the hold.
  std::vector<std::pair<std::string, std::string>> Take();
};

// Shows one fault now.
void ShowDataNotice(const std::string& path, const std::string& what);

}  // namespace vorpel
