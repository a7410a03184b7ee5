// SPDX-License-Identifier: MIT
#pragma once
// User interface: canvases, rect transforms, text, images with fill, buttons, pointer events.
#include "platform/ui/event_system.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/widgets.h"
