// SPDX-License-Identifier: MIT
#include "level_play/game_scene_manager.h"

// Maps a Part to the scene object the manager holds for it, handing out a plain pointer that
// callers must check for null, since a reference may be empty.
tr::GameObject* GameSceneManager::part(Part which) const {
  switch (which) {
    case Part::CompletePanel:
      return gameCompletePanel.get();
    case Part::GameOverPanel:
      return gameOverPanel.get();
    case Part::ReviveButton:
      return reviveBtn.get();
    case Part::MenuMusic:
      return audio_obj.get();
    case Part::RuleBreakNotice:
      return trafficSignalBreak.get();
    case Part::CountryEnvironment:
      return countryEnvironment.get();
    case Part::PedalForward:
      return acc_with_back_obj.get();
    case Part::PedalReverse:
      return acc_with_rev_obj.get();
    case Part::SteeringWheel:
      return steeringWheelObj.get();
    case Part::SteeringButtons:
      return steeringButtonsObj.get();
  }
  // Reached only by a value outside the cases above.
  return nullptr;
}
