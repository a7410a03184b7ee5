// SPDX-License-Identifier: MIT
#include "platform/json.h"

#include <nlohmann/json.hpp>

namespace tr {

using nlohmann::json;

namespace {
// Wraps nlohmann::json so that the header shows none of the library's types. A JsonDocument owns
// the parsed tree, and a JsonValue is a bare pointer to a node in it, which node() casts back; a
// value must therefore not outlive its document. parse() checks the nesting before the library
// sees the text. The typed readers give an empty, false or zero value for the wrong kind, so a
// caller that must tell the difference asks the kind first.
const json& node(const void* p) {
  return *static_cast<const json*>(p);
}
}  // namespace

bool jsonNestsDeeperThan(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character, a quote say, does not end the string
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, [[1]] passes and a third open bracket stops the scan.
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closing bracket is not counted, because the unsigned depth would wrap round below
      // zero.
      --depth;
    }
  }
  return false;
}

// Lives on the heap, so moving a document moves only the pointer and values taken earlier still
// point at the same root.
struct JsonDocument::Impl {
  json root;
};

bool JsonValue::isNull() const {
  return node(node_).is_null();
}
bool JsonValue::isObject() const {
  return node(node_).is_object();
}
bool JsonValue::isArray() const {
  return node(node_).is_array();
}
bool JsonValue::isString() const {
  return node(node_).is_string();
}
bool JsonValue::isBool() const {
  return node(node_).is_boolean();
}
bool JsonValue::isNumber() const {
  return node(node_).is_number();
}

bool JsonValue::isInteger() const {
  const json& n = node(node_);
  if (n.is_number_integer()) return true;
  if (!n.is_number_float()) return false;
  double d = n.get<double>();
  // 3.0 and 1e3 count as whole, 2.5 does not. The bound lies just under 2^63 (about 9.22e18), so
  // asInteger() can cast what passes.
  return std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.2e18;
}

std::optional<JsonValue> JsonValue::member(std::string_view name) const {
  const json& n = node(node_);
  if (!n.is_object()) return std::nullopt;
  auto it = n.find(name);
  if (it == n.end()) return std::nullopt;
  return JsonValue(&*it);
}

std::vector<std::string> JsonValue::memberNames() const {
  std::vector<std::string> names;
  const json& n = node(node_);
  if (!n.is_object()) return names;
  for (const auto& [key, value] : n.items()) names.push_back(key);
  return names;
}

std::size_t JsonValue::size() const {
  const json& n = node(node_);
  // An object gives 0, not its number of members.
  return n.is_array() ? n.size() : 0;
}

JsonValue JsonValue::at(std::size_t index) const {
  // The library throws for an index past the end or a value that is not an array, so keep `index`
  // below size().
  return JsonValue(&node(node_).at(index));
}

std::string JsonValue::asString() const {
  const json& n = node(node_);
  return n.is_string() ? n.get<std::string>() : std::string();
}

bool JsonValue::asBool() const {
  const json& n = node(node_);
  return n.is_boolean() && n.get<bool>();
}

double JsonValue::asNumber() const {
  const json& n = node(node_);
  return n.is_number() ? n.get<double>() : 0.0;
}

std::int64_t JsonValue::asInteger() const {
  const json& n = node(node_);
  // Tested first because is_number_integer() is also true of unsigned numbers. One above the
  // signed maximum is held to it: 9223372036854775808 gives 9223372036854775807.
  if (n.is_number_unsigned()) {
    auto u = n.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(u);
  }
  if (n.is_number_integer()) return n.get<std::int64_t>();
  if (n.is_number_float()) return static_cast<std::int64_t>(n.get<double>());
  return 0;
}

JsonDocument::JsonDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
// Defaulted here, where Impl is complete, as unique_ptr needs in order to delete it.
JsonDocument::~JsonDocument() = default;

std::optional<JsonDocument> JsonDocument::parse(std::string_view text, std::string* error) {
  if (jsonNestsDeeperThan(text)) {
    if (error) {
      *error = "not JSON the game reads: arrays and objects nest deeper than " +
               std::to_string(kMaxJsonDepth) + " levels";
    }
    return std::nullopt;
  }
  auto impl = std::make_unique<Impl>();
  // Without exceptions, bad text yields a discarded value, tested next.
  impl->root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (impl->root.is_discarded()) {
    if (error) {
      // Parse again with exceptions for a message that says where the text went wrong.
      try {
        json again = json::parse(text);
        (void)again;
        *error = "not JSON";
      } catch (const json::exception& e) {
        *error = std::string("not JSON: ") + e.what();
      }
    }
    return std::nullopt;
  }
  return JsonDocument(std::move(impl));
}

JsonValue JsonDocument::root() const {
  return JsonValue(&impl_->root);
}

}  // namespace tr
