// SPDX-License-Identifier: MIT
#include "app/drive_protocol.h"

#include <cstdio>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/ads/simulated_network.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "platform/world_hash.h"

namespace app {

namespace {

using Json = nlohmann::json;

// Thrown inside a handler to answer with an error; never leaves handle().
struct ProtocolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Because it does not return, callers can use an iterator, pointer or optional right after their
// check. `handle()` turns the message into an answer with "ok" false.
[[noreturn]] void fail(const std::string& message) {
  throw ProtocolError(message);
}

// The reference points into the request, so it is valid only as long as `in` is.
const Json& need(const Json& in, const char* name) {
  auto it = in.find(name);
  if (it == in.end()) fail(std::string("missing \"") + name + "\"");
  return *it;
}

std::string needString(const Json& in, const char* name) {
  const Json& v = need(in, name);
  if (!v.is_string()) fail(std::string("\"") + name + "\" must be a text");
  return v.get<std::string>();
}

bool needBool(const Json& in, const char* name) {
  const Json& v = need(in, name);
  if (!v.is_boolean()) fail(std::string("\"") + name + "\" must be true or false");
  return v.get<bool>();
}

double needNumber(const Json& v, const std::string& what) {
  if (!v.is_number()) fail(what + " must be a number");
  double d = v.get<double>();
  // A NaN would pass later range tests such as `s < 0`, so it is stopped here.
  if (!std::isfinite(d)) fail(what + " must be finite");
  return d;
}

int needInt(const Json& v, const std::string& what) {
  // The test is on the JSON type, not on the value: 3.0 is a floating-point number and is refused.
  if (!v.is_number_integer()) fail(what + " must be a whole number");
  // 2^63 and more arrive unsigned; read as signed they would wrap.
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) {
      fail(what + " is out of range");
    }
    return static_cast<int>(v.get<std::uint64_t>());
  }
  auto n = v.get<std::int64_t>();
  // Negative numbers reach this point, as the parser stores whole numbers without a minus sign as
  // unsigned. So -2147483649 is refused here and 2147483648 in the branch above.
  if (n < INT32_MIN || n > INT32_MAX) fail(what + " is out of range");
  return static_cast<int>(n);
}

// A number that fits a float (positions, axes): larger ones would become infinite.
float needFloat(const Json& v, const std::string& what) {
  // Read as a double first, so the size can be checked before narrowing: 1e39 is a fine double but
  // lies above the largest float, about 3.4e38.
  double d = needNumber(v, what);
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    fail(what + " is out of range");
  }
  return static_cast<float>(d);
}

// The length must be exactly N, and it is checked before any element is read. Errors in an element
// carry the name of the whole value, not the index.
template <int N>
glm::vec<N, float> needVector(const Json& v, const std::string& what) {
  if (!v.is_array() || v.size() != N)
    fail(what + " must be an array of " + std::to_string(N) + " numbers");
  glm::vec<N, float> out;
  for (int i = 0; i < N; ++i) out[i] = needFloat(v[static_cast<std::size_t>(i)], what);
  return out;
}

template <int N>
Json vectorJson(const glm::vec<N, float>& v) {
  Json a = Json::array();
  for (int i = 0; i < N; ++i) a.push_back(v[i]);
  return a;
}

// Gives 16 hexadecimal digits with leading zeros, plus the terminator in the buffer. The hash
// travels as text because readers that keep JSON numbers as doubles would lose bits above 2^53.
std::string hexHash(std::uint64_t h) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Returns nothing for an unknown name, which leaves the wording of the error to the caller.
std::optional<tr::PointerEventKind> pointerKind(std::string_view name) {
  using K = tr::PointerEventKind;
  if (name == "down") return K::Down;
  if (name == "up") return K::Up;
  if (name == "enter") return K::Enter;
  if (name == "exit") return K::Exit;
  if (name == "click") return K::Click;
  if (name == "drag") return K::Drag;
  if (name == "end_drag") return K::EndDrag;
  return std::nullopt;
}

}  // namespace

