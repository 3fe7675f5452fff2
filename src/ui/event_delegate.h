#pragma once
// Click actions and notifications.
//
// An EventDelegate is one action of a button: a callback with an optional parameter, or a
// method exposed by name on a target component (Component::Expose) with that parameter.
// UIEvent is a list of listeners that can subscribe and unsubscribe (drag started, ...).

#include <any>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace ui {

class EventDelegate {
 public:
  using Callback = std::function<void(const std::any& parameter)>;

  EventDelegate() = default;
  EventDelegate(std::function<void()> callback);  // NOLINT(google-explicit-constructor)
  EventDelegate(Callback callback, std::any parameter);
  EventDelegate(engine::Component* target, std::string methodName, std::any parameter = {});

  // False when there is nothing to call (or the target is gone).
  bool isValid() const;
  bool Execute() const;

  std::any parameter;
  // Lets a list tell this action apart (Remove), e.g. the handler's name.
  std::string id;

  // Runs every action in order (an action may change the list; a copy is walked).
  static void Execute(const std::vector<EventDelegate>& list);
  static void Add(std::vector<EventDelegate>& list, EventDelegate action) {
    list.push_back(std::move(action));
  }
  // Removes the actions with that id.
  static void Remove(std::vector<EventDelegate>& list, const std::string& actionId);

 private:
  Callback mCallback;
  engine::Ref<engine::Component> mTarget;
  std::string mMethod;
};

template <typename... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int Add(Listener listener) {
    int id = mNextId++;
    mListeners.emplace_back(id, std::move(listener));
    return id;
  }
  void Remove(int id) {
    std::erase_if(mListeners, [id](const auto& entry) { return entry.first == id; });
  }
  void Clear() { mListeners.clear(); }
  bool empty() const { return mListeners.empty(); }
  int count() const { return static_cast<int>(mListeners.size()); }
  void Invoke(Args... args) {
    auto listeners = mListeners;  // a listener may unsubscribe while being called
    for (auto& [id, listener] : listeners) listener(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> mListeners;
  int mNextId = 1;
};

}  // namespace ui
