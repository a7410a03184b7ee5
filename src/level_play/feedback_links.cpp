// SPDX-License-Identifier: MIT
// The feedback mail, the store page and the web mail inbox.
#include <cstdio>

#include "level_play/game_scene_manager.h"

std::string GameSceneManager::MyEscapeURL(const std::string& url) {
  // Form encoding first (a space becomes "+", a "+" becomes "%2B"), then every "+" becomes
  // "%20", so only spaces end up as "%20".
  std::string out;
  for (unsigned char c : url) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '!' || c == '*' || c == '(' || c == ')') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += "%20";
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02x", c);
      out += buf;
    }
  }
  return out;
}

void GameSceneManager::SendEmail() {
  tr::Application& app = engine().application();
  const std::string subject = MyEscapeURL(app.productName() + " " + app.version());
  const std::string body = MyEscapeURL(
      "Including following information would help us improve the game you love playing.\n\n"
      "Feedback:\n\nDevice Name:<" +
      app.deviceModel() + ">\nOS Version: <" + app.operatingSystem() +
      ">\nPlatform: Android\nApp version : <" + app.version() + ">\nLanguage: <" +
      app.systemLanguage() + ">");
  app.openURL("mailto:" + app.feedbackAddress() + "?subject=" + subject + "&body=" + body);
}

void GameSceneManager::OnClickRateUs() {
  engine().application().openURL(engine().application().storePage());
}

void GameSceneManager::OnClickGmailLink() {
  engine().application().openURL(engine().application().webMail());
}