DriveProtocol::DriveProtocol(tr::Engine& engine, tr::PreferenceStore& prefs)
    : engine_(engine), prefs_(prefs) {
  // Turns a member function into a plain callable for the table. The callables keep `this`, so
  // they are valid only while this object stays at its address.
  auto bind = [this](Json (DriveProtocol::*fn)(const Json&)) {
    return [this, fn](const Json& in) { return (this->*fn)(in); };
  };
  // A new command needs an entry here; `handle()` finds it by name. A handler gets the whole
  // request object, including "cmd", and reports failure by throwing.
  handlers_ = {
      {"load", bind(&DriveProtocol::load)},
      {"step", bind(&DriveProtocol::step)},
      {"state", bind(&DriveProtocol::state)},
      {"pref.get", bind(&DriveProtocol::prefGet)},
      {"pref.set", bind(&DriveProtocol::prefSet)},
      {"query", bind(&DriveProtocol::query)},
      {"get", bind(&DriveProtocol::get)},
      {"set", bind(&DriveProtocol::set)},
      {"call", bind(&DriveProtocol::call)},
      {"active", bind(&DriveProtocol::active)},
      {"place", bind(&DriveProtocol::place)},
      {"tagged", bind(&DriveProtocol::tagged)},
      {"click", bind(&DriveProtocol::click)},
      {"pointer", bind(&DriveProtocol::pointer)},
      {"key", bind(&DriveProtocol::key)},
      {"axis", bind(&DriveProtocol::axis)},
      {"tilt", bind(&DriveProtocol::tilt)},
      {"events", bind(&DriveProtocol::events)},
      {"ads", bind(&DriveProtocol::ads)},
      {"screenshot",
       [this](const Json& in) {
         std::string path = needString(in, "path");
         // The hook is looked at when the command arrives, so it can be set after construction. A
         // text returned by it is an error message; an empty optional means the picture was
         // written.
         if (!takeScreenshot) fail("no rendering in --headless runs: drive with a display");
         if (auto err = takeScreenshot(path)) fail(*err);
         return Json{{"path", path}};
       }},
      {"quit",
       [this](const Json&) {
         // Only raises the flag: the command is still answered like the others, and nothing is
         // torn down here.
         quit_ = true;
         return Json::object();
       }},
  };
}

