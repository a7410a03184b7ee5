// SPDX-License-Identifier: MIT
#pragma once
// Fills plain records from JSON text by member names. A record names its members once, in the
// static describe() of describe.h:
//
//   struct Level {
//     std::string level;
//     int score = 0;
//     static void describe(auto& v) {
//       v.field("level", &Level::level);
//       v.field("score", &Level::score);
//     }
//   };
//
// Members the text does not have keep their values; members the record does not know are
// ignored; a member of the wrong type, or text that is not JSON, fails with a message naming it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/describe.h"

namespace tr {

// Arrays and objects nested deeper than this are refused when a text is parsed: no file or answer
// the game reads comes near it, and code that walks a value recursively stays well inside its
// thread's stack.
constexpr std::size_t kMaxJsonDepth = 64;

// True when `text` nests arrays and objects more than `limit` deep (brackets counted outside
// strings; the text need not be valid JSON). Linear, with no recursion.
bool jsonNestsDeeperThan(std::string_view text, std::size_t limit = kMaxJsonDepth);

// A read-only view of one value inside a parsed document.
class JsonValue {
 public:
  bool isNull() const;
  bool isObject() const;
  bool isArray() const;
  bool isString() const;
  bool isBool() const;
  bool isNumber() const;
  bool isInteger() const;  // a number without a fractional part

  std::optional<JsonValue> member(std::string_view name) const;
  std::vector<std::string> memberNames() const;  // of an object, sorted
  std::size_t size() const;                      // of an array
  JsonValue at(std::size_t index) const;

  std::string asString() const;
  bool asBool() const;
  double asNumber() const;
  std::int64_t asInteger() const;

 private:
  friend class JsonDocument;
  explicit JsonValue(const void* node) : node_(node) {}
  const void* node_;
};

class JsonDocument {
 public:
  // nullopt, with the reason in *error, when the text is not JSON or nests deeper than
  // kMaxJsonDepth.
  static std::optional<JsonDocument> parse(std::string_view text, std::string* error = nullptr);
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;
  ~JsonDocument();
  JsonValue root() const;

 private:
  struct Impl;
  explicit JsonDocument(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

namespace json_detail {

struct AnyVisitor {
  template <class Access>
  void field(std::string_view, Access) {}
};
template <class T>
concept Record = DescribedFor<T, AnyVisitor>;

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

class Reader {
 public:
  explicit Reader(std::string* error) : error_(error) {}
  // Member by member: a member of the wrong type is noted in *faults and keeps its value while
  // the others are read; members no record knows are noted in *unknown.
  Reader(std::vector<std::string>* faults, std::vector<std::string>* unknown)
      : error_(nullptr), faults_(faults), unknown_(unknown) {}
  bool ok() const { return ok_; }

  template <class T>
  void read(const JsonValue& v, T& out, const std::string& path) {
    if (!ok_) return;
    if constexpr (std::is_same_v<T, bool>) {
      if (!v.isBool()) return fail(path, "a true or false");
      out = v.asBool();
    } else if constexpr (std::is_integral_v<T>) {
      if (!v.isInteger()) return fail(path, "a whole number");
      std::int64_t n = v.asInteger();
      if (n < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          n > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
        return fail(path, "a whole number in range");
      }
      out = static_cast<T>(n);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!v.isNumber()) return fail(path, "a number");
      double d = v.asNumber();
      if (!std::isfinite(static_cast<T>(d))) return fail(path, "a finite number");
      out = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!v.isString()) return fail(path, "a text");
      out = v.asString();
    } else if constexpr (IsVector<T>::value) {
      if (!v.isArray()) return fail(path, "an array");
      out.clear();
      out.resize(v.size());
      for (std::size_t i = 0; i < out.size() && ok_; ++i) {
        read(v.at(i), out[i], path + "[" + std::to_string(i) + "]");
      }
    } else {
      static_assert(Record<T>, "a JSON record needs a static describe(auto&)");
      if (!v.isObject()) return fail(path, "an object");
      Members<T> members{*this, v, out, path, {}};
      T::describe(members);
      if (unknown_) {
        for (const std::string& name : v.memberNames()) {
          if (std::find(members.known.begin(), members.known.end(), name) == members.known.end()) {
            unknown_->push_back(path.empty() ? name : path + "." + name);
          }
        }
      }
    }
  }

 private:
  // The visitor a record's describe() names its members to.
  template <class T>
  struct Members {
    Reader& reader;
    const JsonValue& value;
    T& out;
    const std::string& path;
    std::vector<std::string_view> known;
    template <class Access>
    void field(std::string_view name, Access access) {
      known.push_back(name);
      if (!reader.ok_) return;
      if (auto m = value.member(name); m && !m->isNull()) {
        reader.read(*m, std::invoke(access, out),
                    path.empty() ? std::string(name) : path + "." + std::string(name));
      }
    }
  };

  void fail(const std::string& path, const char* expected) {
    const std::string what =
        (path.empty() ? std::string("the document") : path) + ": expected " + expected;
    if (faults_ && !path.empty()) {
      faults_->push_back(what);  // the member keeps its value; the rest are read
      return;
    }
    ok_ = false;
    if (error_) *error_ = what;
  }
  std::string* error_;
  std::vector<std::string>* faults_ = nullptr;
  std::vector<std::string>* unknown_ = nullptr;
  bool ok_ = true;
};

}  // namespace json_detail

// Fills `out` from `text`; false, with a message naming the member in *error, on failure. On
// failure `out` may be partly filled: callers read into a scratch record.
template <class Record>
bool readJson(std::string_view text, Record& out, std::string* error = nullptr) {
  auto doc = JsonDocument::parse(text, error);
  if (!doc) return false;
  json_detail::Reader reader(error);
  reader.read(doc->root(), out, "");
  return reader.ok();
}

// Like readJson, for a file a person edits: a member of the wrong type is noted in `faults`
// ("graphics.renderScale: expected a number") and keeps the value `out` had, while every other
// member is still read; members the record does not know are noted in `unknown`
// ("graphics.renderscale"). False, with the reason in *error, only when the text is not JSON or
// its root is not of the record's kind. (A vector whose element is mistyped keeps that element's
// default.)
template <class Record>
bool readJsonMembers(std::string_view text, Record& out, std::vector<std::string>& faults,
                     std::vector<std::string>& unknown, std::string* error = nullptr) {
  auto doc = JsonDocument::parse(text, error);
  if (!doc) return false;
  json_detail::Reader strict(error);
  if (!doc->root().isObject()) {
    strict.read(doc->root(), out, "");
    return false;
  }
  json_detail::Reader reader(&faults, &unknown);
  reader.read(doc->root(), out, "");
  return true;
}

}  // namespace tr
