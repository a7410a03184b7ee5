// SPDX-License-Identifier: MIT
// Drive-protocol lines, a short session per input: one line each, against a fresh game with the
// demo scene loaded. Every line must get exactly one JSON answer, ok or an error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/drive_protocol.h"
#include "content/catalogue.h"
#include "fuzz_support.h"
#include "platform/engine.h"
#include "platform/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  static const bool fields = [] {
    content::registerClassFields();
    return true;
  }();
  (void)fields;
  auto store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding(*store);
  tr::Engine engine;
  content::registerScenes(engine.catalogue());
  engine.scenes().loadScene("DemoScene");
  app::DriveProtocol protocol(engine, *store);
  // Steps are cut short so that an input costs milliseconds, not the frames it asks for.
  int framesLeft = 0;
  protocol.stepBegins = [&] { framesLeft = 8; };
  protocol.stopStepping = [&] { return --framesLeft <= 0; };

  std::string_view text(reinterpret_cast<const char*>(data), size);
  int lines = 0;
  while (!text.empty() && lines++ < 16) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    std::string answer = protocol.handle(line);
    if (answer.find('\n') != std::string::npos) fuzz::broken("an answer spans lines");
    auto j = nlohmann::json::parse(answer, nullptr, false);
    if (!j.is_object() || !j.contains("ok") || !j["ok"].is_boolean()) {
      fuzz::broken("an answer is not {\"ok\":...}");
    }
    if (j["ok"] == false && !j["error"].is_string()) fuzz::broken("an error answer has no text");
  }
  return 0;
}