// Takes one request line and returns one answer line. Protocol errors and the JSON library's
// exceptions become answers with "ok" false, so one bad line does not end the session; other
// exceptions pass through to the caller.
std::string DriveProtocol::handle(std::string_view line) {
  Json answer;
  try {
    // With exceptions off, a syntax error comes back as a discarded value, which is tested before
    // anything else is read.
    Json in = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (in.is_discarded()) fail("the line is not JSON");
    if (!in.is_object()) fail("the line must be a JSON object");
    std::string cmd = needString(in, "cmd");
    auto it = handlers_.find(cmd);
    if (it == handlers_.end()) fail("unknown command \"" + cmd + "\"");
    // Game code a command reaches (an operation, a click, an activation) runs as in a frame: the
    // loads and destroys it asks for happen once it has returned. A load command is the app's own.
    std::optional<tr::Engine::DispatchScope> scope;
    // Declared inside the try block, the scope closes when the block is left, also when a handler
    // throws. That is before the answer becomes text, but after the handler has gathered its
    // fields, so those describe the world as it was while the scope was open.
    if (cmd != "load") scope.emplace(engine_);
    answer = it->second(in);
    // Handlers must return a JSON object, since indexing an array with "ok" would throw. Any "ok"
    // they set themselves is overwritten.
    answer["ok"] = true;
  } catch (const ProtocolError& e) {
    answer = Json{{"ok", false}, {"error", e.what()}};
  } catch (const Json::exception& e) {
    answer = Json{{"ok", false}, {"error", std::string("bad value: ") + e.what()}};
  }
  // Invalid UTF-8 from a text field is replaced rather than aborting the answer.
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// For commands that need an object to act on: a missing one is an error here, whereas `query`
// answers "found": false.
tr::GameObject& DriveProtocol::object(const Json& in) {
  std::string name = needString(in, "object");
  tr::GameObject* o = engine_.findAny(name);
  if (!o) fail("no object \"" + name + "\"");
  return *o;
}

// Accepts null and answers "found": false, so an empty reference in a field and an unknown name in
// `query` look alike to the client. Rotation is listed as x, y, z, w, the order in which `place`
// reads it.
DriveProtocol::Json DriveProtocol::describe(tr::GameObject* o) const {
  if (!o) return Json{{"found", false}};
  const tr::Transform& t = o->transform();
  tr::Quat q = t.rotation();
  Json out{{"found", true},
           {"name", o->name()},
           {"path", o->path()},
           {"scene", o->scene().name()},
           {"tag", o->tag()},
           {"layer", o->layer()},
           {"active", o->activeSelf()},
           {"activeInHierarchy", o->activeInHierarchy()},
           {"position", vectorJson<3>(t.position())},
           {"rotation", Json::array({q.x, q.y, q.z, q.w})},
           {"scale", vectorJson<3>(t.localScale())},
           {"children", o->childCount()}};
  // "text" and "fill" appear only when the object has the component, so a client must expect them
  // to be absent.
  if (auto* text = o->getComponent<tr::Text>()) out["text"] = text->text;
  if (auto* image = o->getComponent<tr::Image>()) out["fill"] = image->fill();
  return out;
}

DriveProtocol::Json DriveProtocol::load(const Json& in) {
  std::string scene = needString(in, "scene");
  tr::LoadMode mode = tr::LoadMode::Single;
  if (in.contains("mode")) {
    std::string m = needString(in, "mode");
    if (m == "additive") {
      mode = tr::LoadMode::Additive;
    } else if (m != "single") {
      fail("\"mode\" must be \"single\" or \"additive\"");
    }
  }
  // The name is checked before loading, so an unknown scene gives an error and leaves the loaded
  // scenes alone.
  if (!engine_.catalogue().find(scene)) fail("no scene \"" + scene + "\" in the catalogue");
  engine_.scenes().loadScene(scene, mode);
  // Collected after the load call, so the list shows its outcome rather than repeating the
  // request.
  Json names = Json::array();
  for (tr::Scene* s : engine_.scenes().loadedScenes()) names.push_back(s->name());
  return Json{{"scenes", names}};
}

DriveProtocol::Json DriveProtocol::step(const Json& in) {
  const std::string range = "the number of frames must be 0 to " + std::to_string(kMaxStepFrames);
  // Without "frames" or "seconds" one frame is run. When both are given, "frames" wins and
  // "seconds" is not even checked.
  long frames = 1;
  if (in.contains("frames")) {
    frames = needInt(in["frames"], "\"frames\"");
  } else if (in.contains("seconds")) {
    double s = needNumber(in["seconds"], "\"seconds\"");
    // Range first: rounding a huge double to an integer is undefined.
    if (s < 0 || s / tr::Time::kFixedFrameTime > kMaxStepFrames + 0.5) fail(range);
    // Rounds to the nearest frame: with frames of 1/60 s, 0.51 s is 30.6 frames and runs 31.
    frames = std::lround(s / tr::Time::kFixedFrameTime);
  }
  // Checks "frames", which has only been held to the range of an int so far. It also catches a
  // "seconds" value exactly half a frame over the limit, which passes the test above and then
  // rounds up to one too many.
  if (frames < 0 || frames > kMaxStepFrames) fail(range);
  bool interrupted = false;
  // Called once per command, before the first frame, and also when the count is 0.
  if (stepBegins) stepBegins();
  for (long i = 0; i < frames && !engine_.application().quitRequested(); ++i) {
    // The question is not asked before the first frame, so a step of one or more frames makes
    // progress unless the application is already quitting. A stop seen at i = 3 means that three
    // frames ran.
    if (i > 0 && stopStepping && stopStepping()) {
      interrupted = true;
      break;
    }
    // When the hook is set it runs the whole frame in place of the tick; otherwise the engine
    // advances by the fixed frame time, whatever the real time elapsed.
    if (runFrame) {
      runFrame();
    } else {
      engine_.tick(tr::Time::kFixedFrameTime);
    }
  }
  // Passes a quit asked for by the game on to the flag that the quit command sets, so both end the
  // session the same way.
  if (engine_.application().quitRequested()) quit_ = true;
  Json out{{"frame", engine_.time().frameCount}, {"time", engine_.time().time}};
  // An interrupted step is still a success; the client learns from this field and from "frame"
  // that fewer frames ran than it asked for.
  if (interrupted) out["interrupted"] = true;
  return out;
}

DriveProtocol::Json DriveProtocol::state(const Json&) {
  Json names = Json::array();
  for (tr::Scene* s : engine_.scenes().loadedScenes()) names.push_back(s->name());
  return Json{{"active", engine_.scenes().activeSceneName()},
              {"scenes", names},
              {"timeScale", engine_.time().timeScale},
              {"frame", engine_.time().frameCount},
              {"time", engine_.time().time},
              {"notices", engine_.application().notices()},
              {"worldHash", hexHash(tr::worldHash(engine_))}};
}

DriveProtocol::Json DriveProtocol::prefGet(const Json& in) {
  std::string k = needString(in, "key");
  // The request does not say which type the key holds, so the value is read both ways and the
  // client picks.
  return Json{{"int", prefs_.getInt(k)}, {"text", prefs_.getString(k)}};
}

DriveProtocol::Json DriveProtocol::prefSet(const Json& in) {
  std::string k = needString(in, "key");
  std::optional<int> number;
  std::optional<std::string> text;
  // Both values are read and checked before either is written, so a good "int" beside a bad "text"
  // changes nothing.
  if (in.contains("int")) number = needInt(in["int"], "\"int\"");
  if (in.contains("text")) {
    if (!in["text"].is_string()) fail("\"text\" must be a text");
    text = in["text"].get<std::string>();
  }
  if (!number && !text) fail("pref.set needs \"int\" or \"text\"");
  // An unsaved write is an error, although the value reads back for the rest of the run.
  bool saved = true;
  // The write stands to the left of `&&` so that it is carried out whatever came before. In the
  // line below, this keeps a failed number from skipping the text, while the failure itself is
  // still remembered.
  if (number) saved = prefs_.setInt(k, *number) && saved;
  if (text) saved = prefs_.setString(k, *text) && saved;
  if (!saved) fail("\"" + k + "\" was not saved: " + prefs_.lastWriteError());
  return Json::object();
}

DriveProtocol::Json DriveProtocol::query(const Json& in) {
  // Goes past `object()` on purpose of the result: an unknown name is an ordinary answer here, not
  // an error.
  return describe(engine_.findAny(needString(in, "object")));
}

namespace {

// Finds the field for both `get` and `set`. A "static" entry names a class-wide field and takes
// precedence over "object", "component" and "field". `where` receives the field's name for the
// caller's messages. The slot gives access to the live field, so it is used at once and not kept.
tr::FieldSlot findSlot(tr::Engine& engine, const Json& in, std::string& where) {
  if (in.contains("static")) {
    where = needString(in, "static");
    auto slot = tr::ClassFields::find(where);
    if (!slot) fail("no class-wide field \"" + where + "\"");
    return *slot;
  }
  std::string objectName = needString(in, "object");
  tr::GameObject* o = engine.findAny(objectName);
  if (!o) fail("no object \"" + objectName + "\"");
  std::string componentName = needString(in, "component");
  tr::Component* c = o->findComponent(componentName);
  if (!c) fail("no component " + componentName + " on \"" + objectName + "\"");
  std::string field = needString(in, "field");
  where = componentName + "." + field;
  auto slot = tr::findField(*c, field);
  if (!slot) fail("no field " + where);
  return *slot;
}

}  // namespace

namespace {

// Lets the visitors in `get` and `set` choose at compile time between a property, reached through
// its functions, and a plain field, reached through a pointer.
template <class T>
struct IsProperty : std::false_type {};
template <class T>
struct IsProperty<tr::Property<T>> : std::true_type {};

}  // namespace

// References become descriptions of the object they point at, and engine vectors become arrays.
// What is left goes to the JSON library's own conversion, so a new field type that it cannot
// convert stops the build here.
template <class T>
DriveProtocol::Json DriveProtocol::toJson(const T& v) const {
  if constexpr (std::is_same_v<T, tr::ObjectRef>) {
    return describe(v.get());
  } else if constexpr (std::is_same_v<T, tr::AnyComponentRef>) {
    return describe(v.object());
  } else if constexpr (std::is_same_v<T, std::vector<tr::ObjectRef>>) {
    Json a = Json::array();
    for (const auto& r : v) a.push_back(describe(r.get()));
    return a;
  } else if constexpr (std::is_same_v<T, tr::Vec2>) {
    return vectorJson<2>(v);
  } else if constexpr (std::is_same_v<T, tr::Vec3>) {
    return vectorJson<3>(v);
  } else if constexpr (std::is_same_v<T, tr::Vec4>) {
    return vectorJson<4>(v);
  } else {
    return Json(v);
  }
}

// Null clears a reference, while a name that matches nothing is an error, so a misspelt name
// cannot silently empty a field.
tr::GameObject* DriveProtocol::resolve(const Json& name, const std::string& what) const {
  if (name.is_null()) return nullptr;
  if (!name.is_string()) fail(what + " must be an object name, or null");
  tr::GameObject* o = engine_.findAny(name.get<std::string>());
  if (!o) fail("no object \"" + name.get<std::string>() + "\"");
  return o;
}

template <class T>
T DriveProtocol::fromJson(const Json& v, const std::string& what) const {
  if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) fail(what + " must be true or false");
    return v.get<bool>();
  } else if constexpr (std::is_same_v<T, int>) {
    return needInt(v, what);
  } else if constexpr (std::is_same_v<T, float>) {
    return needFloat(v, what);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!v.is_string()) fail(what + " must be a text");
    return v.get<std::string>();
  } else if constexpr (std::is_same_v<T, tr::Vec2>) {
    return needVector<2>(v, what);
  } else if constexpr (std::is_same_v<T, tr::Vec3>) {
    return needVector<3>(v, what);
  } else if constexpr (std::is_same_v<T, tr::Vec4>) {
    return needVector<4>(v, what);
  } else if constexpr (std::is_same_v<T, tr::ObjectRef>) {
    return tr::ObjectRef(resolve(v, what));
  } else {
    // Makes a field type without a branch above a build error instead of a wrong conversion.
    static_assert(std::is_same_v<T, std::vector<tr::ObjectRef>>);
    if (!v.is_array()) fail(what + " must be an array of object names");
    std::vector<tr::ObjectRef> list;
    // The list is built in full before it is returned, so one unknown name leaves the field's old
    // list in place. A null entry becomes an empty reference and keeps its position.
    for (const auto& n : v) list.emplace_back(resolve(n, what));
    return list;
  }
}

