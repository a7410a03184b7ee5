// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/input.h"

using tr::Action;
using tr::Key;
using tr::KeyBindings;

namespace {
// Puts all bindings on one line for a failure message, such as "SteerLeft=left,a ".
std::string describe(const KeyBindings& b) {
  std::string out;
  for (int a = 0; a < tr::kActionCount; ++a) {
    out += std::string(tr::actionName(Action(a))) + "=" + tr::keysText(b.keys(Action(a))) + " ";
  }
  return out;
}
}  // namespace

TEST(KeyBindings, TheDefaultsAreTheReadmesKeysEachWorkingOneActionAndEscapeIsNone) {
  const KeyBindings b = KeyBindings::defaults();
  struct Case {
    Action action;
    const char* text;
  };
  // An action has two places, written with a comma between them. The comma is there even when the
  // second place is empty, hence "space,".
  for (Case c : {Case{Action::SteerLeft, "left,a"}, Case{Action::SteerRight, "right,d"},
                 Case{Action::Throttle, "up,w"}, Case{Action::Brake, "down,s"},
                 Case{Action::Handbrake, "space,"}, Case{Action::Reverse, "r,"},
                 Case{Action::Headlights, "h,"}, Case{Action::Pause, "p,"},
                 Case{Action::Recover, "backspace,"}}) {
    EXPECT_EQ(tr::keysText(b.keys(c.action)), c.text) << tr::actionName(c.action);
  }
  std::set<Key> seen;
  for (int a = 0; a < tr::kActionCount; ++a) {
    for (const auto& k : b.keys(Action(a))) {
      // An empty place holds no key and must be skipped, as many actions leave their second place
      // empty. insert() gives false in second when an earlier place already held the key.
      if (k) {
        EXPECT_TRUE(seen.insert(*k).second) << tr::keyName(*k) << " works two actions";
      }
    }
  }
  EXPECT_FALSE(b.find(Key::Escape));
  EXPECT_FALSE(tr::bindable(Key::Escape));
}

TEST(KeyBindings, BindingAKeyHeldElsewhereSwapsSoNoKeyWorksTwoActions) {
  struct Case {
    const char* what;
    KeyBindings::Place place;
    Key key;
    const char* placeKeys;  // the bound action's keys after
    std::optional<KeyBindings::Place> swapped;
    const char* swappedKeys;  // the other action's keys after
  };
  // The key pushed out goes to the place the new key came from. Binding H to the throttle's second
  // place sends W to the headlights, giving "w,". When the target place was empty, as with Pause,
  // the emptiness moves instead and the handbrake is left with ",". A swap within one action only
  // changes the order: "left,a" becomes "a,left".
  for (const Case& c : {
           Case{"a free key", {Action::Throttle, 0}, Key::J, "j,w", std::nullopt, ""},
           Case{"another action's key",
                {Action::Throttle, 1},
                Key::H,
                "up,h",
                KeyBindings::Place{Action::Headlights, 0},
                "w,"},
           Case{"the action's other key",
                {Action::SteerLeft, 0},
                Key::A,
                "a,left",
                KeyBindings::Place{Action::SteerLeft, 1},
                "a,left"},
           Case{"into an empty place",
                {Action::Pause, 1},
                Key::Space,
                "p,space",
                KeyBindings::Place{Action::Handbrake, 0},
                ","},
           Case{"the key it has", {Action::Brake, 0}, Key::Down, "down,s", std::nullopt, ""},
       }) {
    KeyBindings b = KeyBindings::defaults();
    const KeyBindings::Outcome out = b.bind(c.place, c.key);
    EXPECT_TRUE(out.bound) << c.what;
    EXPECT_EQ(tr::keysText(b.keys(c.place.action)), c.placeKeys) << c.what;
    // swapped names the place the key was taken from. It is empty for a free key, and also for a
    // key already in the place asked for, where nothing moves.
    EXPECT_EQ(out.swapped, c.swapped) << c.what;
    if (c.swapped) {
      EXPECT_EQ(tr::keysText(b.keys(c.swapped->action)), c.swappedKeys) << c.what;
    }
    EXPECT_EQ(b.find(c.key), c.place) << c.what;
  }
  KeyBindings b = KeyBindings::defaults();
  EXPECT_FALSE(b.bind({Action::Pause, 0}, Key::Escape).bound) << "Escape is the back key";
  // Places are numbered 0 and 1, so 2 is out of range, as is Count for an action. Both are refused
  // rather than used as an index.
  EXPECT_FALSE(b.bind({Action::Pause, 2}, Key::J).bound);
  EXPECT_FALSE(b.bind({Action::Count, 0}, Key::J).bound);
  EXPECT_EQ(b, KeyBindings::defaults()) << "a refused bind changes nothing";
}

