#pragma once
// Animation controllers as the game drives them: named boolean parameters ("isWalking").
#include <map>
#include <string>

#include "platform/engine/component.h"

namespace tr {

class Animator : public Component {
 public:
  static constexpr const char* kType = "Animator";
  std::string_view typeName() const override { return kType; }

  void setBool(const std::string& name, bool value) { bools_[name] = value; }
  bool getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
  }
  void describe(Members& m) override {
    m.property<bool>(
        "isWalking", [this] { return getBool("isWalking"); },
        [this](bool v) { setBool("isWalking", v); });
  }

 private:
  std::map<std::string, bool> bools_;
};

}  // namespace tr
