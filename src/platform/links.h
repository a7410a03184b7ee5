// SPDX-License-Identifier: MIT
#pragma once
// Opening links with the desktop's own handler (the browser, the mail client). Only addresses
// the settings name are opened, only http, https and mailto ones, and never through a shell.
#include <string>
#include <vector>

namespace tr {

class LinkPolicy {
 public:
  // `allowed`: the web links of the settings; `mailRecipients`: addresses a mailto may go to.
  LinkPolicy(std::vector<std::string> allowed, std::vector<std::string> mailRecipients);
  // Why `url` is not opened, or empty when it may be.
  std::string refusal(const std::string& url) const;

 private:
  std::vector<std::string> allowed_;
  std::vector<std::string> mailRecipients_;
};

// Hands the link to the desktop (SDL's URL opener, which starts the handler directly, no
// shell). False with the reason when it cannot.
bool openWithDesktop(const std::string& url, std::string* error);

}  // namespace tr
