#include "app_shell/app_delegate.h"

appDelegate* appDelegate::Instance = nullptr;

void appDelegate::awake() {
  if (!Instance) Instance = this;
}

void appDelegate::onDestroy() {
  destroyAds();
  if (Instance == this) Instance = nullptr;
}