DriveProtocol::Json DriveProtocol::get(const Json& in) {
  std::string where;
  tr::FieldSlot slot = findSlot(engine_, in, where);
  Json value = std::visit(
      [this](auto& s) -> Json {
        using S = std::decay_t<decltype(s)>;
        // A property's value is computed by its `get`, while a plain field is read through the
        // pointer in the slot.
        if constexpr (IsProperty<S>::value) {
          return toJson(s.get());
        } else {
          return toJson(*s);
        }
      },
      slot);
  return Json{{"value", value}};
}

DriveProtocol::Json DriveProtocol::set(const Json& in) {
  std::string where;
  tr::FieldSlot slot = findSlot(engine_, in, where);
  const Json& v = need(in, "value");
  const std::string what = "the value of " + where;
  std::visit(
      [&](auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (IsProperty<S>::value) {
          using T = std::decay_t<decltype(s.get())>;
          // A property may come without a setter; calling an empty one would throw an exception
          // that `handle()` does not catch.
          if (!s.set) fail(where + " is read-only");
          s.set(fromJson<T>(v, what));
        } else {
          using T = std::remove_pointer_t<S>;
          // This reference cannot go through `fromJson`: whether an object fits depends on the
          // component type the reference holds, which only the reference itself can test. Null
          // resets it, and an object without that component is refused.
          if constexpr (std::is_same_v<T, tr::AnyComponentRef>) {
            tr::GameObject* o = resolve(v, what);
            if (!o) {
              s->reset();
            } else if (!s->assignFrom(o)) {
              fail("\"" + o->name() + "\" has no component of the type " + where + " holds");
            }
          } else {
            *s = fromJson<T>(v, what);
          }
        }
      },
      slot);
  return Json::object();
}

