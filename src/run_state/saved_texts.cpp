// SPDX-License-Identifier: MIT
#include "run_state/saved_texts.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Strips blanks and tabs only; other white space, such as a line break, stays and makes the number
// parsers below refuse the text.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Empty pieces are kept: "1::2" gives "1", "" and "2", and an empty text gives one empty piece.
// The pieces are views into `s`, so its characters must outlive them.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    std::size_t at = s.find(sep, start);
    out.push_back(
        s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

std::optional<int> parseInt(std::string_view s) {
  s = trim(s);
  // from_chars accepts no leading plus sign, so it is removed first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must use up the whole text: "12x" gives nullopt, and so does a value beyond the
  // range of int.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// The value is widened to long long before it is negated, because the negative of the smallest int
// does not fit an int.
std::string twoDigits(int v) {
  // Negative values keep their sign in front of the padding: -5 → "-05".
  std::string digits = std::to_string(v < 0 ? -static_cast<long long>(v) : v);
  if (digits.size() < 2) digits.insert(0, "0");
  return v < 0 ? "-" + digits : digits;
}

}  // namespace

std::string formatFloat(float value) {
  if (value == 0.f) return "0";  // also turns -0 into 0
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
}

std::optional<float> parseFloat(std::string_view s) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  float v = 0.f;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "inf" and "nan" as numbers; the isfinite test keeps them out of
  // placements.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string writePlacement(const Placement& p) {
  return formatFloat(p.position.x) + ":" + formatFloat(p.position.y) + ":" +
         formatFloat(p.position.z) + "," + formatFloat(p.rotation.x) + ":" +
         formatFloat(p.rotation.y) + ":" + formatFloat(p.rotation.z) + ":" +
         formatFloat(p.rotation.w);
}

std::optional<Placement> readPlacement(std::string_view text) {
  auto halves = split(text, ',');
  // Only too few pieces are refused; here and in the next check extra ones are ignored.
  if (halves.size() < 2) return std::nullopt;
  auto pos = split(halves[0], ':');
  auto rot = split(halves[1], ':');
  if (pos.size() < 3 || rot.size() < 4) return std::nullopt;
  // Slots 0 to 2 take the position and 3 to 6 the rotation's x, y, z and w, in the order
  // writePlacement() writes them.
  float v[7];
  for (int i = 0; i < 3; ++i) {
    auto f = parseFloat(pos[static_cast<std::size_t>(i)]);
    if (!f) return std::nullopt;
    v[i] = *f;
  }
  for (int i = 0; i < 4; ++i) {
    auto f = parseFloat(rot[static_cast<std::size_t>(i)]);
    if (!f) return std::nullopt;
    v[3 + i] = *f;
  }
  Placement p;
  p.position = {v[0], v[1], v[2]};
  // A rotation is a unit quaternion: others are scaled to one (measured in double, since the
  // squares of large floats overflow), and one of length 0 cannot turn anything: the car stays
  // upright instead.
  double len = 0;
  for (int i = 3; i < 7; ++i) len += double(v[i]) * v[i];
  len = std::sqrt(len);
  if (len < 1e-6) {
    p.rotation = tr::math::identity();
  } else if (std::fabs(len - 1) < 1e-4) {
    p.rotation = tr::math::quat(v[3], v[4], v[5], v[6]);  // as written: reads back exactly
  } else {
    // For example, a rotation of 0:0:0:2 has length 2 and becomes 0:0:0:1.
    auto unit = [len](float c) { return static_cast<float>(c / len); };
    p.rotation = tr::math::quat(unit(v[3]), unit(v[4]), unit(v[5]), unit(v[6]));
  }
  return p;
}

std::string writeCountdown(int minutes, int seconds) {
  return twoDigits(minutes) + ":" + twoDigits(seconds);
}

// 125 gives "02:05". For a negative total both parts carry the sign: -65 gives "-01:-05", which
// readCountdown() turns back into -1 and -5, again -65 in total.
std::string writeCountdown(int totalSeconds) {
  return writeCountdown(totalSeconds / 60, totalSeconds % 60);
}

std::optional<Countdown> readCountdown(std::string_view text) {
  auto parts = split(text, ':');
  if (parts.size() < 2) return std::nullopt;
  auto m = parseInt(parts[0]);
  if (!m) return std::nullopt;
  auto s = parseInt(parts[1]);
  if (!s) return std::nullopt;
  // Far beyond any level's clock; it keeps the minutes-to-seconds sums and the ticking inside int.
  constexpr int kLimit = 1'000'000;
  // At the limit the total is 1,000,000 * 60 + 1,000,000 = 61,000,000, well inside a 32-bit int.
  if (*m < -kLimit || *m > kLimit || *s < -kLimit || *s > kLimit) return std::nullopt;
  return Countdown{*m, *s};
}
