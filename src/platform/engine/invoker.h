// SPDX-License-Identifier: MIT
#pragma once
// Delayed calls of a component operation by name: invoke once after a delay, or repeatedly.
#include <string>
#include <string_view>
#include <vector>

namespace tr {

class Component;
struct Time;

class Invoker {
 public:
  void invoke(Component* owner, std::string_view op, double delay, const Time& now);
  void invokeRepeating(Component* owner, std::string_view op, double delay, double rate,
                       const Time& now);
  void cancel(const Component* owner, std::string_view op);
  void cancelAll(const Component* owner);
  bool isInvoking(const Component* owner, std::string_view op) const;
  void runDue(const Time& now);

 private:
  struct Call {
    Component* owner;
    std::string op;
    double due;
    double rate;  // < 0: once
    bool cancelled = false;
  };
  std::vector<Call> calls_;
  bool running_ = false;
};

}  // namespace tr