DriveProtocol::Json DriveProtocol::call(const Json& in) {
  tr::GameObject& o = object(in);
  std::string componentName = needString(in, "component");
  tr::Component* c = o.findComponent(componentName);
  if (!c) fail("no component " + componentName + " on \"" + o.name() + "\"");
  std::optional<int> arg;
  if (in.contains("arg")) arg = needInt(in["arg"], "\"arg\"");
  // `arg` stays empty when the request has none, which lets the operation tell a missing argument
  // from 0. A returned text is the reason for the failure.
  if (auto err = tr::callOperation(*c, needString(in, "op"), arg)) fail(*err);
  return Json::object();
}

DriveProtocol::Json DriveProtocol::active(const Json& in) {
  tr::GameObject& o = object(in);
  o.setActive(needBool(in, "value"));
  // The description is made after the change, so the answer shows the object's own switch and its
  // state in the hierarchy side by side.
  return describe(&o);
}

DriveProtocol::Json DriveProtocol::place(const Json& in) {
  tr::GameObject& o = object(in);
  // Position and rotation are both read and checked before the object is touched, so a bad
  // rotation does not leave it half moved.
  tr::Vec3 p = needVector<3>(need(in, "position"), "\"position\"");
  std::optional<tr::Quat> q;
  if (in.contains("rotation")) {
    tr::Vec4 r = needVector<4>(in["rotation"], "\"rotation\"");
    // Measured in double: the squares of large floats overflow a float.
    const double len =
        std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z + double(r.w) * r.w);
    // A length this small gives no usable direction to divide by. Other lengths are accepted and
    // scaled to one: 0, 0, 0, 2 becomes 0, 0, 0, 1.
    if (len < 1e-6) fail("\"rotation\" must not be all zero");
    auto unit = [len](float c) { return static_cast<float>(c / len); };
    q = tr::math::quat(unit(r.x), unit(r.y), unit(r.z), unit(r.w));
  }
  // A body is moved with its object and left standing still.
  if (auto* rb = o.getComponent<tr::Rigidbody>()) {
    // A body is given position and rotation in one call, so when the request has no rotation, the
    // present one is passed on.
    rb->teleport(p, q.value_or(o.transform().rotation()));
  } else {
    o.transform().setPosition(p);
    if (q) o.transform().setRotation(*q);
  }
  return describe(&o);
}

