#pragma once
// Animation controllers as the game drives them: named boolean parameters ("isWalking").
#include <map>
#include <string>

#include "platform/engine/component.h"

namespace tr {

class Animator : public WithSurface<Animator> {
 public:
  static constexpr const char* kType = "Animator";

  void setBool(const std::string& name, bool value) { bools_[name] = value; }
  bool getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
  }
  static void describe(auto& s) {
    s.property(
        "isWalking", [](const Animator& a) { return a.getBool("isWalking"); },
        [](Animator& a, bool v) { a.setBool("isWalking", v); });
  }

 private:
  std::map<std::string, bool> bools_;
};

}  // namespace tr
