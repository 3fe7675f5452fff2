/*
 * Runs a button action, either by calling a stored callback or by invoking a method by name on a
 * component. Execute tries the callback first and turns to the target only when there is no
 * callback. The list form ignores each action's result, so one that returns false does not stop
 * those after it.
 */
#include "ui/event_delegate.h"

#include "engine/log.h"

namespace ui {

EventDelegate::EventDelegate(std::function<void()> callback) {
  if (callback) mCallback = [callback = std::move(callback)](const std::any&) { callback(); };
}

EventDelegate::EventDelegate(Callback callback, std::any actionParameter)
    : parameter(std::move(actionParameter)), mCallback(std::move(callback)) {}

// Members initialize in declaration order, so id copies methodName before mMethod moves it away.
// Remove can therefore find such an action by its method name unless id is changed later.
EventDelegate::EventDelegate(engine::Component* target, std::string methodName,
                             std::any actionParameter)
    : parameter(std::move(actionParameter)),
      id(methodName),
      mTarget(target),
      mMethod(std::move(methodName)) {}

bool EventDelegate::isValid() const {
  if (mCallback) return true;
  return mTarget.IsUsable() && !mMethod.empty();
}

bool EventDelegate::Execute() const {
  if (mCallback) {
    mCallback(parameter);
    return true;
  }
  engine::Component* target = mTarget.get();
  if (target == nullptr || mMethod.empty()) return false;
  if (!target->Invoke(mMethod, parameter)) {
    engine::Log::Warning("EventDelegate: " + target->name() + " has no method " + mMethod);
    return false;
  }
  return true;
}

void EventDelegate::Execute(const std::vector<EventDelegate>& list) {
  std::vector<EventDelegate> actions = list;
  for (const EventDelegate& action : actions) action.Execute();
}

void EventDelegate::Remove(std::vector<EventDelegate>& list, const std::string& actionId) {
  std::erase_if(list, [&](const EventDelegate& action) { return action.id == actionId; });
}

}  // namespace ui
