// SPDX-License-Identifier: MIT
#pragma once
// A configuration server's answer as the fetch reads it: one JSON object of key → value, each
// value taken as text.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tr {

// The answer's members: a string value as its contents; a number, a bool or a table sent as JSON
// rather than as its text, as the text it was sent in (never re-serialised); nulls are left out,
// and of a key sent twice the last one counts. nullopt, with the reason in *why, when the body is
// not one JSON object or nests arrays and objects deeper than the JSON reader takes.
std::optional<std::map<std::string, std::string>> remoteConfigAnswer(std::string_view body,
                                                                     std::string* why);

}  // namespace tr
