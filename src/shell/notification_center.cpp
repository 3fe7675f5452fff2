/*
 * Queues posted messages and hands them to the matching observers on a later frame. A post becomes
 * a Pending entry with its wake time and frame; Update takes out the due entries and passes them
 * to ProcessNotification, which picks observer ids, calls them and returns the record to the pool.
 * Observers may post, register or remove during a callback, so delivery works on local copies and
 * looks registrations up by id. Records still queued when the bus goes away return to the pool
 * undelivered.
 */
#include "shell/notification_center.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"

namespace quillmap {

NotificationCenter::~NotificationCenter() { ReleasePending(); }

void NotificationCenter::AddObserver(ObserverCallback observer, const std::string& message,
                                     engine::GameObject* sender) {
  // hasSender is kept apart from the reference, which can become null when the sender is
  // destroyed; without it the registration would then look like one for any sender.
  registrations_.push_back(Registration{nextRegistrationId_++, std::move(observer), message,
                                        sender, sender != nullptr});
}

void NotificationCenter::RemoveObserver(const ObserverCallback& observer) {
  std::erase_if(registrations_,
                [&](const Registration& registration) { return registration.callback == observer; });
}

void NotificationCenter::PostNotification(const std::string& message, UserInfo userInfo) {
  PostNotification(message, std::move(userInfo), kNextFrameDelay);
}

void NotificationCenter::PostNotification(const std::string& message, UserInfo userInfo,
                                          double delay) {
  std::shared_ptr<Notification> notification = Notification::Instantiate(message);
  notification->userInfo = std::move(userInfo);
  PostNotification(std::move(notification), delay);
}

void NotificationCenter::PostNotification(std::shared_ptr<Notification> notification,
                                          double delay) {
  if (!notification) return;
  // The frame is kept too: late in a long session the clock is too coarse for the tiny
  // next-frame delay to push the wake time past the current frame's time on its own.
  queue_.push_back(Pending{std::move(notification), Now() + delay, Frame()});
}

void NotificationCenter::Update() {
  const double now = Now();
  const std::int64_t frame = Frame();
  // Take out what is due first: anything posted by the callbacks below waits in the queue.
  std::vector<Pending> due;
  // An entry needs its wake time reached and a later frame. Posted in frame 600 at 10.0 with the
  // default delay, it wakes at 10.00001 and goes out in frame 601; a zero delay also waits for
  // frame 601. The stable partition keeps posting order, so entries due in the same frame go out
  // as posted, even if a later one had the shorter delay.
  auto keep = std::stable_partition(queue_.begin(), queue_.end(), [&](const Pending& pending) {
    return !(pending.wakeTime <= now && pending.postedFrame < frame);
  });
  std::move(keep, queue_.end(), std::back_inserter(due));
  queue_.erase(keep, queue_.end());
  for (Pending& pending : due) ProcessNotification(pending.notification);
}

void NotificationCenter::ProcessNotification(const std::shared_ptr<Notification>& notification) {
  if (!notification) return;
  currentMessage_ = notification->message;
  // The ids are collected before the first call, so an observer that registers during this
  // delivery does not receive this notification.
  for (const std::uint64_t id : ObserversFor(*notification)) Call(id, *notification);
  Pool<Notification>::Destroy(notification);
}

std::vector<std::uint64_t> NotificationCenter::ObserversFor(
    const Notification& notification) const {
  std::vector<std::uint64_t> byMessage;
  std::vector<std::uint64_t> bySender;
  engine::GameObject* sender = notification.sender.get();
  for (const Registration& registration : registrations_) {
    if (!registration.callback.IsAlive()) continue;
    const bool senderMatches = registration.sender.get() == sender;
    if (!registration.message.empty()) {
      if (registration.message == notification.message &&
          (!registration.hasSender || senderMatches)) {
        byMessage.push_back(registration.id);
      }
    } else if (registration.hasSender && sender != nullptr && senderMatches) {
      bySender.push_back(registration.id);
    }
  }
  // Sender observers are a fallback: a single match by message name is enough to leave them all
  // out.
  if (notification.message.empty() || byMessage.empty()) return bySender;
  return byMessage;
}

// By id, because a callback may remove registrations (its own or others') while the
// notification is going round; a removed one is not called any more.
void NotificationCenter::Call(std::uint64_t registrationId, Notification& notification) {
  const auto found = std::find_if(
      registrations_.begin(), registrations_.end(),
      [&](const Registration& registration) { return registration.id == registrationId; });
  if (found == registrations_.end() || !found->callback.IsAlive()) return;
  // Copied because the callback may add or remove registrations, which can move or destroy the
  // stored one while it is still running.
  const ObserverCallback callback = found->callback;
  try {
    callback(notification);
  } catch (const std::exception& failure) {
    // The failure stops here, so the remaining observers are still called and the record still
    // gets back to the pool.
    engine::Log::Error("NotificationCenter: an observer of '" + notification.message +
                       "' failed: " + failure.what());
  }
}

void NotificationCenter::OnDestroy() { ReleasePending(); }

// Runs from OnDestroy and from the destructor; whichever comes second finds the queue empty and
// does nothing.
void NotificationCenter::ReleasePending() {
  std::vector<Pending> pending = std::move(queue_);
  queue_.clear();
  for (Pending& item : pending) Pool<Notification>::Destroy(item.notification);
}

double NotificationCenter::Now() { return engine()->time().timeAsDouble(); }

std::int64_t NotificationCenter::Frame() { return engine()->time().frameCount(); }

}  // namespace quillmap
