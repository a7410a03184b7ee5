// SPDX-License-Identifier: MIT
#include "app/drive_protocol.h"

#include <gtest/gtest.h>

#include "app/launch.h"
#include "content/catalogue.h"
#include "platform/ads/simulated_network.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "support/scene_fixture.h"

namespace {

using Json = nlohmann::json;

// Runs each test against a real engine with DemoScene loaded, sending JSON lines to a
// DriveProtocol and reading its JSON answers. Tests go through ok() or error(), which both call
// send() and check the "ok" flag before handing back the answer or its error text. The engine and
// store come from SceneFixture; as a base it is constructed before the protocol member that refers
// to them. Some tests also look at the engine or store directly, to see that a command had its
// effect and not just a good answer.
struct Protocol : ::testing::Test, test::SceneFixture {
  app::DriveProtocol protocol{engine, *store};
  tr::log::Sink previous = nullptr;

  void SetUp() override {
    // The sink is shared by the whole process, so the old one is kept and put back in TearDown for
    // the tests that follow.
    previous = tr::log::setSink([](std::string_view, std::string_view) {});
    content::registerClassFields();
    engine.scenes().loadScene("DemoScene");
  }
  void TearDown() override { tr::log::setSink(previous); }

  // An answer has to fit on one line, as the request does, so a newline inside it counts as a
  // failure. Json::parse throws on text that is not JSON, which also fails the test.
  Json send(const std::string& line) {
    std::string out = protocol.handle(line);
    EXPECT_EQ(out.find('\n'), std::string::npos);
    return Json::parse(out);
  }
  // The expectation does not stop the test; it prints the request and the full answer, so a
  // failure deep in a long session can be traced to its line.
  Json ok(const std::string& line) {
    Json a = send(line);
    EXPECT_EQ(a["ok"], true) << line << " → " << a.dump();
    return a;
  }
  // A missing "error" member becomes an empty text, so the caller's comparison fails with a
  // readable message instead of an exception.
  std::string error(const std::string& line) {
    Json a = send(line);
    EXPECT_EQ(a["ok"], false) << line;
    return a.value("error", "");
  }
};

}  // namespace

