// SPDX-License-Identifier: MIT
#pragma once
// What the game's tests start from: an engine with the game's scenes, bound to an in-memory
// preference store, and the look-ups the tests share. GameSceneFixture, TrackFixture and the
// render tests' layout build on it.
#include <stdexcept>
#include <string>
#include <vector>

#include "content/catalogue.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace test {

struct SceneFixture {
  std::unique_ptr<tr::PreferenceStore> store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding{*store};
  tr::Engine engine;

  SceneFixture() { content::registerScenes(engine.catalogue()); }

  // Any object by name or path; a missing one fails the test that asked for it.
  tr::GameObject& object(const std::string& name) {
    tr::GameObject* o = engine.findAny(name);
    if (!o) throw std::runtime_error("no object \"" + name + "\" in the scene");
    return *o;
  }
  template <class C>
  C& component(const std::string& name) {
    C* c = object(name).getComponent<C>();
    if (!c) throw std::runtime_error("no " + std::string(C::kType) + " on \"" + name + "\"");
    return *c;
  }
  bool on(const std::string& name) { return object(name).activeInHierarchy(); }
  std::string text(const std::string& name) { return component<tr::Text>(name).text; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.tick(1.f / 60.f);
  }
  void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }

  std::vector<tr::AnalyticsEvent> events(const std::string& name) {
    std::vector<tr::AnalyticsEvent> out;
    for (auto& e : engine.eventLog().events()) {
      if (e.name == name) out.push_back(e);
    }
    return out;
  }
};

}  // namespace test
