#include "engine/engine_scoped.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

std::vector<EngineScoped::Reset>& Resets() {
  static std::vector<EngineScoped::Reset> resets;
  return resets;
}

}  // namespace

void EngineScoped::OnNewEngine(Reset reset) {
  std::vector<Reset>& resets = Resets();
  if (reset == nullptr || std::find(resets.begin(), resets.end(), reset) != resets.end()) return;
  resets.push_back(reset);
}

void EngineScoped::ResetAll() {
  // A reset may register another store (it touches a template for the first time): walk by
  // index so the list may grow underneath.
  std::vector<Reset>& resets = Resets();
  for (std::size_t i = 0; i < resets.size(); ++i) resets[i]();
}

}  // namespace engine