TEST(KeyBindings, TheStoredTextReadsBackAndADamagedOneIsRefused) {
  // Either place may be empty, or both, and a key name may contain a space. The text must come
  // back exactly as it was.
  for (const char* good : {"left,a", "space,", ",kp 5", ",", "left shift,right ctrl"}) {
    const auto keys = tr::parseKeysText(good);
    ASSERT_TRUE(keys) << good;
    EXPECT_EQ(tr::keysText(*keys), good);
  }
  // The form is strict: exactly one comma, exact lower-case names, no spaces around them, and no
  // key twice. Escape is refused under both of its names, as it cannot be bound.
  for (const char* bad :
       {"left", "left,a,d", "lft,a", "Left,a", "escape,", "back,", "a,a", " left,a", "left;a"}) {
    EXPECT_FALSE(tr::parseKeysText(bad)) << bad;
  }
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    const Key key = Key(k);
    EXPECT_EQ(tr::keyFromName(tr::keyName(key)), key) << "names are one to one: " << k;
    // The comma separates the two places in the stored text, so a key name containing one could
    // not be read back.
    EXPECT_EQ(tr::keyName(key).find(','), std::string_view::npos);
  }
}

TEST(KeyBindings, FromTheStoreADamagedActionFallsBackToItsDefaultsLessTheKeysOthersHold) {
  std::array<std::string, tr::kActionCount> texts;
  EXPECT_EQ(tr::bindingsFromTexts(texts, nullptr), KeyBindings::defaults()) << "nothing stored";

  // The player moved A to the throttle; the steering's own text has since been damaged.
  texts[static_cast<std::size_t>(Action::SteerLeft)] = "lft,a";
  texts[static_cast<std::size_t>(Action::Throttle)] = "a,up";
  // A hand-edited store that gives Up to the brake too.
  texts[static_cast<std::size_t>(Action::Brake)] = "up,s";
  std::vector<std::string> problems;
  const KeyBindings b = tr::bindingsFromTexts(texts, &problems);
  EXPECT_EQ(tr::keysText(b.keys(Action::SteerLeft)), "left,") << describe(b);
  EXPECT_EQ(tr::keysText(b.keys(Action::Throttle)), "a,up");
  EXPECT_EQ(tr::keysText(b.keys(Action::Brake)), ",s") << "the first action stored keeps Up";
  EXPECT_EQ(tr::keysText(b.keys(Action::SteerRight)), "right,d") << "the rest are defaults";
  // One problem is for the damaged text and one for the key stored twice. Leaving A out of the
  // steering's defaults is not reported.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("SteerLeft"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("lft,a"), std::string::npos);
  EXPECT_NE(problems[1].find("up"), std::string::npos) << problems[1];
}

TEST(AxisMapping, ReboundKeysDriveTheAxesAndTheKeysTheyReplacedNoLonger) {
  tr::Input in;
  KeyBindings b = KeyBindings::defaults();
  b.bind({Action::Throttle, 1}, Key::I);       // I takes W's place: W works nothing now
  b.bind({Action::SteerLeft, 0}, Key::J);      // J takes Left's
  b.bind({Action::Handbrake, 0}, Key::K);      // K takes Space's
  b.bind({Action::Recover, 1}, Key::Keypad0);  // a second key for the put-back
  in.setBindings(b);
  struct Case {
    Key key;
    const char* axis;
    float value;
  };
  // The replaced keys are in the table with 0, so a mapping that still looked at fixed keys would
  // fail. Recover has a key in both places, and either one alone gives 1.
  for (Case c : {Case{Key::I, "Vertical", 1.f}, Case{Key::W, "Vertical", 0.f},
                 Case{Key::J, "Horizontal", -1.f}, Case{Key::Left, "Horizontal", 0.f},
                 Case{Key::A, "Horizontal", -1.f}, Case{Key::K, "Handbrake", 1.f},
                 Case{Key::Space, "Handbrake", 0.f}, Case{Key::Keypad0, "Recover", 1.f},
                 Case{Key::Backspace, "Recover", 1.f}}) {
    SCOPED_TRACE(std::string(tr::keyName(c.key)));
    in.feedKey(c.key, true);
    // A whole second lets an eased axis reach its end, and the same after the release brings it
    // back to 0, so each case starts from rest on the shared Input.
    in.beginFrame(1.f);
    EXPECT_EQ(in.axis(c.axis), c.value);
    EXPECT_EQ(in.actionHeld(Action::Throttle), c.key == Key::I);
    in.feedKey(c.key, false);
    in.beginFrame(1.f);
    EXPECT_EQ(in.axis(c.axis), 0.f);
  }
  in.feedKey(Key::R, true);
  // Both edges come before the frame, so R is down in it but no longer held. Code that asks only
  // actionHeld() would miss such a tap.
  in.feedKey(Key::R, false);
  in.beginFrame();
  EXPECT_TRUE(in.actionDown(Action::Reverse));
  EXPECT_TRUE(in.actionHeldOrTapped(Action::Reverse)) << "a tap between frames counts";
  EXPECT_FALSE(in.actionHeld(Action::Reverse));
  // This goes by the keys that went down in the frame, so R is found although it has already been
  // let go.
  EXPECT_EQ(in.firstKeyDown(), Key::R);
}
