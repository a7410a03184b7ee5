// SPDX-License-Identifier: MIT
#pragma once
// The game's real scenes on an in-memory store, stepped a frame at a time, for the menu tests.
#include <memory>
#include <string>

#include "app_shell/app_delegate.h"
#include "content/catalogue.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace test {

struct MenuFixture {
  std::shared_ptr<tr::PreferenceStore> store;
  std::unique_ptr<tr::Prefs::Binding> binding;
  std::unique_ptr<tr::Engine> engine;

  // `store` outlives one engine: a second fixture on the same store is the next launch.
  explicit MenuFixture(std::shared_ptr<tr::PreferenceStore> s = nullptr,
                       tr::EngineConfig config = {})
      : store(s ? std::move(s)
                : std::shared_ptr<tr::PreferenceStore>(tr::makeMemoryPreferenceStore())),
        binding(std::make_unique<tr::Prefs::Binding>(*store)),
        engine(std::make_unique<tr::Engine>(config)) {
    content::registerScenes(engine->catalogue());
  }
  ~MenuFixture() {
    engine.reset();  // components go before the store they write
    appDelegate::Instance = nullptr;
  }

  // Loads `scene` alone; with `delegate`, after the launch scene's delegate, as a launch does.
  void open(const std::string& scene, bool delegate = true) {
    if (delegate) engine->scenes().loadScene("LaunchScene");
    engine->scenes().loadScene(scene);
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->tick(1.f / 60.f);
  }
  void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
  std::string active() const { return engine->scenes().activeSceneName(); }
  tr::GameObject* find(const std::string& name) const { return engine->findAny(name); }
  bool shown(const std::string& name) const {
    tr::GameObject* o = find(name);
    return o && o->activeInHierarchy();
  }
  std::string text(const std::string& name) const {
    tr::GameObject* o = find(name);
    tr::Text* t = o ? o->getComponent<tr::Text>() : nullptr;
    return t ? t->text : "<no label " + name + ">";
  }
  template <class C>
  C& component(const std::string& object) const {
    return *find(object)->getComponent<C>();
  }
  // A tap on a control, as the event system delivers it.
  void click(const std::string& name) {
    tr::GameObject* o = find(name);
    ASSERT_NE(o, nullptr) << name;
    engine->eventSystem().click(*o);
    frames(1);
  }
  // A tap on a control inside `parent` (a ride's own "TryNow", say).
  void click(const std::string& parent, const std::string& child) {
    tr::GameObject* p = find(parent);
    tr::GameObject* o = p ? p->findChild(child) : nullptr;
    ASSERT_NE(o, nullptr) << parent << "/" << child;
    engine->eventSystem().click(*o);
    frames(1);
  }
  // A key pressed for one frame and let go.
  void press(tr::Key k) {
    engine->input().feedKey(k, true);
    frames(1);
    engine->input().feedKey(k, false);
    frames(1);
  }
  int pref(const char* key) const { return store->getInt(key); }
};

}  // namespace test
