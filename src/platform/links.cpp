// SPDX-License-Identifier: MIT
#include "platform/links.h"

#include <SDL.h>

#include <algorithm>

namespace tr {

namespace {
// Decides whether a link may be opened and hands links to the desktop through SDL. refusal() tests
// the characters, then the scheme, then the lists from the settings, and the first test that fails
// gives the reason. openWithDesktop() checks nothing itself, so refusal() has to be asked before
// it.
bool startsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

LinkPolicy::LinkPolicy(std::vector<std::string> allowed, std::vector<std::string> mailRecipients)
    : allowed_(std::move(allowed)), mailRecipients_(std::move(mailRecipients)) {}

std::string LinkPolicy::refusal(const std::string& url) const {
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7f) return "it holds spaces or control characters";
  }
  if (startsWith(url, "mailto:")) {
    const std::string rest = url.substr(7);
    // Only the part before '?' is looked up: mailto:NAME?subject=Hi is matched as NAME.
    const std::string to = rest.substr(0, rest.find('?'));
    if (to.empty() ||
        std::find(mailRecipients_.begin(), mailRecipients_.end(), to) == mailRecipients_.end()) {
      return "it writes to an address the settings do not name";
    }
    return {};
  }
  if (!startsWith(url, "http://") && !startsWith(url, "https://")) {
    return "only http, https and mailto links are opened";
  }
  // The whole text must match: one more slash at the end makes another link.
  if (std::find(allowed_.begin(), allowed_.end(), url) == allowed_.end()) {
    return "it is not one of the links in the settings";
  }
  return {};
}

bool openWithDesktop(const std::string& url, std::string* error) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  if (error) *error = SDL_GetError();
  return false;
}

}  // namespace tr
