// SPDX-License-Identifier: MIT
#include "run_state/replay.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/assets.h"

namespace {

// Turns a recorded run into a compact string of bytes and back. encodeReplay() writes the magic,
// version, header, name table, frames and poses, then a checksum of all that. The frames go into a
// buffer of their own first, because writing them fills the name table that has to stand ahead of
// them. decodeReplay() checks magic, length, version and checksum, then reads the contents in the
// same order. Each write function has a read function that must match it field for field.
// levelDataHash() uses the checksum's hash to fingerprint a level's files.
constexpr std::string_view kMagic = "TRREPLAY";
// The longest text Reader accepts, 65536 bytes, tested before anything is copied.
constexpr std::size_t kMaxText = 1u << 16;

// 64-bit FNV-1a: the byte is mixed in before the multiplication, which wraps by design. Saved
// replays carry its results, so a change here would make them fail their checksum.
std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

class Writer {
 public:
  std::string out;
  void byte(unsigned v) { out.push_back(static_cast<char>(v & 0xffu)); }
  // Low byte first whatever the machine's own order: 0x1234 in two bytes is 34 12.
  void fixed(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) byte(static_cast<unsigned>(v >> (8 * i)));
  }
  // Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
  void varint(std::uint64_t v) {
    while (v >= 0x80u) {
      byte(static_cast<unsigned>(v) | 0x80u);
      v >>= 7;
    }
    byte(static_cast<unsigned>(v));
  }
  // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
  // become 0, 1, 2, 3. Without it -1 would take ten bytes.
  void signedVarint(std::int64_t v) {
    varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
  }
  void f32(float f) { fixed(std::bit_cast<std::uint32_t>(f), 4); }
  void f64(double d) { fixed(std::bit_cast<std::uint64_t>(d), 8); }
  void text(std::string_view s) {
    varint(s.size());
    out.append(s);
  }
};

// Reads what Writer wrote from bytes it does not own, so they must outlive it. A failure sticks:
// later reads give zero or an empty text and do not move on, which lets callers read a run of
// fields and ask failed() once.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool failed() const { return failed_; }
  void fail() { failed_ = true; }
  std::size_t at() const { return at_; }
  std::size_t left() const { return in_.size() - at_; }
  unsigned byte() {
    if (!need(1)) return 0;
    return static_cast<unsigned char>(in_[at_++]);
  }
  std::uint64_t fixed(int bytes) {
    std::uint64_t v = 0;
    if (!need(static_cast<std::size_t>(bytes))) return 0;
    for (int i = 0; i < bytes; ++i) {
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_[at_++])) << (8 * i);
    }
    return v;
  }
  std::uint64_t varint() {
    std::uint64_t v = 0;
    // Ten bytes at most, with shifts from 0 to 63. AC 02 gives 44 + (2 << 7) = 300.
    for (int shift = 0; shift < 64; shift += 7) {
      const unsigned b = byte();
      if (failed_) return 0;
      v |= static_cast<std::uint64_t>(b & 0x7fu) << shift;
      if (!(b & 0x80u)) return v;
    }
    failed_ = true;  // longer than any 64-bit number
    return 0;
  }
  std::int64_t signedVarint() {
    const std::uint64_t v = varint();
    // Undoes the folding: 3 gives 1 ^ -1 = -2.
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1u);
  }
  // A count of items each at least `minBytes` long: more than the bytes left is damage.
  std::size_t count(std::size_t minBytes = 1) {
    const std::uint64_t n = varint();
    // Divides the bytes left instead of multiplying the count, which could overflow. With 10 bytes
    // left and items of 2, a count of 5 passes and 6 fails. Callers can therefore size a container
    // by the result.
    if (n > left() / std::max<std::size_t>(minBytes, 1)) failed_ = true;
    return failed_ ? 0 : static_cast<std::size_t>(n);
  }
  int small() {
    const std::int64_t v = signedVarint();
    if (v < -(1ll << 31) || v >= (1ll << 31)) failed_ = true;
    return failed_ ? 0 : static_cast<int>(v);
  }
  float f32() { return std::bit_cast<float>(static_cast<std::uint32_t>(fixed(4))); }
  double f64() { return std::bit_cast<double>(fixed(8)); }
  std::string text() {
    const std::uint64_t n = varint();
    // The limit is tested on the full 64 bits, before the cast, which could cut the number where
    // size_t is narrower.
    if (n > kMaxText || !need(static_cast<std::size_t>(n))) {
      failed_ = true;
      return {};
    }
    std::string s(in_.substr(at_, static_cast<std::size_t>(n)));
    at_ += static_cast<std::size_t>(n);
    return s;
  }

 private:
  bool need(std::size_t n) {
    if (failed_ || left() < n) failed_ = true;
    return !failed_;
  }
  std::string_view in_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