DriveProtocol::Json DriveProtocol::tagged(const Json& in) {
  Json list = Json::array();
  for (tr::GameObject* o : engine_.findAllWithTag(needString(in, "tag"))) {
    list.push_back(describe(o));
  }
  return Json{{"objects", list}};
}

DriveProtocol::Json DriveProtocol::click(const Json& in) {
  tr::GameObject& o = object(in);
  // Tested before the click so that the client is told the object is inactive, rather than that
  // nothing on it takes clicks.
  if (!o.activeInHierarchy()) fail("\"" + o.name() + "\" is not active");
  if (!engine_.eventSystem().click(o)) fail("nothing on \"" + o.name() + "\" takes clicks");
  return Json::object();
}

DriveProtocol::Json DriveProtocol::pointer(const Json& in) {
  std::string event = needString(in, "event");
  auto kind = pointerKind(event);
  if (!kind) fail("unknown pointer event \"" + event + "\"");
  tr::EventSystem& es = engine_.eventSystem();
  // With "object", the event goes to that object and "position" is not read; without it, the event
  // is played at a screen position as if by a real pointer.
  if (in.contains("object")) {
    tr::GameObject& o = object(in);
    tr::Vec2 at{0.f};
    if (auto* rt = o.getComponent<tr::RectTransform>()) {
      tr::Rect r = rt->screenRect(engine_.screen());
      // Aims at the middle of the rectangle: x 100 and width 40 give 120. An object without a
      // rectangle gets the point 0, 0.
      at = {r.x + r.width / 2, r.y + r.height / 2};
    }
    if (!es.send(o, *kind, at)) fail("nothing on \"" + o.name() + "\" takes " + event);
    return Json::object();
  }
  tr::Vec2 at = needVector<2>(need(in, "position"), "\"position\"");
  // One fixed id for each event, so a "down" on one line and an "up" on a later one belong to the
  // same pointer.
  constexpr int kProtocolPointer = 0;
  // The event system is driven here by down, up and move only. "end_drag" is therefore a release,
  // "click" a press and release at the same point, and "enter", "exit" and "drag" are moves.
  switch (*kind) {
    case tr::PointerEventKind::Down:
      es.pointerDown(kProtocolPointer, at);
      break;
    case tr::PointerEventKind::Up:
    case tr::PointerEventKind::EndDrag:
      es.pointerUp(kProtocolPointer, at);
      break;
    case tr::PointerEventKind::Click:
      es.pointerDown(kProtocolPointer, at);
      es.pointerUp(kProtocolPointer, at);
      break;
    default:
      es.pointerMove(kProtocolPointer, at);
      break;
  }
  // Cast after the event was delivered, so a change that a handler made at once can alter the
  // answer. With nothing under the point, "hit" is null.
  tr::GameObject* hit = es.raycast(at);
  return Json{{"hit", hit ? Json(hit->path()) : Json(nullptr)}};
}

