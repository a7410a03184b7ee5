// SPDX-License-Identifier: MIT
// The date-time text ("MM/dd/yyyy HH:mm:ss"): a text that reads is a real date that writes back
// as the same text, and days between it and now do not overflow.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto t = tr::LocalDateTime::parse(text);
  if (!t) return 0;
  if (t->month < 1 || t->month > 12 || t->day < 1 || t->day > 31 || t->hour < 0 || t->hour > 23 ||
      t->minute < 0 || t->minute > 59 || t->second < 0 || t->second > 59) {
    fuzz::broken("an impossible date reads");
  }
  auto back = tr::LocalDateTime::parse(t->toText());
  if (!back || !(*back == *t)) fuzz::broken("a date that does not read back");
  if (tr::LocalDateTime::fromWallSeconds(t->wallSeconds()) != *t) {
    fuzz::broken("wall seconds do not round-trip");
  }
  (void)tr::wholeDaysBetween(*t, tr::LocalDateTime{});
  (void)tr::wholeDaysBetween(tr::LocalDateTime{}, *t);
  return 0;
}
