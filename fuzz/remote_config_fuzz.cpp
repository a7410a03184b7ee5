// SPDX-License-Identifier: MIT
// A configuration server's answer, as the fetch's worker reads it, then the level-table checks
// the loader runs on what it took. Whatever the body, reading ends with values or a reason, and
// each value is what the server sent: a string's contents, or the very JSON of anything else.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/remote_config/answer.h"
#include "services/level_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto values = tr::remoteConfigAnswer(body, &why);
  if (!values) {
    if (why.empty()) fuzz::broken("a refused answer without a reason");
    return 0;
  }
  // Taken, the body nests no deeper than the reader allows: comparing parsed values recurses
  // that far and no further.
  const auto parsed = nlohmann::json::parse(body, nullptr, false);
  if (!parsed.is_object()) fuzz::broken("an answer that is not an object was taken");
  for (const auto& [key, value] : parsed.items()) {
    const auto it = values->find(key);
    if (value.is_null()) {
      if (it != values->end()) fuzz::broken("a null was taken as a value");
      continue;
    }
    if (it == values->end()) fuzz::broken("a member was left out");
    if (value.is_string()) {
      if (it->second != value.get<std::string>()) fuzz::broken("a string changed");
    } else if (nlohmann::json::parse(it->second, nullptr, false) != value) {
      fuzz::broken("a value is not the JSON it was sent as");
    }
    (void)scoreTableProblem(it->second);
    (void)timeTableProblem(it->second);
  }
  if (values->size() > parsed.size()) fuzz::broken("a value came from nowhere");
  return 0;
}
