// SPDX-License-Identifier: MIT
#pragma once
// Letters for number plates and racing numbers: a blocky 5 by 7 face laid as flat quads (a row's
// run of lit cells is one quad), so a plate reads in the garage and a number from the chase view.
#include <array>
#include <cstdint>
#include <string_view>

#include "content/game_scene/car_kit.h"

namespace content {

// The rows of `c` (A-Z, 0-9, '-', ' '; lower case as upper), top first, bit 4 the left cell;
// null for a character the face does not have.
const std::array<std::uint8_t, 7>* glyphRows(char c);

// Lays `text` centred on `centre` in the plane of `right` and `up` (unit vectors), `height`
// tall, facing along up x right: towards a reader for whom `right` is to the right. A character
// the face does not have is left a gap. Returns the text's width.
float layText(Skin& skin, std::string_view text, tr::Vec3 centre, tr::Vec3 right, tr::Vec3 up,
              float height);

}  // namespace content