using Kind = tr::InputEvent::Kind;
// The bound readEvent() holds a kind to, so FrameTime has to stay the last kind, and kinds have to
// fit the four bits they get in an event's first byte.
constexpr unsigned kLastKind = static_cast<unsigned>(Kind::FrameTime);

// Names that recur (axes, pressed objects) are written once, in a table, and referred to by
// their place in it.
struct NameTable {
  std::vector<std::string> names;
  std::map<std::string, std::size_t, std::less<>> index;
  std::size_t of(const std::string& name) {
    // emplace leaves a known name alone and returns its entry. A new one gets the table's size
    // before the push, which is the index it then has.
    auto [it, added] = index.emplace(name, names.size());
    if (added) names.push_back(name);
    return it->second;
  }
};

// The last value of each axis, by its place in the name table: an axis is written as the bits
// that changed since, which for an axis moving a little each frame is a short number.
using AxisBits = std::map<std::size_t, std::uint32_t>;

// An event's first byte: its kind, and for an event naming something the name's place when it is
// below 15 (15: the place follows).
void writeKindAndName(Writer& w, Kind kind, std::size_t place) {
  w.byte(static_cast<unsigned>(kind) |
         (static_cast<unsigned>(std::min<std::size_t>(place, 15)) << 4));
  // Only the excess is written: place 20 is 15 in the upper half of the byte, then 5; place 15 is
  // followed by 0.
  if (place >= 15) w.varint(place - 15);
}

void writeEvent(Writer& w, const tr::InputEvent& e, NameTable& names, AxisBits& axes) {
  const bool named = e.kind == Kind::Axis || e.kind == Kind::Pointer;
  const std::size_t place = named ? names.of(e.name) : 0;
  writeKindAndName(w, e.kind, place);
  switch (e.kind) {
    case Kind::Key:
    case Kind::MouseButton:
      w.signedVarint(e.code);
      w.byte(e.detail ? 1u : 0u);
      break;
    case Kind::MousePosition:
      w.f32(e.value.x);
      w.f32(e.value.y);
      break;
    case Kind::Touch:  // a finger and a pointer event carry the same: id, phase, position
    case Kind::Pointer:
      w.signedVarint(e.code);
      w.signedVarint(e.detail);
      w.f32(e.value.x);
      w.f32(e.value.y);
      break;
    case Kind::Acceleration:
      for (int i = 0; i < 3; ++i) w.f32(e.value[i]);
      break;
    case Kind::Pad:
      w.byte((e.pad.connected ? 1u : 0u) | (e.pad.handbrake ? 2u : 0u) | (e.pad.recover ? 4u : 0u));
      w.f32(e.pad.stickX);
      w.f32(e.pad.accelerator);
      w.f32(e.pad.brake);
      break;
    case Kind::Axis: {
      // A new axis starts at zero, so its first value is written whole. An unchanged value costs a
      // single zero byte after the event's first. readEvent() must update its own map in step, or
      // later values of the axis come out wrong.
      std::uint32_t& last = axes[place];
      const auto bits = std::bit_cast<std::uint32_t>(e.value.x);
      w.varint(bits ^ last);
      last = bits;
      break;
    }
    case Kind::AppPause:
      w.byte(e.detail ? 1u : 0u);
      break;
    case Kind::FrameTime:
      w.f32(e.value.x);
      break;
  }
}