TEST_F(Protocol, BadLinesGetAnErrorAnswerAndTheSessionGoesOn) {
  struct Case {
    const char* line;
    const char* error;
  };
  // The lines fail at different depths: not JSON, wrong shape, unknown command, unknown scene,
  // object, component or field, then a value of the wrong type or range. All go through one
  // session.
  for (
      Case c : {
          Case{"not json", "the line is not JSON"},
          Case{"[1,2]", "the line must be a JSON object"},
          Case{R"({"cmd":7})", "\"cmd\" must be a text"},
          Case{R"({})", "missing \"cmd\""},
          Case{R"({"cmd":"fly"})", "unknown command \"fly\""},
          Case{R"({"cmd":"load","scene":"Nowhere"})", "no scene \"Nowhere\" in the catalogue"},
          Case{R"({"cmd":"load","scene":"DemoOverlay","mode":"sideways"})",
               "\"mode\" must be \"single\" or \"additive\""},
          Case{R"({"cmd":"get","object":"Ghost","component":"DemoCounter","field":"count"})",
               "no object \"Ghost\""},
          Case{R"({"cmd":"get","object":"DemoManager","component":"Nope","field":"count"})",
               "no component Nope on \"DemoManager\""},
          Case{R"({"cmd":"get","object":"DemoManager","component":"DemoCounter","field":"x"})",
               "no field DemoCounter.x"},
          Case{R"({"cmd":"get","static":"DemoCounter::nothing"})",
               "no class-wide field \"DemoCounter::nothing\""},
          Case{
              R"({"cmd":"set","object":"DemoManager","component":"DemoCounter","field":"count","value":1.5})",
              "the value of DemoCounter.count must be a whole number"},
          Case{
              R"({"cmd":"set","object":"DemoManager","component":"DemoCounter","field":"speed","value":1e300})",
              "the value of DemoCounter.speed is out of range"},
          Case{
              R"({"cmd":"set","object":"DemoManager","component":"DemoCounter","field":"lamp","value":"Ghost"})",
              "no object \"Ghost\""},
          Case{
              R"({"cmd":"set","object":"DemoManager","component":"DemoCounter","field":"label","value":"Lamp"})",
              "\"Lamp\" has no component of the type DemoCounter.label holds"},
          Case{R"({"cmd":"call","object":"DemoManager","component":"DemoCounter","op":"fly"})",
               "no operation DemoCounter.fly"},
          Case{
              R"({"cmd":"call","object":"DemoManager","component":"DemoCounter","op":"add","arg":"2"})",
              "\"arg\" must be a whole number"},
          Case{R"({"cmd":"step","frames":-1})", "the number of frames must be 0 to 1000000"},
          Case{R"({"cmd":"place","object":"Lamp","position":[1,2]})",
               "\"position\" must be an array of 3 numbers"},
          Case{R"({"cmd":"place","object":"Lamp","position":[1,2,3],"rotation":[0,0,0,0]})",
               "\"rotation\" must not be all zero"},
          Case{R"({"cmd":"click","object":"Lamp"})", "nothing on \"Lamp\" takes clicks"},
          Case{R"({"cmd":"pointer","object":"PlusButton","event":"wiggle"})",
               "unknown pointer event \"wiggle\""},
          Case{R"({"cmd":"key","key":"hyper","down":true})", "unknown key \"hyper\""},
          Case{R"({"cmd":"pref.set","key":"COINS"})", "pref.set needs \"int\" or \"text\""},
          Case{R"({"cmd":"pref.set","key":"COINS","int":3000000000})", "\"int\" is out of range"},
          Case{R"({"cmd":"screenshot","path":"/tmp/x.png"})",
               "no rendering in --headless runs: drive with a display"},
      }) {
    // The whole message is compared, so changing any wording in the protocol means changing it
    // here too.
    EXPECT_EQ(error(c.line), c.error) << c.line;
  }
  // A good command after all the bad ones shows that none of them left the session unusable.
  ok(R"({"cmd":"state"})");
}

TEST_F(Protocol, GetSetAndCallReachFieldsOperationsAndClassWideFields) {
  ok(R"({"cmd":"step","frames":1})");
  ok(R"({"cmd":"set","object":"DemoManager","component":"DemoCounter","field":"count","value":41})");
  // 41 + 1 gives 42. No frame is stepped between the call and the checks, so the label has to be
  // refreshed within the call itself.
  ok(R"({"cmd":"call","object":"DemoManager","component":"DemoCounter","op":"increment"})");
  Json label =
      ok(R"({"cmd":"get","object":"DemoManager","component":"DemoCounter","field":"label"})");
  EXPECT_EQ(label["value"]["name"], "CountText");
  EXPECT_EQ(label["value"]["text"], "Count: 42");
  // An object can be named by its path, as here, or by its bare name, as with "CountText" further
  // down.
  EXPECT_EQ(ok(R"({"cmd":"query","object":"Canvas/CountText"})")["text"], "Count: 42");

  // Null clears an object reference. Reading it afterwards is still a good answer, with "found"
  // false in the value.
  ok(R"({"cmd":"set","object":"DemoManager","component":"DemoCounter","field":"lamp","value":null})");
  EXPECT_EQ(ok(R"({"cmd":"get","object":"DemoManager","component":"DemoCounter","field":"lamp"})")
                ["value"]["found"],
            false);

  // A class-wide field outlives the scene and may hold clicks from earlier tests in the same
  // process, so the check compares with the value before and not with a fixed number.
  int before = ok(R"({"cmd":"get","static":"DemoCounter::clicks"})")["value"];
  ok(R"({"cmd":"click","object":"PlusFiveButton"})");
  EXPECT_EQ(ok(R"({"cmd":"get","static":"DemoCounter::clicks"})")["value"], before + 1);
  // The click adds 5 to the 42 from above.
  EXPECT_EQ(ok(R"({"cmd":"query","object":"CountText"})")["text"], "Count: 47");
  ok(R"({"cmd":"set","static":"DemoCounter::clicks","value":0})");
  EXPECT_EQ(ok(R"({"cmd":"get","static":"DemoCounter::clicks"})")["value"], 0);
}