DriveProtocol::Json DriveProtocol::events(const Json& in) {
  std::size_t since = 0;
  if (in.contains("since")) {
    int n = needInt(in["since"], "\"since\"");
    // Checked before the cast, as a negative number would turn into a huge unsigned one.
    if (n < 0) fail("\"since\" must not be negative");
    since = static_cast<std::size_t>(n);
  }
  Json list = Json::array();
  for (const tr::AnalyticsEvent& e : engine_.eventLog().events(since)) {
    Json params = Json::object();
    for (const auto& [k, v] : e.parameters) {
      // Each parameter keeps its own type in JSON: the visitor converts whichever alternative the
      // value holds.
      params[k] = std::visit([](const auto& x) { return Json(x); }, v);
    }
    list.push_back(Json{{"name", e.name}, {"parameters", params}});
  }
  return Json{{"events", list}, {"count", engine_.eventLog().count()}};
}

namespace {

struct AdKindName {
  const char* name;
  tr::AdKind kind;
};
// The names are the keys looked for in an `ads` request; the table's order is the order in which
// the changes are applied.
constexpr AdKindName kAdKinds[] = {{"banner", tr::AdKind::Banner},
                                   {"interstitial", tr::AdKind::Interstitial},
                                   {"rewarded", tr::AdKind::Rewarded}};

// What one `ads` line changes. It is read and checked whole before any of it acts, so a bad
// line changes nothing.
struct AdsChange {
  std::vector<std::pair<tr::AdKind, std::string>> kinds;  // "ready", "none", "fill" or "fail"
  std::optional<tr::ScriptedEnding> ending;
  std::optional<float> fill;
  std::optional<bool> enabled;
  bool close = false;
};

// An empty result means that the line does not mention the ending, so the one already set stays.
std::optional<tr::ScriptedEnding> readEnding(const Json& in) {
  if (!in.contains("next_rewarded")) return std::nullopt;
  const std::string v = needString(in, "next_rewarded");
  if (v == "reward") return tr::ScriptedEnding::Reward;
  if (v == "close") return tr::ScriptedEnding::Close;
  if (v == "fail") return tr::ScriptedEnding::Fail;
  fail("\"next_rewarded\" must be \"reward\", \"close\" or \"fail\"");
}

AdsChange readAdsChange(const Json& in) {
  AdsChange c;
  for (const AdKindName& k : kAdKinds) {
    // A kind that is not named is left out of the list and so keeps its state.
    if (!in.contains(k.name)) continue;
    std::string v = needString(in, k.name);
    if (v != "ready" && v != "none" && v != "fill" && v != "fail") {
      fail(std::string("\"") + k.name + "\" must be \"ready\", \"none\", \"fill\" or \"fail\"");
    }
    c.kinds.emplace_back(k.kind, std::move(v));
  }
  c.ending = readEnding(in);
  if (in.contains("fill")) {
    const double f = needNumber(in["fill"], "\"fill\"");
    // Both ends are allowed, and the test is done on the double, before it is narrowed.
    if (!(f >= 0.0 && f <= 1.0)) fail("\"fill\" must be between 0 and 1");
    c.fill = static_cast<float>(f);
  }
  if (in.contains("enabled")) c.enabled = needBool(in, "enabled");
  // "close": false does the same as leaving it out, but a value that is not true or false is still
  // an error.
  c.close = in.contains("close") && needBool(in, "close");
  return c;
}

// The order matters when one line asks for several things: the switch and the fill come first, and
// closing comes last. In a line with both "next_rewarded" and "close", the ending is set before
// the close is requested.
void applyAdsChange(tr::SimulatedAdNetwork& net, const AdsChange& c) {
  if (c.enabled) net.setEnabled(*c.enabled);
  if (c.fill) net.setFill(*c.fill);
  for (const auto& [kind, v] : c.kinds) {
    // The four words are of two sorts: "ready" and "none" set the state of the kind now, while
    // "fill" and "fail" script its next load.
    if (v == "ready" || v == "none") {
      net.setReady(kind, v == "ready");
    } else {
      net.scriptNextLoad(kind, v == "fill" ? tr::ScriptedLoad::Fill : tr::ScriptedLoad::Fail);
    }
  }
  if (c.ending) net.scriptRewarded(*c.ending);
  if (c.close) net.closeShowing();
}

Json scriptedLoadJson(tr::ScriptedLoad l) {
  return l == tr::ScriptedLoad::Fill   ? Json("fill")
         : l == tr::ScriptedLoad::Fail ? Json("fail")
                                       : Json(nullptr);
}

Json adKindJson(const tr::AdKindState& k) {
  return Json{
      {"loaded", k.loaded}, {"loading", k.loading}, {"shown", k.showing},
      {"loads", k.loads},   {"fills", k.fills},     {"failures", k.failures},
      {"shows", k.shows},   {"created", k.created}, {"nextLoad", scriptedLoadJson(k.nextLoad)}};
}

// The rewarded kind also counts its rewards and tells how the video on screen (or the next) ends.
Json rewardedJson(const tr::AdNetworkState& s) {
  Json rewarded = adKindJson(s.rewarded);
  rewarded["rewards"] = s.rewarded.rewards;
  rewarded["secondsLeft"] = s.videoSecondsLeft;
  const char* next = s.nextRewarded == tr::ScriptedEnding::Reward  ? "reward"
                     : s.nextRewarded == tr::ScriptedEnding::Close ? "close"
                     : s.nextRewarded == tr::ScriptedEnding::Fail  ? "fail"
                                                                   : nullptr;
  // The null pointer must be caught before the conversion, because building a JSON text from one
  // is undefined.
  rewarded["next"] = next ? Json(next) : Json(nullptr);
  return rewarded;
}

Json adNetworkJson(const tr::AdNetworkState& s) {
  return Json{{"enabled", s.enabled},
              {"initialized", s.initialized},
              {"fill", s.fill},
              {"latencyMs", s.latencyMs},
              {"appIdSet", s.appIdSet},
              {"banner", adKindJson(s.banner)},
              {"interstitial", adKindJson(s.interstitial)},
              {"rewarded", rewardedJson(s)}};
}

}  // namespace

