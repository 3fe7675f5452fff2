#include "screens/back_key.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/engine_scoped.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"

namespace quillmap {

std::vector<engine::Ref<BackKey>> BackKey::backKeyList;

namespace {
// A press is remembered by the engine's serial, never its address: a new engine may be made
// where the old one was.
const bool kResetsWithTheEngine = [] {
  engine::EngineScoped::OnNewEngine([] {
    BackKey::backKeyList.clear();
    BackKey::ForgetHandledPress();
  });
  return true;
}();
}  // namespace

void BackKey::ForgetHandledPress() {
  handledEngineSerial_ = 0;
  handledFrame_ = -1;
}

BackKey* BackKey::Top() {
  // Handlers of a scene that went away without being disabled read as gone.
  while (!backKeyList.empty() && !backKeyList.back()) backKeyList.pop_back();
  return backKeyList.empty() ? nullptr : backKeyList.back().get();
}

void BackKey::OnEnable() {
  std::erase_if(backKeyList, [this](const engine::Ref<BackKey>& entry) { return !entry || entry.get() == this; });
  backKeyList.emplace_back(this);
}

void BackKey::OnDisable() {
  std::erase_if(backKeyList, [this](const engine::Ref<BackKey>& entry) { return !entry || entry.get() == this; });
}

void BackKey::Update() {
  if (Top() != this) return;
  if (!engine()->input().GetKeyDown(engine::Key::Escape)) return;
  const std::int64_t frame = engine()->time().frameCount();
  const std::uint64_t serial = engine()->serial();
  if (handledEngineSerial_ == serial && handledFrame_ == frame) return;
  handledEngineSerial_ = serial;
  handledFrame_ = frame;
  if (!target || methodName.empty()) return;
  target->gameObject()->SendMessage(methodName);
}

}  // namespace quillmap
