#pragma once
// The message bus. A post is queued with a wake time and delivered on a later frame from the
// bus's own Update, never inside the post call: the ad SDK's callbacks post from wherever they
// are, and the board reads the result on its own frame.
//
// Delivery of a notification: every observer registered for its message name; only when there
// is none, and the notification has a sender, the observers registered for that sender.
// Observers are called in the order they registered. A destroyed observer counts as gone.

#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "shell/notification.h"
#include "shell/scene_singleton.h"

namespace quillmap {

// A callback on an object: the object and its method, so that it can be removed again by the
// same two. A component target is held weakly.
class ObserverCallback {
 public:
  template <typename T>
  ObserverCallback(T* target, void (T::*method)(Notification&))
      : target_(target), targetType_(typeid(T)), method_(method) {
    if constexpr (std::derived_from<T, engine::Component>) {
      engine::Ref<engine::Component> watched = static_cast<engine::Component*>(target);
      alive_ = [watched] { return watched.get() != nullptr; };
    }
    call_ = [target, method](Notification& notification) { (target->*method)(notification); };
    sameMethod_ = [method](const std::any& other) {
      const auto* theirs = std::any_cast<void (T::*)(Notification&)>(&other);
      return theirs != nullptr && *theirs == method;
    };
  }

  bool operator==(const ObserverCallback& other) const {
    return target_ == other.target_ && targetType_ == other.targetType_ &&
           sameMethod_(other.method_);
  }
  bool IsAlive() const { return !alive_ || alive_(); }
  void operator()(Notification& notification) const { call_(notification); }

 private:
  const void* target_;
  std::type_index targetType_;
  std::any method_;
  std::function<bool()> alive_;
  std::function<void(Notification&)> call_;
  std::function<bool(const std::any&)> sameMethod_;
};

class NotificationCenter : public SceneSingleton<NotificationCenter> {
 public:
  // Without a delay a post wakes this much later, which is the next frame.
  static constexpr double kNextFrameDelay = 0.00001;

  ~NotificationCenter() override;

  // An empty message with a sender registers for notifications of that sender that no message
  // observer takes.
  void AddObserver(ObserverCallback observer, const std::string& message,
                   engine::GameObject* sender = nullptr);
  template <typename T>
  void AddObserver(T* target, void (T::*method)(Notification&), const std::string& message,
                   engine::GameObject* sender = nullptr) {
    AddObserver(ObserverCallback(target, method), message, sender);
  }

  // Removes every registration of that callback.
  void RemoveObserver(const ObserverCallback& observer);
  template <typename T>
  void RemoveObserver(T* target, void (T::*method)(Notification&)) {
    RemoveObserver(ObserverCallback(target, method));
  }

  void PostNotification(const std::string& message, UserInfo userInfo);
  void PostNotification(const std::string& message, UserInfo userInfo, double delay);
  // Queues a record the caller filled (taken from the pool of Notification).
  void PostNotification(std::shared_ptr<Notification> notification, double delay);

  // Delivers at once, then hands the record back to the pool.
  void ProcessNotification(const std::shared_ptr<Notification>& notification);

  const std::string& currentMessage() const { return currentMessage_; }
  std::size_t pendingCount() const { return queue_.size(); }

  void Update() override;
  void OnDestroy() override;

 private:
  struct Registration {
    std::uint64_t id;
    ObserverCallback callback;
    std::string message;
    engine::Ref<engine::GameObject> sender;
    bool hasSender;
  };
  struct Pending {
    std::shared_ptr<Notification> notification;
    double wakeTime;
    std::int64_t postedFrame;
  };

  std::vector<std::uint64_t> ObserversFor(const Notification& notification) const;
  void Call(std::uint64_t registrationId, Notification& notification);
  void ReleasePending();
  double Now();
  std::int64_t Frame();

  std::vector<Registration> registrations_;
  std::vector<Pending> queue_;
  std::uint64_t nextRegistrationId_ = 1;
  std::string currentMessage_;
};

}  // namespace quillmap