DriveProtocol::Json DriveProtocol::ads(const Json& in) {
  if (!adNetwork) fail("this run has no advert network");
  const AdsChange change = readAdsChange(in);
  applyAdsChange(*adNetwork, change);
  // The state is read after the change. A line with nothing but the command changes nothing, so it
  // serves as a plain query.
  return adNetworkJson(adNetwork->state());
}

DriveProtocol::Json DriveProtocol::key(const Json& in) {
  std::string name = needString(in, "key");
  auto k = tr::keyFromName(name);
  if (!k) fail("unknown key \"" + name + "\"");
  // "down" is required, so a press and its release take two lines, and the frames stepped between
  // them see the key held.
  engine_.input().feedKey(*k, needBool(in, "down"));
  return Json::object();
}

DriveProtocol::Json DriveProtocol::axis(const Json& in) {
  std::string name = needString(in, "name");
  float v = needFloat(need(in, "value"), "\"value\"");
  engine_.input().setAxis(name, v);
  // Reads the axis back from the input instead of echoing the request, so the client sees the
  // value the game will get.
  return Json{{"value", engine_.input().axis(name)}};
}

DriveProtocol::Json DriveProtocol::tilt(const Json& in) {
  // Starts from the present acceleration, so y and z keep their values and only x is replaced.
  tr::Vec3 a = engine_.input().acceleration();
  a.x = needFloat(need(in, "x"), "\"x\"");
  engine_.input().feedAcceleration(a);
  return Json::object();
}

}  // namespace app