bool readEvent(Reader& r, tr::InputEvent& e, const std::vector<std::string>& names,
               AxisBits& axes) {
  const unsigned first = r.byte();
  const unsigned kind = first & 0x0fu;
  if (kind > kLastKind) return false;
  e.kind = static_cast<Kind>(kind);
  std::uint64_t place = first >> 4;
  if (place == 15) place += r.varint();
  if (e.kind == Kind::Axis || e.kind == Kind::Pointer) {
    if (place >= names.size()) return false;
    e.name = names[static_cast<std::size_t>(place)];
  } else if (place != 0) {
    // writeEvent() gives events without a name place 0, so anything else is damage.
    return false;
  }
  switch (e.kind) {
    case Kind::Key:
    case Kind::MouseButton:
      e.code = r.small();
      e.detail = static_cast<int>(r.byte());
      break;
    case Kind::MousePosition:
      e.value.x = r.f32();
      e.value.y = r.f32();
      break;
    case Kind::Touch:
    case Kind::Pointer:
      e.code = r.small();
      e.detail = r.small();
      e.value.x = r.f32();
      e.value.y = r.f32();
      break;
    case Kind::Acceleration:
      for (int i = 0; i < 3; ++i) e.value[i] = r.f32();
      break;
    case Kind::Pad: {
      const unsigned flags = r.byte();
      e.pad.connected = flags & 1u;
      e.pad.handbrake = flags & 2u;
      e.pad.recover = flags & 4u;
      e.pad.stickX = r.f32();
      e.pad.accelerator = r.f32();
      e.pad.brake = r.f32();
      break;
    }
    case Kind::Axis: {
      const std::uint64_t changed = r.varint();
      // The difference of two 32-bit patterns fits in 32 bits; a larger one is refused before the
      // cast would cut it.
      if (changed > 0xffffffffull) return false;
      std::uint32_t& last = axes[static_cast<std::size_t>(place)];
      last ^= static_cast<std::uint32_t>(changed);
      e.value.x = std::bit_cast<float>(last);
      break;
    }
    case Kind::AppPause:
      e.detail = static_cast<int>(r.byte());
      break;
    case Kind::FrameTime:
      e.value.x = r.f32();
      break;
  }
  return !r.failed();
}

// The order and width of these fields are the format: readHeader() takes them in the same
// sequence, and a change to either calls for a new kFormatVersion so that replays already saved
// are told apart.
void writeHeader(Writer& w, const Replay& p) {
  w.text(p.gameVersion);
  w.text(p.levelData);
  w.signedVarint(p.level);
  w.signedVarint(p.mode);
  w.signedVarint(p.car);
  // One bit per switch: music and desktop without sound give 1 + 4 = 5.
  w.byte((p.music ? 1u : 0u) | (p.sound ? 2u : 0u) | (p.desktop ? 4u : 0u));
  w.fixed(p.random.seed, 4);
  w.varint(p.random.draws);
  w.f64(p.clock.time);
  w.f64(p.clock.unscaledTime);
  w.f64(p.clock.fixedTime);
  w.varint(p.clock.frameCount);
  w.f32(p.clock.timeScale);
  w.f32(p.clock.fixedAccumulator);
  w.signedVarint(p.screen.width);
  w.signedVarint(p.screen.height);
  w.f32(p.screen.dpi);
  w.varint(p.intPrefs.size());
  for (const auto& [key, value] : p.intPrefs) {
    w.text(key);
    w.signedVarint(value);
  }
  w.varint(p.textPrefs.size());
  for (const auto& [key, value] : p.textPrefs) {
    w.text(key);
    w.text(value);
  }
  const ReplayOutcome& o = p.outcome;
  w.byte((o.decided ? 1u : 0u) | (o.completed ? 2u : 0u));
  w.f32(o.seconds);
  w.signedVarint(o.countdown);
  w.fixed(o.worldHash, 8);
  w.varint(o.frames);
}