TEST_F(Protocol, SteppingScenesObjectsInputAndPreferences) {
  Json st = ok(R"({"cmd":"step","seconds":2})");
  // Seconds are turned into frames at 60 a second, so 2 seconds make 120 frames.
  EXPECT_EQ(st["frame"], 120);
  EXPECT_EQ(
      ok(R"({"cmd":"get","object":"DemoManager","component":"DemoCounter","field":"seconds"})")
          ["value"],
      1);

  Json loaded = ok(R"({"cmd":"load","scene":"DemoOverlay","mode":"additive"})");
  // An additive load keeps the scene that was there: both are listed in load order, and the first
  // stays the active one.
  EXPECT_EQ(loaded["scenes"], Json::array({"DemoScene", "DemoOverlay"}));
  EXPECT_EQ(ok(R"({"cmd":"state"})")["active"], "DemoScene");
  EXPECT_EQ(ok(R"({"cmd":"pointer","position":[1170,540],"event":"down"})")["hit"],
            "OverlayCanvas/OverlayPanel");

  Json q = ok(R"({"cmd":"active","object":"Lamp","value":false})");
  EXPECT_EQ(q["active"], false);
  // A tag search passes over inactive objects, so Lamp has to be switched on again before the
  // later search can find it.
  EXPECT_EQ(ok(R"({"cmd":"tagged","tag":"RedLightLayer"})")["objects"].size(), 0u);
  ok(R"({"cmd":"active","object":"Lamp","value":true})");
  Json placed = ok(R"({"cmd":"place","object":"Lamp","position":[1,2,3],"rotation":[0,1,0,0]})");
  EXPECT_EQ(placed["position"], Json::array({1.0, 2.0, 3.0}));
  EXPECT_EQ(ok(R"({"cmd":"tagged","tag":"RedLightLayer"})")["objects"][0]["name"], "Lamp");

  // An axis value is limited to the range -1 to 1, so -3 is accepted and stored as -1. The answer
  // reports the stored value, not the one sent.
  EXPECT_EQ(ok(R"({"cmd":"axis","name":"Horizontal","value":-3})")["value"], -1.0);
  EXPECT_EQ(engine.input().axis("Horizontal"), -1.f);
  ok(R"({"cmd":"tilt","x":0.4})");
  EXPECT_FLOAT_EQ(engine.input().acceleration().x, 0.4f);
  // The press is sent before the step and checked right after it, because getKeyDown concerns the
  // frame in which a key goes down.
  ok(R"({"cmd":"key","key":"escape","down":true})");
  ok(R"({"cmd":"step"})");
  EXPECT_TRUE(engine.input().getKeyDown(tr::Key::Escape));

  // A key that was never written reads as 0 and an empty text, not as an error.
  Json absent = ok(R"({"cmd":"pref.get","key":"LevelOn"})");
  EXPECT_EQ(absent["int"], 0);
  EXPECT_EQ(absent["text"], "");
  ok(R"({"cmd":"pref.set","key":"CONFIGVALUE","text":"2"})");
  EXPECT_EQ(store->getString("CONFIGVALUE"), "2");
  // Query answers a missing object with "found" false, whereas get treats it as an error. A script
  // can therefore use query to test whether something exists.
  EXPECT_EQ(ok(R"({"cmd":"query","object":"Nobody"})")["found"], false);

  EXPECT_FALSE(protocol.quitRequested());
  // Quit is answered like any other command and only raises a flag, which the owner of the
  // protocol reads through quitRequested().
  ok(R"({"cmd":"quit"})");
  EXPECT_TRUE(protocol.quitRequested());
}

