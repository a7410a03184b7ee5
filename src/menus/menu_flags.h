// SPDX-License-Identifier: MIT
#pragma once
// The menu screens whose class-wide values other scenes read.
#include "menus/free_ride_scene_manager.h"
#include "menus/level_scene_manager.h"
