#pragma once
// "GameScene" on a level or a free ride, with the keys the menus and the launch would write.
#include "content/catalogue.h"
#include "level_play/check_point_manager.h"
#include "level_play/game_scene_manager.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "run_state/local_storage.h"
#include "run_state/saved_texts.h"
#include "services/level_tables.h"

namespace test {

struct GameSceneFixture {
  std::unique_ptr<tr::PreferenceStore> store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding{*store};
  tr::Engine engine;

  struct Launch {
    int level = 1;
    int mode = 2;
    int car = 0;
    std::string timeTable = VarValue::leveltime_;
  };

  explicit GameSceneFixture(Launch l) { load(l); }
  GameSceneFixture() : GameSceneFixture(Launch{}) {}

  void load(const Launch& l) {
    store->setInt("LevelNo", l.level);
    store->setInt("Mode", l.mode);
    store->setInt("carSpawnIndex", l.car);
    store->setString("CONFIGVALUE", "1");
    store->setString("TIMEVALUE", l.timeTable);
    store->setString("SCOREVALUE", VarValue::levelscore);
    if (engine.catalogue().entries().empty()) content::registerScenes(engine.catalogue());
    engine.scenes().loadScene("GameScene");
    engine.tick(1.f / 60.f);
  }
  tr::GameObject& object(const char* name) { return *engine.findAny(name); }
  bool on(const char* name) { return object(name).activeInHierarchy(); }
  GameSceneManager& manager() {
    return *object("GameSceneManager").getComponent<GameSceneManager>();
  }
  std::string text(const char* name) { return object(name).getComponent<tr::Text>()->text; }
  void seconds(float s) {
    int frames = static_cast<int>(s * 60.f + 0.5f);
    for (int i = 0; i < frames; ++i) engine.tick(1.f / 60.f);
  }
  std::vector<tr::AnalyticsEvent> events(const std::string& name) {
    std::vector<tr::AnalyticsEvent> out;
    for (auto& e : engine.eventLog().events()) {
      if (e.name == name) out.push_back(e);
    }
    return out;
  }
};

}  // namespace test