TEST_F(Protocol, AdsShowsTheNetworkAndScriptsEveryPath) {
  // Without a network attached, even the plain status request is refused.
  EXPECT_NE(error(R"({"cmd":"ads"})").find("no advert network"), std::string::npos);
  // A fill of 0 makes ordinary loads fail, so a filled one below must come from the script. With
  // no latency, one stepped frame is enough for a load to finish.
  tr::SimulatedAdNetwork net(engine, {.fill = 0.f, .latencyMs = 0});
  protocol.adNetwork = &net;
  auto& video = net.rewardBasedVideo();
  int rewards = 0, closes = 0;
  auto r = video.onAdRewarded.subscribe([&](const tr::AdReward&) { ++rewards; });
  auto c = video.onAdClosed.subscribe([&] { ++closes; });

  Json s = ok(R"({"cmd":"ads"})");
  EXPECT_EQ(s["fill"], 0.f);
  EXPECT_EQ(s["rewarded"]["loaded"], false);

  // The next load fills although the network's fill is 0.
  EXPECT_EQ(ok(R"({"cmd":"ads","rewarded":"fill"})")["rewarded"]["nextLoad"], "fill");
  video.loadAd({}, "");
  ok(R"({"cmd":"step","frames":1})");
  EXPECT_EQ(ok(R"({"cmd":"ads"})")["rewarded"]["loaded"], true);
  video.show();
  // The advert is already open after show(), so the scripted outcome applies to it at once: one
  // reward and one close arrive without a frame being stepped.
  s = ok(R"({"cmd":"ads","next_rewarded":"reward"})");
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(s["rewarded"]["shows"], 1);
  EXPECT_EQ(s["rewarded"]["rewards"], 1);
  EXPECT_EQ(s["rewarded"]["shown"], false);

  // Ready at once, then closed early by the script.
  EXPECT_EQ(ok(R"({"cmd":"ads","rewarded":"ready"})")["rewarded"]["loaded"], true);
  video.show();
  ok(R"({"cmd":"ads","next_rewarded":"close"})");
  // An early close raises only the closed event, so rewards stay at 1 while closes go to 2.
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closes, 2);

  // Off, as a phone without a connection.
  s = ok(R"({"cmd":"ads","enabled":false,"fill":1})");
  EXPECT_EQ(s["enabled"], false);
  // The fill is now 1, so the failure counted below comes from the network being off and not from
  // an unfilled request.
  video.loadAd({}, "");
  ok(R"({"cmd":"step","frames":1})");
  EXPECT_EQ(ok(R"({"cmd":"ads"})")["rewarded"]["failures"], 1);

  // A bad argument changes nothing.
  EXPECT_NE(error(R"({"cmd":"ads","enabled":true,"banner":"maybe"})").find("\"banner\" must be"),
            std::string::npos);
  // "enabled" was valid and stood before the bad "banner", yet it is still false: the arguments
  // are checked before any of them is applied.
  EXPECT_EQ(ok(R"({"cmd":"ads"})")["enabled"], false);
  EXPECT_NE(error(R"({"cmd":"ads","next_rewarded":"skip"})").find("next_rewarded"),
            std::string::npos);
  EXPECT_NE(error(R"({"cmd":"ads","fill":2})").find("between 0 and 1"), std::string::npos);
  // net is a local and is destroyed when this test body ends, before the fixture's protocol, so
  // the pointer must not outlive it.
  protocol.adNetwork = nullptr;
}

// Reloading the game scene from a call outside a frame used to free the manager mid-call.
TEST_F(Protocol, ACallThatReloadsTheGameSceneCompletesAndTheSceneComesBack) {
  ok(R"({"cmd":"pref.set","key":"LevelNo","int":1})");
  ok(R"({"cmd":"pref.set","key":"Mode","int":2})");
  ok(R"({"cmd":"load","scene":"GameScene"})");
  ok(R"({"cmd":"step","frames":5})");
  for (int no : {0, 1}) {
    // The adjacent literals join into one before the + is applied, so the request ends in "arg":0}
    // or "arg":1}.
    ok(R"({"cmd":"call","object":"GameSceneManager","component":"GameSceneManager",)"
       R"("op":"loadLastCheckPointIfAny","arg":)" +
       std::to_string(no) + "}");
    // Checked before any frame is stepped: the reload must leave exactly one GameScene, neither an
    // empty list nor a second copy.
    EXPECT_EQ(ok(R"({"cmd":"state"})")["scenes"], Json::array({"GameScene"}));
    ok(R"({"cmd":"step","frames":2})");
  }
  ok(R"({"cmd":"call","object":"GameSceneManager","component":"GameSceneManager",)"
     R"("op":"loadLastSaveAction"})");
  EXPECT_EQ(ok(R"({"cmd":"query","object":"GameSceneManager"})")["found"], true);
}

