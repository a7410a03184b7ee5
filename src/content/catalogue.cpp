#include "content/catalogue.h"

#include "app_shell/demo_counter.h"
#include "content/demo_scene.h"
#include "platform/engine.h"

namespace content {

void registerScenes(tr::SceneCatalogue& catalogue) {
  catalogue.add("DemoScene", buildDemoScene);
  catalogue.add("DemoOverlay", buildDemoOverlay);
}

void registerClassFields() {
  DemoCounter::registerClassFields();
}

}  // namespace content
