#pragma once
// The application delegate on "Appdelegate": lives across scenes and is the one place the game
// reaches the advertising network and the analytics services through.
#include "platform/engine.h"
#include "services/delegate_adverts.h"
#include "services/delegate_analytics.h"

class appDelegate : public tr::WithSurface<appDelegate>,
                    public AppDelegateAdverts,
                    public AppDelegateAnalytics {
 public:
  static constexpr const char* kType = "appDelegate";

  static appDelegate* Instance;  // the surviving delegate

  tr::ObjectRef audio_obj;  // the menu music player

  void awake() override;
  void onDestroy() override;

 protected:
  tr::Engine& advertEngine() const override { return engine(); }
  tr::Engine& analyticsEngine() const override { return engine(); }
};
