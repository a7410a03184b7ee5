// SPDX-License-Identifier: MIT
#pragma once
namespace tr {
class GameObject;
class Scene;
}  // namespace tr

namespace content {

// The driving controls of the HUD, wired to the game scene controller on `managerObject`: the
// steering wheel and buttons with their style icons, the two pedal panels, the throttle control
// and the reverse lever, the brake controls "Top" and "Bottom", and the headlight switch.
// The layer the touch controls lie on, filling `hud`, with what shows and hides it on a desktop,
// and the desktop's line of key hints beside it.
tr::GameObject& buildTouchControlLayer(tr::Scene& scene, tr::GameObject& hud);

void buildDrivingControls(tr::Scene& scene, tr::GameObject& hud, tr::GameObject& managerObject);

}  // namespace content