TEST_F(Protocol, NumbersTheGameCannotHoldAreRefusedAndChangeNothing) {
  // These two values are the baseline; the checks after the loop expect to find them untouched by
  // the refused lines.
  ok(R"({"cmd":"pref.set","key":"COINS","int":1500})");
  ok(R"({"cmd":"place","object":"Lamp","position":[1,2,3]})");
  struct Case {
    const char* line;
    const char* error;
  };
  // The integers sit just past a limit: 18446744073709551615 is the largest unsigned 64-bit number
  // and would turn into -1 if cut to 32 bits, and 2147483648 is one more than an int holds. The
  // largest float is about 3.4e38, so 3.5e38 is refused although a double holds it easily.
  for (Case c : {
           Case{R"({"cmd":"pref.set","key":"COINS","int":18446744073709551615})",
                "\"int\" is out of range"},
           Case{R"({"cmd":"pref.set","key":"COINS","int":9223372036854775808})",
                "\"int\" is out of range"},
           Case{R"({"cmd":"pref.set","key":"COINS","int":2147483648})", "\"int\" is out of range"},
           Case{R"({"cmd":"pref.set","key":"COINS","int":-2147483649})", "\"int\" is out of range"},
           Case{R"({"cmd":"place","object":"Lamp","position":[1e39,0,0]})",
                "\"position\" is out of range"},
           Case{R"({"cmd":"place","object":"Lamp","position":[0,0,0],"rotation":[0,-4e38,0,1]})",
                "\"rotation\" is out of range"},
           Case{R"({"cmd":"pointer","position":[0,1e300],"event":"down"})",
                "\"position\" is out of range"},
           Case{R"({"cmd":"axis","name":"Horizontal","value":-1e40})", "\"value\" is out of range"},
           Case{R"({"cmd":"tilt","x":3.5e38})", "\"x\" is out of range"},
           Case{R"({"cmd":"call","object":"DemoManager","component":"DemoCounter","op":"add",)"
                R"("arg":18446744073709551615})",
                "\"arg\" is out of range"},
           Case{R"({"cmd":"step","frames":1000001})", "the number of frames must be 0 to 1000000"},
           Case{R"({"cmd":"step","seconds":1e300})", "the number of frames must be 0 to 1000000"},
       }) {
    EXPECT_EQ(error(c.line), c.error) << c.line;
  }
  EXPECT_EQ(store->getInt("COINS"), 1500);
  EXPECT_EQ(ok(R"({"cmd":"query","object":"Lamp"})")["position"], Json::array({1.0, 2.0, 3.0}));
  EXPECT_EQ(engine.input().axis("Horizontal"), 0.f);
  // No frame has run, so the two refused steps did not advance part of the way before failing.
  EXPECT_EQ(engine.time().frameCount, 0);

  // Large components that fit a float still make a unit rotation.
  Json q = ok(R"({"cmd":"place","object":"Lamp","position":[0,0,0],"rotation":[0,3e38,0,3e38]})");
  // Squaring 3e38 overflows a float, so the length has to be worked out in a wider type or after
  // scaling. Two equal components then each become 1/√2, about 0.7071.
  EXPECT_NEAR(q["rotation"][1].get<double>(), std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(q["rotation"][3].get<double>(), std::sqrt(0.5), 1e-6);
}

// A store that cannot save (here: as when no file could be used) answers pref.set with an error;
// the value reads back for the run, and the player is told once.
TEST(ProtocolStore, AWriteThatIsNotSavedAnswersAnErrorAndThePlayerIsToldOnce) {
  // Declared first so that it is destroyed last: the binding, the engine and the protocol below
  // all refer to it.
  auto store = tr::makeUnsavedPreferenceStore("the disk is full");
  tr::Prefs::Binding binding(*store);
  // quiet holds the sink that was in place before, not the silent one, and is put back at the end
  // of the test.
  auto quiet = tr::log::setSink([](std::string_view, std::string_view) {});
  tr::Engine engine;
  content::registerScenes(engine.catalogue());
  engine.scenes().loadScene("DemoScene");
  app::tellPlayerOfUnsavedProgress(engine, *store);
  app::DriveProtocol protocol(engine, *store);
  auto send = [&](const char* line) { return Json::parse(protocol.handle(line)); };

  // Writing twice shows the difference between the two reports: each failed write answers with its
  // own error, but the player's notices below hold a single line.
  for (int i = 0; i < 2; ++i) {
    Json a = send(R"({"cmd":"pref.set","key":"COINS","int":5})");
    EXPECT_EQ(a["ok"], false);
    EXPECT_EQ(a["error"], "\"COINS\" was not saved: the disk is full");
  }
  EXPECT_EQ(send(R"({"cmd":"pref.get","key":"COINS"})")["int"], 5);
  send(R"({"cmd":"step","frames":1})");
  EXPECT_EQ(send(R"({"cmd":"state"})")["notices"],
            Json::array({"progress cannot be saved: the disk is full"}));
  tr::log::setSink(quiet);
}

// A headless session's keys reach the car through the same mapping as the window's: the
// arrows drive and steer, Space pulls the hand brake.
TEST_F(Protocol, KeysDriveTheCarInAHeadlessSession) {
  ok(R"({"cmd":"load","scene":"TestTrack"})");
  ok(R"({"cmd":"step"})");
  ok(R"({"cmd":"call","object":"GameSceneManager","component":"GameSceneManager",)"
     R"("op":"helppanalshowornot"})");
  ok(R"({"cmd":"step","seconds":1.5})");
  // A key stays down until a line with "down" false arrives, so the throttle is held through all
  // the frames of the next step.
  ok(R"({"cmd":"key","key":"up","down":true})");
  ok(R"({"cmd":"step","seconds":3})");
  // Asks the protocol anew on every call, so it gives the speed at that point in the session.
  auto speed = [&] {
    return ok(R"({"cmd":"get","object":"PlayerCar","component":"CarController",)"
              R"("field":"speedKmh"})")["value"]
        .get<float>();
  };
  EXPECT_GT(speed(), 30.f);
  ok(R"({"cmd":"key","key":"right","down":true})");
  ok(R"({"cmd":"step","seconds":1})");
  const Json r = ok(R"({"cmd":"query","object":"PlayerCar"})")["rotation"];
  // The rotation is a quaternion in the order x, y, z, w. The expression below is the x part of
  // the turned forward axis: for a pure turn by angle a about y it equals sin a, so 0.1 asks for a
  // little under 6 degrees to the right.
  const float x = r[0], y = r[1], z = r[2], w = r[3];
  EXPECT_GT(2.f * (x * z + w * y), 0.1f) << "the car points right of where it set off";
  // Steering and throttle are released before the hand brake is pulled, so the engine does not
  // work against it while the car stops.
  ok(R"({"cmd":"key","key":"right","down":false})");
  ok(R"({"cmd":"key","key":"up","down":false})");
  ok(R"({"cmd":"key","key":"space","down":true})");
  ok(R"({"cmd":"step"})");
  // One stepped frame is enough for the pressed key to show up in the class-wide input value.
  EXPECT_EQ(ok(R"({"cmd":"get","static":"CarInput::handbrakevalue"})")["value"], 1.0);
  ok(R"({"cmd":"step","seconds":3})");
  EXPECT_LT(speed(), 1.f);
  // Releasing the key must bring the value back to 0. The field is class-wide, so this also keeps
  // a pulled brake from carrying over into later tests.
  ok(R"({"cmd":"key","key":"space","down":false})");
  ok(R"({"cmd":"step"})");
  EXPECT_EQ(ok(R"({"cmd":"get","static":"CarInput::handbrakevalue"})")["value"], 0.0);
}
