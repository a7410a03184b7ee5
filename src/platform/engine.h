// SPDX-License-Identifier: MIT
#pragma once
// The engine facility: scene objects, components, transforms, scenes, time, routines, delayed
// calls, input, screen, application and random numbers.
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/surface.h"
#include "platform/engine/transform.h"
#include "platform/math.h"
