// SPDX-License-Identifier: MIT
#include "platform/remote_config/answer.h"

#include <nlohmann/json.hpp>

#include "platform/json.h"

namespace tr {

namespace {

// Walks the top level of a text already known to be one valid JSON object, handing each member's
// key token and value token to `member`. Iterative: a nested value is skipped by counting
// brackets, never by descending into it.
class TopLevel {
 public:
  explicit TopLevel(std::string_view text) : s_(text) {}

  template <class Member>
  void members(Member&& member) {
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;  // a byte-order mark, which the parser takes
    space();
    ++i_;  // '{'
    for (;;) {
      space();
      if (i_ >= s_.size() || s_[i_] == '}') return;
      if (s_[i_] == ',') {
        ++i_;
        continue;
      }
      const std::size_t keyStart = i_;
      skipString();
      const std::string_view key = s_.substr(keyStart, i_ - keyStart);
      space();
      ++i_;  // ':'
      space();
      const std::size_t valueStart = i_;
      skipValue();
      member(key, s_.substr(valueStart, i_ - valueStart));
    }
  }

 private:
  void space() {
    while (i_ < s_.size() &&
           (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) {
      ++i_;
    }
  }
  void skipString() {
    ++i_;  // the opening quote
    while (i_ < s_.size() && s_[i_] != '"') i_ += s_[i_] == '\\' ? 2 : 1;
    ++i_;  // the closing quote
  }
  void skipValue() {
    if (i_ >= s_.size()) return;
    if (s_[i_] == '"') return skipString();
    if (s_[i_] == '[' || s_[i_] == '{') {
      std::size_t depth = 0;
      do {
        const char c = s_[i_];
        if (c == '"') {
          skipString();
          continue;
        }
        if (c == '[' || c == '{') ++depth;
        if (c == ']' || c == '}') --depth;
        ++i_;
      } while (depth > 0 && i_ < s_.size());
      return;
    }
    // A number, true, false or null: up to what ends it.
    while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '}' && s_[i_] != ' ' && s_[i_] != '\t' &&
           s_[i_] != '\n' && s_[i_] != '\r') {
      ++i_;
    }
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

// A string token's contents, unescaped.
std::string unquoted(std::string_view token) {
  const auto text = nlohmann::json::parse(token, nullptr, false);
  return text.is_string() ? text.get<std::string>() : std::string(token);
}

}  // namespace

std::optional<std::map<std::string, std::string>> remoteConfigAnswer(std::string_view body,
                                                                     std::string* why) {
  auto fail = [why](std::string reason) -> std::optional<std::map<std::string, std::string>> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // Checked before parsing: whatever reads the values later may walk them recursively.
  if (jsonNestsDeeperThan(body)) {
    return fail("the answer nests arrays and objects deeper than " + std::to_string(kMaxJsonDepth) +
                " levels");
  }
  const auto json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return fail("the answer is not a JSON object");
  std::map<std::string, std::string> values;
  TopLevel(body).members([&](std::string_view key, std::string_view value) {
    if (value == "null") {
      values.erase(unquoted(key));
    } else {
      values.insert_or_assign(unquoted(key),
                              value.front() == '"' ? unquoted(value) : std::string(value));
    }
  });
  return values;
}

}  // namespace tr