void readHeader(Reader& r, Replay& p) {
  p.gameVersion = r.text();
  p.levelData = r.text();
  p.level = r.small();
  p.mode = r.small();
  p.car = r.small();
  const unsigned switches = r.byte();
  p.music = switches & 1u;
  p.sound = switches & 2u;
  p.desktop = switches & 4u;
  p.random.seed = static_cast<std::uint32_t>(r.fixed(4));
  p.random.draws = r.varint();
  p.clock.time = r.f64();
  p.clock.unscaledTime = r.f64();
  p.clock.fixedTime = r.f64();
  p.clock.frameCount = r.varint();
  p.clock.timeScale = r.f32();
  p.clock.fixedAccumulator = r.f32();
  p.screen.width = r.small();
  p.screen.height = r.small();
  p.screen.dpi = r.f32();
  // An entry takes at least two bytes, one for the key's length and one for the value, hence
  // count(2).
  for (std::size_t i = 0, n = r.count(2); i < n && !r.failed(); ++i) {
    // The key is read in a statement of its own because the order in which a call's arguments are
    // evaluated is not fixed; two reads in one call could swap key and value.
    std::string key = r.text();
    p.intPrefs.emplace_back(std::move(key), r.small());
  }
  for (std::size_t i = 0, n = r.count(2); i < n && !r.failed(); ++i) {
    std::string key = r.text();
    p.textPrefs.emplace_back(std::move(key), r.text());
  }
  const unsigned flags = r.byte();
  p.outcome.decided = flags & 1u;
  p.outcome.completed = flags & 2u;
  p.outcome.seconds = r.f32();
  p.outcome.countdown = r.small();
  p.outcome.worldHash = r.fixed(8);
  const std::uint64_t frames = r.varint();
  if (frames > Replay::kMaxFrames) r.fail();
  p.outcome.frames = static_cast<std::uint32_t>(frames);
}

// Poses as the change from the last one: centimetres and ten-thousandths of a quaternion's
// components, a few bytes each for a car that moves a metre or two between them.
constexpr float kPoseUnits = 100.f;
constexpr float kTurnUnits = 10000.f;

std::int64_t units(float v, float scale) {
  // Rounded to the nearest unit: 1.238 at a scale of 100 gives 124. The clamp keeps large values
  // within what the cast can hold and within the range readPoses() accepts.
  const double q = std::round(static_cast<double>(v) * scale);
  return static_cast<std::int64_t>(std::clamp(q, -1e12, 1e12));
}

void writePoses(Writer& w, const std::vector<GhostPose>& poses) {
  w.varint(poses.size());
  std::int64_t last[7] = {};
  for (const GhostPose& p : poses) {
    const float parts[7] = {p.position.x, p.position.y, p.position.z, p.rotation.x,
                            p.rotation.y, p.rotation.z, p.rotation.w};
    for (int i = 0; i < 7; ++i) {
      const std::int64_t now = units(parts[i], i < 3 ? kPoseUnits : kTurnUnits);
      // The difference is taken between rounded values, so rounding errors do not add up along the
      // run. Positions 1.004, 1.008 and 1.012 round to 100, 101 and 101 and are written as 100, 1
      // and 0.
      w.signedVarint(now - last[i]);
      last[i] = now;
    }
  }
}

void readPoses(Reader& r, std::vector<GhostPose>& poses) {
  // A pose is seven differences of at least one byte each.
  const std::size_t n = r.count(7);
  std::int64_t last[7] = {};
  for (std::size_t k = 0; k < n && !r.failed(); ++k) {
    float parts[7];
    for (int i = 0; i < 7; ++i) {
      last[i] += r.signedVarint();
      if (last[i] < -1000000000000ll || last[i] > 1000000000000ll) r.fail();
      parts[i] =
          static_cast<float>(static_cast<double>(last[i]) / (i < 3 ? kPoseUnits : kTurnUnits));
    }
    GhostPose p;
    p.position = {parts[0], parts[1], parts[2]};
    // w is the last of the seven parts but the first argument here.
    p.rotation = tr::Quat(parts[6], parts[3], parts[4], parts[5]);
    poses.push_back(p);
  }
}

}  // namespace

std::string hexHash(std::uint64_t hash) {
  // Sixteen digits and the terminator; the zero padding gives each hash the same width.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string encodeReplay(const Replay& replay) {
  Writer body;
  NameTable names;
  std::uint32_t previous = 0;
  AxisBits axes;
  body.varint(replay.frames.size());
  for (const ReplayFrame& f : replay.frames) {
    // The frames since the last record and the count of events, in one byte when they are few.
    const std::size_t n = f.events.size();
    // A record three frames after the last one with two events is (3 << 4) | 2 = 50, a single
    // byte; a gap of 8 or more needs a second. The difference is unsigned, so frames have to come
    // in ascending order.
    body.varint((static_cast<std::uint64_t>(f.frame - previous) << 4) |
                std::min<std::size_t>(n, 15));
    if (n >= 15) body.varint(n - 15);
    previous = f.frame;
    for (const tr::InputEvent& e : f.events) writeEvent(body, e, names, axes);
  }
  Writer w;
  w.out.append(kMagic);
  w.fixed(Replay::kFormatVersion, 2);
  writeHeader(w, replay);
  w.varint(names.names.size());
  for (const std::string& n : names.names) w.text(n);
  w.out += body.out;
  writePoses(w, replay.poses);
  // The hash is computed before fixed() appends it, so it covers all the bytes ahead of itself,
  // the magic included.
  w.fixed(fnv1a(w.out), 8);
  return w.out;
}

