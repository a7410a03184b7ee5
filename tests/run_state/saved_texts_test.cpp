// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <random>

#include "run_state/saved_texts.h"

// The text is the position, one comma, then the four rotation numbers, with colons inside each
// group.
TEST(Placement, TheExampleRestoresTheCarTurnedHalfway) {
  auto p = readPlacement("10.5:2:-7.25,0:1:0:0");
  ASSERT_TRUE(p);
  // 10.5, 2 and -7.25 have exact binary forms, so they can be compared for equality, while the
  // rotated vector needs a tolerance.
  EXPECT_EQ(p->position, (tr::Vec3{10.5f, 2.f, -7.25f}));
  tr::Vec3 forward = p->rotation * tr::math::kForward;
  EXPECT_NEAR(forward.x, 0.f, 1e-6f);
  EXPECT_NEAR(forward.z, -1.f, 1e-6f);
  EXPECT_EQ(writePlacement(*p), "10.5:2:-7.25,0:1:0:0");
}

TEST(Placement, EveryFloatReadsBackExactlyWhateverTheLocale) {
  // A comma-decimal locale must not leak into the text.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // A later setlocale call may overwrite the string behind the returned pointer, so the name is
  // copied before the switch.
  std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> pos(-5000.f, 5000.f), tiny(-1e-6f, 1e-6f);
  for (int i = 0; i < 2000; ++i) {
    Placement p;
    // One large, one tiny and one middling value: within 5000, within 1e-6 and within 5 of zero.
    p.position = {pos(gen), tiny(gen), pos(gen) * 1e-3f};
    p.rotation = glm::normalize(tr::Quat(pos(gen), pos(gen), pos(gen), pos(gen)));
    std::string text = writePlacement(p);
    ASSERT_EQ(text.find_first_of(" "), std::string::npos) << text;
    // A decimal comma would raise this count above the single separator.
    ASSERT_EQ(std::count(text.begin(), text.end(), ','), 1) << text;
    auto back = readPlacement(text);
    ASSERT_TRUE(back) << text;
    ASSERT_EQ(back->position, p.position) << text;
    // The rotation is compared through its text, so writing what was read must give the same
    // string.
    ASSERT_EQ(writePlacement(*back), text);
  }
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(formatFloat(1e-05f), "1e-05");
  EXPECT_EQ(formatFloat(-0.f), "0");
  EXPECT_EQ(parseFloat("1E-05"), 1e-05f);
}

TEST(Placement, MalformedTextsFailWithoutCrashing) {
  for (const char* bad :
       {"", "1:2:3", "1:2:3,0:0:0", "1:2,0:0:0:1", "a:2:3,0:0:0:1", "1:2:3,0:0:0:x", "1,2,3",
        "1:2:3,0:0:0:1e999", "nan:0:0,0:0:0:1", "1.5.5:0:0,0:0:0:1", ",", "::,:::"}) {
    EXPECT_FALSE(readPlacement(bad)) << bad;
  }
  auto zero = readPlacement("1:2:3,0:0:0:0");
  ASSERT_TRUE(zero) << "a zero rotation is kept upright rather than refused";
  EXPECT_EQ(zero->rotation, tr::math::identity());
}

TEST(Countdown, WritesLeadingZerosAndReadsSecondsBeyondFiftyNine) {
  EXPECT_EQ(writeCountdown(1, 20), "01:20");
  EXPECT_EQ(writeCountdown(0, 5), "00:05");
  EXPECT_EQ(writeCountdown(12, 0), "12:00");
  EXPECT_EQ(writeCountdown(75), "01:15");
  EXPECT_EQ(writeCountdown(0), "00:00");

  struct Case {
    const char* text;
    int total;
  };
  // Minutes count 60 seconds each and the seconds may exceed 59: "03:10" is 3 * 60 + 10 = 190,
  // "00:75" is simply 75.
  for (Case c : {Case{"01:20", 80}, Case{"00:75", 75}, Case{"03:10", 190}, Case{"0:5", 5},
                 Case{" 02 : 00 ", 120}, Case{"00:00", 0}}) {
    auto t = readCountdown(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(t->totalSeconds(), c.total) << c.text;
  }
  // 2147483647 still fits a 32-bit int but its seconds do not, so a range check on the parsed
  // number alone would let it through.
  for (const char* bad : {"", "120", "aa:10", "01:bb", ":", "1.5:00", "99999999999:00",
                          "2147483647:00", "-2147483648:-2147483648", "00:1000001"}) {
    EXPECT_FALSE(readCountdown(bad)) << bad;
  }
}
