#pragma once
// Calls static methods of named Android classes. On desktop the classes are stand-ins that
// the game registers; an unknown class is logged as an error and answers none.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using BridgeValue = std::variant<std::monostate, bool, int, std::int64_t, float, double, std::string>;

class AndroidBridge {
 public:
  using Handler = std::function<BridgeValue(const std::string& method, const std::vector<BridgeValue>& args)>;

  void RegisterClass(const std::string& className, Handler handler);
  void UnregisterClass(const std::string& className);
  bool IsRegistered(const std::string& className) const;
  BridgeValue CallStatic(const std::string& className, const std::string& method,
                         const std::vector<BridgeValue>& args = {});

 private:
  std::map<std::string, Handler> classes_;
};

}  // namespace engine