DecodedReplay decodeReplay(std::string_view bytes) {
  DecodedReplay d;
  if (bytes.substr(0, kMagic.size()) != kMagic) {
    d.error = "not a replay of this game";
    return d;
  }
  // Room for the version's two bytes and the checksum's eight; without this test the length
  // computed below could wrap around.
  if (bytes.size() < kMagic.size() + 2 + 8) {
    d.error = "the replay is truncated";
    return d;
  }
  // Leaves out the magic and the checksum, so that left() is 0 exactly when the contents have been
  // used up.
  Reader r(bytes.substr(kMagic.size(), bytes.size() - kMagic.size() - 8));
  const auto version = static_cast<int>(r.fixed(2));
  // Tested ahead of the checksum, so a replay in another format is reported as that and not as
  // damaged.
  if (version != Replay::kFormatVersion) {
    d.error = "the replay's format is version " + std::to_string(version) + "; this game reads " +
              std::to_string(Replay::kFormatVersion);
    return d;
  }
  Reader tail(bytes.substr(bytes.size() - 8));
  if (tail.fixed(8) != fnv1a(bytes.substr(0, bytes.size() - 8))) {
    d.error = "the replay is damaged or truncated (its checksum does not match)";
    return d;
  }
  Replay p;
  readHeader(r, p);
  // A name takes at least its length byte, so count() keeps this allocation within the size of the
  // input.
  std::vector<std::string> names(r.count());
  for (std::string& n : names) n = r.text();
  const std::size_t frames = r.count(2);
  std::uint64_t at = 0;
  AxisBits axes;
  for (std::size_t i = 0; i < frames && !r.failed(); ++i) {
    ReplayFrame f;
    const std::uint64_t head = r.varint();
    at += head >> 4;
    // The sum is kept in 64 bits and tested before it is narrowed to the frame's 32.
    if (at > Replay::kMaxFrames) r.fail();
    f.frame = static_cast<std::uint32_t>(at);
    std::uint64_t n = head & 0x0fu;
    if (n == 15) n += r.varint();
    // An event takes at least one byte, so a count above the bytes left is refused before resize()
    // allocates for it.
    if (n > r.left()) r.fail();
    if (r.failed()) break;
    f.events.resize(static_cast<std::size_t>(n));
    for (tr::InputEvent& e : f.events) {
      if (!readEvent(r, e, names, axes)) {
        d.error = "the replay is damaged: an input it cannot read at byte " +
                  std::to_string(r.at() + kMagic.size());
        return d;
      }
    }
    p.frames.push_back(std::move(f));
  }
  if (!r.failed()) readPoses(r, p.poses);
  // Bytes left over count as damage just as missing ones do.
  if (r.failed() || r.left() != 0) {
    d.error = "the replay is damaged: its contents do not add up";
    return d;
  }
  d.replay = std::move(p);
  return d;
}

// Hashes the name and contents of the four files a run depends on, in a fixed order, since another
// order would give another hash. The zero byte after each part marks where it ends, so text moved
// from one file to the next still changes the input. If a file cannot be read the result is empty,
// not a hash of the rest.
std::string levelDataHash(const std::string& environment, int car, std::string* error) {
  std::string all;
  for (const std::string& file :
       {std::string("levels/level_table.json"), "tracks/" + environment + ".json",
        "levels/" + environment + "_levels.json", "cars/car" + std::to_string(car) + ".json"}) {
    std::optional<std::string> bytes = tr::readAsset(file, error);
    if (!bytes) return "";
    all += file;
    all.push_back('\0');
    all += *bytes;
    all.push_back('\0');
  }
  return hexHash(fnv1a(all));
}
