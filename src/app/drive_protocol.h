// SPDX-License-Identifier: MIT
#pragma once
// The drive protocol: one JSON object a line in, one JSON line out, {"ok":true,...} or
// {"ok":false,"error":"..."}. A bad line gets an error answer and the session goes on.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tr {
class Engine;
class SimulatedAdNetwork;
class GameObject;
class PreferenceStore;
}  // namespace tr

namespace app {

class DriveProtocol {
 public:
  static constexpr long kMaxStepFrames = 1'000'000;  // about 4.6 hours of play

  DriveProtocol(tr::Engine& engine, tr::PreferenceStore& prefs);

  std::string handle(std::string_view line);

  // How one frame runs (the frame loop's step; unset, a headless tick of the fixed frame time),
  // and how a screenshot is taken (nullopt: written; otherwise the reason it was not).
  std::function<void()> runFrame;
  std::function<std::optional<std::string>(const std::string& path)> takeScreenshot;
  // Told when a step begins, and asked between its frames: true ends the step there (a quit
  // came in, or the input ended), and the answer says "interrupted".
  std::function<void()> stepBegins;
  std::function<bool()> stopStepping;
  bool quitRequested() const { return quit_; }
  // The advert network the `ads` command shows and scripts; none: the command says so.
  tr::SimulatedAdNetwork* adNetwork = nullptr;

 private:
  using Json = nlohmann::json;
  using Handler = std::function<Json(const Json&)>;

  // The commands and their arguments ("object" is a name or a path Root/Child/...; "component"
  // a component class on it; "static" a class-wide field as "Class::field"). Answers are
  // {"ok":true,...} with the members named; `screenshot` ("path") and `quit` are in the table.
  Json load(const Json& in);     // "scene", optional "mode": "single" / "additive" → "scenes"
  Json step(const Json& in);     // "frames" (int) or "seconds" → "frame", "time"
  Json state(const Json& in);    // — → "active", "scenes", "timeScale", "notices", "worldHash"
  Json prefGet(const Json& in);  // "key" → "int", "text"
  Json prefSet(const Json& in);  // "key", and "int" and/or "text"
  Json query(const Json& in);    // "object" → "found", "name", "tag", "active", "position", ...
  Json get(const Json& in);      // "object" + "component" + "field", or "static" → "value"
  Json set(const Json& in);      // as get, plus "value"
  Json call(const Json& in);     // "object", "component", "op", optional "arg" (int)
  Json active(const Json& in);   // "object", "value" (bool)
  Json place(const Json& in);    // "object", "position" [x,y,z], optional "rotation" [x,y,z,w]
  Json tagged(const Json& in);   // "tag" → "objects": the query answer of each
  Json click(const Json& in);    // "object": pointer down, up and click through the event system
  Json pointer(const Json& in);  // "event" (down/up/enter/exit/click/drag/end_drag), "object"
                                 // or "position" [x,y]
  Json key(const Json& in);      // "key" (escape, left, space, ...), "down" (bool)
  Json axis(const Json& in);     // "name" (Horizontal, Vertical, Accelerator, Brake), "value"
  Json tilt(const Json& in);     // "x": the device's sideways acceleration
  Json events(const Json& in);   // optional "since" (int) → "events" (with parameters), "count"
  // `ads`: optional "banner", "interstitial", "rewarded": "ready" (loaded now), "none" (dropped),
  // "fill" or "fail" (what the next load does); "next_rewarded": "reward", "close" or "fail" (the
  // showing video ends so, or the next one shown); "enabled" (bool), "fill" (0 … 1), "close"
  // (true: close the advert on screen). Answers the network's state, counts included.
  Json ads(const Json& in);

  tr::GameObject& object(const Json& in);
  Json describe(tr::GameObject* o) const;
  tr::GameObject* resolve(const Json& name, const std::string& what) const;
  template <class T>
  Json toJson(const T& value) const;
  template <class T>
  T fromJson(const Json& value, const std::string& what) const;

  tr::Engine& engine_;
  tr::PreferenceStore& prefs_;
  std::map<std::string, Handler, std::less<>> handlers_;
  bool quit_ = false;
};

}  // namespace app
