// SPDX-License-Identifier: MIT
#include "platform/engine/application.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <utility>

namespace tr {

namespace {
// Fills in the system facts the caller left empty and handles the links the game opens. The
// constructor takes the language from the locale variables and the system description from uname,
// keeping values already given. Opened links are recorded whether or not an opener is set.
std::string localeFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // An empty variable counts as unset, so the next one is tried.
    if (v && *v) return v;
  }
  return "";
}

std::string systemDescription() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}
}  // namespace

std::string languageNameFromLocale(const std::string& locale) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"en", "English"},    {"de", "German"},     {"fr", "French"},     {"es", "Spanish"},
      {"it", "Italian"},    {"pt", "Portuguese"}, {"nl", "Dutch"},      {"ru", "Russian"},
      {"pl", "Polish"},     {"tr", "Turkish"},    {"ar", "Arabic"},     {"hi", "Hindi"},
      {"ja", "Japanese"},   {"ko", "Korean"},     {"zh", "Chinese"},    {"sv", "Swedish"},
      {"da", "Danish"},     {"fi", "Finnish"},    {"nb", "Norwegian"},  {"cs", "Czech"},
      {"el", "Greek"},      {"hu", "Hungarian"},  {"ro", "Romanian"},   {"uk", "Ukrainian"},
      {"id", "Indonesian"}, {"th", "Thai"},       {"vi", "Vietnamese"}, {"he", "Hebrew"}};
  // Cuts at the first of the three marks, so "de_DE.UTF-8" becomes "de"; without one, npos keeps
  // the whole text. "C" or an empty locale matches no entry and ends as English.
  std::string code = locale.substr(0, locale.find_first_of("_.@"));
  for (auto& [c, name] : kNames) {
    if (code == c) return name;
  }
  return "English";
}

Application::Application(AppInfo info) : info_(std::move(info)) {
  if (info_.systemLanguage.empty()) {
    info_.systemLanguage = languageNameFromLocale(localeFromEnvironment());
  }
  if (info_.operatingSystem.empty()) info_.operatingSystem = systemDescription();
}

std::string Application::platformName() const {
  return info_.profile == PlatformProfile::Phone ? "Android" : "Linux";
}

void Application::openURL(const std::string& url) {
  opened_.push_back(url);
  if (opener_) opener_(url);
}

}  // namespace tr
