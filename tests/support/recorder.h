// SPDX-License-Identifier: MIT
#pragma once
// A component that writes every lifecycle call it gets into a shared log.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace test {

class Recorder : public tr::WithSurface<Recorder> {
 public:
  static constexpr const char* kType = "Recorder";

  Recorder(std::vector<std::string>& log, std::string id) : log_(log), id_(std::move(id)) {}

  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixed"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }

  bool recordFrames = true;  // off: only the non-per-frame calls are logged

 private:
  void note(const char* what) {
    bool perFrame = std::string_view(what) == "update" || std::string_view(what) == "fixed" ||
                    std::string_view(what) == "late";
    if (!perFrame || recordFrames) log_.push_back(id_ + ":" + what);
  }
  std::vector<std::string>& log_;
  std::string id_;
};

// A catalogue with one empty scene "Main", loaded.
struct EngineFixture {
  tr::Engine engine;
  EngineFixture() {
    engine.catalogue().add("Main", [](tr::Scene&) {});
    engine.scenes().loadScene("Main");
  }
  tr::Scene& scene() { return *engine.scenes().activeScene(); }
  void frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine.tick(dt);
  }
};

}  // namespace test
