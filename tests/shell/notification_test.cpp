// The message bus's delivery contract, its two companions, and the records' trip through the
// pool, in a real scene stepped frame by frame.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/log.h"
#include "shell/message.h"
#include "shell/notification.h"
#include "shell/notification_center.h"
#include "shell/notification_observer.h"
#include "shell/notification_queue.h"
#include "support/scene_harness.h"

namespace quillmap::testing {
namespace {

using engine::LogLevel;
using engine::testing::SceneHarness;

// Holds copies, because the notification itself is wiped once it goes back to the pool. The sender
// is kept only to be compared.
struct Delivery {
  std::string message;
  std::int64_t frame;
  double time;
  engine::GameObject* sender;
  std::string zoneId;
};

// Writes down every notification it is handed, and can post from inside its callback.
class Listener : public engine::Component {
 public:
  std::vector<Delivery> received;
  std::string postOnReceive;  // posted (once) from inside the callback when set
  // Still points at the record after the callback has returned, so that a test can see it wiped in
  // the pool.
  Notification* lastRecord = nullptr;

  void OnMessage(Notification& notification) {
    // The values are std::any, and any_cast throws unless the type matches exactly. A poster has
    // to pass std::string("x"), since a bare literal would be stored as const char*.
    const auto zone = notification.userInfo.find("zoneId");
    received.push_back({notification.message, engine()->time().frameCount(),
                        engine()->time().timeAsDouble(), notification.sender.get(),
                        zone != notification.userInfo.end()
                            ? std::any_cast<std::string>(zone->second)
                            : std::string()});
    lastRecord = &notification;
    if (!postOnReceive.empty()) {
      NotificationCenter::Instance()->PostNotification(postOnReceive, {});
      // Cleared after the post, so the arrival of the second message does not post again.
      postOnReceive.clear();
    }
  }
  void OnOther(Notification& notification) { OnMessage(notification); }
};

class BusTest : public ::testing::Test {
 protected:
  BusTest() {
    bus = h.scene().CreateGameObject("NotificationCenter")->AddComponent<NotificationCenter>();
    listener = h.scene().CreateGameObject("Board")->AddComponent<Listener>();
    h.Step();  // everything started
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> names;
    for (const Delivery& d : listener->received) names.push_back(d.message);
    return names;
  }

  SceneHarness h;
  // The scene owns the bus and the listener. These plain pointers are dead once a test has
  // destroyed the object and stepped a frame.
  NotificationCenter* bus = nullptr;
  Listener* listener = nullptr;
};

TEST_F(BusTest, DeliveredOnTheNextFrameNeverDuringThePost) {
  ASSERT_EQ(NotificationCenter::Instance(), bus);
  bus->AddObserver(listener, &Listener::OnMessage, Message::AdsManager_Ads_WatchFinished);
  const std::int64_t postFrame = h.engine().time().frameCount();
  bus->PostNotification(Message::AdsManager_Ads_WatchFinished,
                        {{"zoneId", std::string("RewardVideo")}});
  EXPECT_TRUE(listener->received.empty());
  h.Step();
  ASSERT_EQ(listener->received.size(), 1u);
  EXPECT_EQ(listener->received[0].frame, postFrame + 1);
  EXPECT_EQ(listener->received[0].zoneId, "RewardVideo");
  EXPECT_EQ(bus->currentMessage(), Message::AdsManager_Ads_WatchFinished);
  h.Step(3);
  EXPECT_EQ(listener->received.size(), 1u) << "delivered once";
}

// A post made by a component that updates before the bus in the same frame still waits for
// the next frame.
class EarlyPoster : public engine::Component {
 public:
  // Negative means not posted yet, which also limits the component to a single post.
  std::int64_t postedIn = -1;
  void Update() override {
    if (postedIn >= 0) return;
    postedIn = engine()->time().frameCount();
    NotificationCenter::Instance()->PostNotification("Early", {});
  }
};

TEST(Bus, PostFromAnEarlierUpdateOfTheSameFrameWaitsAFrame) {
  SceneHarness h;
  // Created before the bus so that its Update comes first in the frame. Swapped round, the post
  // would come after the bus's turn and the test would prove nothing.
  auto* poster = h.scene().CreateGameObject("Poster")->AddComponent<EarlyPoster>();
  auto* bus = h.scene().CreateGameObject("Bus")->AddComponent<NotificationCenter>();
  auto* listener = h.scene().CreateGameObject("Board")->AddComponent<Listener>();
  bus->AddObserver(listener, &Listener::OnMessage, "Early");
  h.Step();
  ASSERT_GE(poster->postedIn, 1);
  EXPECT_TRUE(listener->received.empty());
  h.Step();
  ASSERT_EQ(listener->received.size(), 1u);
  EXPECT_EQ(listener->received[0].frame, poster->postedIn + 1);
}

TEST_F(BusTest, PostFromInsideACallbackArrivesOnALaterFrame) {
  bus->AddObserver(listener, &Listener::OnMessage, "First");
  bus->AddObserver(listener, &Listener::OnMessage, "Second");
  listener->postOnReceive = "Second";
  bus->PostNotification("First", {});
  h.Step();
  EXPECT_EQ(Messages(), std::vector<std::string>{"First"});
  // The message posted from the callback is already queued, but it is not handed out in the pass
  // that caused it. Otherwise a handler that answers its own message could keep one frame going
  // forever.
  EXPECT_EQ(bus->pendingCount(), 1u);
  h.Step();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(listener->received[1].frame, listener->received[0].frame + 1);
}

TEST_F(BusTest, SameWakeTimeIsDeliveredInPostingOrder) {
  for (const char* name : {"c", "a", "b"}) {
    bus->AddObserver(listener, &Listener::OnMessage, name);
  }
  // All four fall due at the same moment, so only the posting order can rank them. The names are
  // out of alphabetical order and one comes twice, so that sorting or merging by name would show.
  bus->PostNotification("c", {});
  bus->PostNotification("a", {});
  bus->PostNotification("b", {});
  bus->PostNotification("a", {});
  h.Step();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"c", "a", "b", "a"}));
}

TEST_F(BusTest, DelayedPostWaitsForGameTime) {
  bus->AddObserver(listener, &Listener::OnMessage, "Later");
  bus->AddObserver(listener, &Listener::OnMessage, "Now");
  const double postedAt = h.engine().time().timeAsDouble();
  // 0.15 s at 1/30 s a frame: not after 4 frames (0.133 s), on the 5th (0.167 s).
  bus->PostNotification("Later", {}, 0.15);
  bus->PostNotification("Now", {});
  h.Step(4);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Now"}) << "posting order among the due only";
  h.Step();
  ASSERT_EQ(Messages(), (std::vector<std::string>{"Now", "Later"}));
  EXPECT_GE(listener->received[1].time - postedAt, 0.15);
}

TEST_F(BusTest, DelayFollowsScaledGameTime) {
  bus->AddObserver(listener, &Listener::OnMessage, "Later");
  h.engine().time().SetTimeScale(0);
  bus->PostNotification("Later", {}, 0.1);
  // Frames go by while game time stands still, so twenty of them bring the message no nearer.
  h.Step(20);
  EXPECT_TRUE(listener->received.empty()) << "the game is paused";
  h.engine().time().SetTimeScale(1);
  // Four frames are 0.133 s of game time, past the 0.1 s delay. Three would land on the limit
  // itself, where rounding decides.
  h.Step(4);
  EXPECT_EQ(listener->received.size(), 1u);
}

TEST_F(BusTest, SenderObserversOnlyWhenNoOneTakesTheMessage) {
  engine::GameObject* ads = h.scene().CreateGameObject("AdsManager");
  auto* bySender = h.scene().CreateGameObject("Watcher")->AddComponent<Listener>();
  bus->AddObserver(bySender, &Listener::OnMessage, "", ads);
  bus->AddObserver(listener, &Listener::OnMessage, "Taken");

  for (const char* name : {"Taken", "Untaken"}) {
    auto notification = Notification::Instantiate(name, ads);
    // Both come from ads. Taken has an observer by name, so the watcher is passed over; Untaken
    // has none and falls to the watcher.
    bus->PostNotification(notification, NotificationCenter::kNextFrameDelay);
  }
  bus->PostNotification("Untaken", {});  // no sender: nobody at all
  h.Step();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Taken"});
  ASSERT_EQ(bySender->received.size(), 1u);
  EXPECT_EQ(bySender->received[0].message, "Untaken");
  EXPECT_EQ(bySender->received[0].sender, ads);
}

TEST_F(BusTest, RemoveObserverTakesEveryRegistrationOfThatMethodOnly) {
  bus->AddObserver(listener, &Listener::OnMessage, "A");
  bus->AddObserver(listener, &Listener::OnMessage, "B");
  bus->AddObserver(listener, &Listener::OnOther, "A");
  auto* second = h.scene().CreateGameObject("Second")->AddComponent<Listener>();
  bus->AddObserver(second, &Listener::OnMessage, "A");

  // The object and the method together pick what goes: OnMessage on A and B, but not OnOther on A,
  // nor the same method of the second listener.
  bus->RemoveObserver(listener, &Listener::OnMessage);
  bus->PostNotification("A", {});
  bus->PostNotification("B", {});
  h.Step();
  EXPECT_EQ(Messages(), std::vector<std::string>{"A"}) << "only OnOther is left";
  EXPECT_EQ(second->received.size(), 1u);
}

// The board removes its registration inside its own handler.
class OneShot : public engine::Component {
 public:
  int calls = 0;
  void OnMessage(Notification&) {
    ++calls;
    NotificationCenter::Instance()->RemoveObserver(this, &OneShot::OnMessage);
  }
};

TEST_F(BusTest, AnObserverMayRemoveItselfDuringDelivery) {
  auto* once = h.scene().CreateGameObject("Once")->AddComponent<OneShot>();
  bus->AddObserver(once, &OneShot::OnMessage, Message::AdsManager_Ads_RequestFinished);
  bus->AddObserver(listener, &Listener::OnMessage, Message::AdsManager_Ads_RequestFinished);
  // Two posts fall due in one frame. The one-shot goes with the first and misses the second, while
  // the listener registered after it must miss neither, so the removal may not upset the pass.
  bus->PostNotification(Message::AdsManager_Ads_RequestFinished, {});
  bus->PostNotification(Message::AdsManager_Ads_RequestFinished, {});
  h.Step();
  EXPECT_EQ(once->calls, 1);
  EXPECT_EQ(listener->received.size(), 2u);
}

TEST_F(BusTest, ADestroyedObserverIsNotCalled) {
  auto* doomed = h.scene().CreateGameObject("Doomed")->AddComponent<Listener>();
  bus->AddObserver(doomed, &Listener::OnMessage, "A");
  bus->AddObserver(listener, &Listener::OnMessage, "A");
  h.scene().Destroy(doomed->gameObject());
  h.Step();  // really gone now
  bus->PostNotification("A", {});
  h.Step();
  // The destroyed observer was registered first, and it must not keep the next one from its turn.
  EXPECT_EQ(listener->received.size(), 1u);
}

TEST_F(BusTest, RecordGoesBackToThePoolCleanedAfterDelivery) {
  bus->AddObserver(listener, &Listener::OnMessage, "A");
  bus->PostNotification("A", {{"zoneId", std::string("HintVideo")}});
  // Counted after the post, while the record is out of the pool, so its return shows as exactly
  // one more.
  const std::size_t idleBefore = Pool<Notification>::IdleCount();
  h.Step();
  ASSERT_EQ(listener->received.size(), 1u);
  EXPECT_EQ(listener->received[0].zoneId, "HintVideo");
  EXPECT_EQ(Pool<Notification>::IdleCount(), idleBefore + 1);
  ASSERT_NE(listener->lastRecord, nullptr);
  // The pointer is still good because the pool keeps the record. Its fields must be blank so that
  // nothing carries over to the next post.
  EXPECT_TRUE(listener->lastRecord->message.empty());
  EXPECT_TRUE(listener->lastRecord->userInfo.empty());
  EXPECT_FALSE(listener->lastRecord->sender);

  // The next post reuses it.
  bus->PostNotification("A", {});
  EXPECT_EQ(Pool<Notification>::IdleCount(), idleBefore);
}

// A throwing observer ends its own call only.
class Thrower : public engine::Component {
 public:
  void OnMessage(Notification&) { throw std::runtime_error("bad payload"); }
};

TEST_F(BusTest, AFailingObserverDoesNotStopTheOthers) {
  auto* thrower = h.scene().CreateGameObject("Thrower")->AddComponent<Thrower>();
  // Registered ahead of the listener, so that its exception comes before the listener's turn.
  bus->AddObserver(thrower, &Thrower::OnMessage, "A");
  bus->AddObserver(listener, &Listener::OnMessage, "A");
  engine::Log::Capture capture;
  bus->PostNotification("A", {});
  bus->PostNotification("A", {});
  h.Step();
  EXPECT_EQ(listener->received.size(), 2u);
  // Two posts, two log entries: the failure is logged each time and does not cost the thrower its
  // registration.
  EXPECT_EQ(capture.CountContaining("bad payload"), 2);
}

TEST_F(BusTest, PendingPostsAreHandedBackWhenTheBusGoes) {
  // Ten seconds keep both posts pending for the whole test, so only the end of the bus can return
  // them.
  bus->PostNotification("A", {}, 10.0);
  bus->PostNotification("B", {}, 10.0);
  const std::size_t idleBefore = Pool<Notification>::IdleCount();
  h.scene().Destroy(bus->gameObject());
  h.Step();
  EXPECT_EQ(Pool<Notification>::IdleCount(), idleBefore + 2);
  EXPECT_EQ(NotificationCenter::Instance(), nullptr);
}

// ---------------------------------------------------------------------------------------
// NotificationObserver: a scene object listening for one message.

class Receiver : public engine::Component {
 public:
  std::vector<std::string> got;
  // The handler is reached by name and gets its argument as a std::any holding a Notification*.
  // The cast has to name exactly that pointer type, and the message is copied because the record
  // is reused.
  void Awake() override {
    Expose("OnNotification", [this](const std::any& arg) {
      got.push_back(std::any_cast<Notification*>(arg)->message);
    });
  }
};

TEST_F(BusTest, ObserverComponentPassesNotificationsToItsObject) {
  engine::GameObject* object = h.scene().CreateGameObject("Popup");
  auto* receiver = object->AddComponent<Receiver>();
  auto* twin = object->AddComponent<Receiver>();
  object->AddComponent<NotificationObserver>("Ping");
  engine::GameObject* silent = h.scene().CreateGameObject("Silent");
  silent->AddComponent<NotificationObserver>("Ping");  // nobody there takes it: no error
  h.Step();

  engine::Log::Capture capture;
  bus->PostNotification("Ping", {});
  bus->PostNotification("Pong", {});
  h.Step();
  EXPECT_EQ(receiver->got, std::vector<std::string>{"Ping"});
  EXPECT_EQ(twin->got, std::vector<std::string>{"Ping"});
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);

  // Only the observer component goes; the receivers stay on the object, so the silence afterwards
  // can come only from the lost registration.
  h.scene().Destroy(object->GetComponent<NotificationObserver>());
  h.Step();
  bus->PostNotification("Ping", {});
  h.Step();
  EXPECT_EQ(receiver->got.size(), 1u) << "unregistered when destroyed";
}

TEST_F(BusTest, ObserverComponentBySender) {
  engine::GameObject* ads = h.scene().CreateGameObject("Ads");
  engine::GameObject* object = h.scene().CreateGameObject("Popup");
  auto* receiver = object->AddComponent<Receiver>();
  object->AddComponent<NotificationObserver>("", ads);
  h.Step();
  bus->PostNotification(Notification::Instantiate("FromAds", ads), 0.0);
  // The sender here is the popup itself: sharing an object with the observer does not make it the
  // sender asked for.
  bus->PostNotification(Notification::Instantiate("FromElsewhere", object), 0.0);
  h.Step();
  EXPECT_EQ(receiver->got, std::vector<std::string>{"FromAds"});
}

TEST(NotificationObserver, NeedsAMessageOrSenderAndABus) {
  SceneHarness h;
  engine::Log::Capture capture;
  h.scene().CreateGameObject("Blank")->AddComponent<NotificationObserver>();
  h.scene().CreateGameObject("Lonely")->AddComponent<NotificationObserver>("Ping");
  h.Step();
  // There is no bus in this scene. Blank fails for having nothing to listen for, Lonely for having
  // nothing to register with, and each gives a single warning.
  EXPECT_EQ(capture.CountContaining("Blank: NotificationObserver requires message or sender"), 1);
  EXPECT_EQ(capture.CountContaining("Lonely: NotificationObserver requires NotificationCenter"), 1);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2);

  // Going away without a bus is quiet.
  capture.Clear();
  h.scene().Destroy(h.scene().Find("Lonely"));
  h.Step();
  EXPECT_TRUE(capture.entries().empty());
}

// ---------------------------------------------------------------------------------------
// NotificationQueue: a holding queue, delivered on demand.

class QueueTest : public BusTest {
 protected:
  // The listener is registered with the bus, because the queue only holds items and needs the bus
  // to deliver them.
  QueueTest() {
    queue = h.scene().CreateGameObject("Queue")->AddComponent<NotificationQueue>();
    ads = h.scene().CreateGameObject("Ads");
    shop = h.scene().CreateGameObject("Shop");
    for (const char* name : {"A", "B", "C"}) bus->AddObserver(listener, &Listener::OnMessage, name);
  }
  // Messages and senders cross: A comes from both objects and each object sends two names, so
  // taking by message, by sender or by both leads to different items.
  void Fill() {
    queue->Enqueue(Notification::Instantiate("A", ads));
    queue->Enqueue(Notification::Instantiate("B", shop));
    queue->Enqueue(Notification::Instantiate("A", shop));
    queue->Enqueue(Notification::Instantiate("C", ads));
  }
  std::vector<std::string> Left() const {
    std::vector<std::string> names;
    for (const auto& item : queue->items) {
      names.push_back(item->message + "@" + item->sender->name());
    }
    return names;
  }

  NotificationQueue* queue = nullptr;
  engine::GameObject* ads = nullptr;
  engine::GameObject* shop = nullptr;
};

TEST_F(QueueTest, DequeueDeliversAtOnceTheFirstMatchingItem) {
  ASSERT_EQ(NotificationQueue::Instance(), queue);
  Fill();
  EXPECT_TRUE(queue->Dequeue());
  EXPECT_EQ(Messages(), std::vector<std::string>{"A"}) << "at once, not on the next frame";
  EXPECT_EQ(Left(), (std::vector<std::string>{"B@Shop", "A@Shop", "C@Ads"}));

  EXPECT_TRUE(queue->Dequeue(std::string("A")));
  EXPECT_EQ(Left(), (std::vector<std::string>{"B@Shop", "C@Ads"}));
  // A from Ads has already gone, so the first item left from this sender is C.
  EXPECT_TRUE(queue->Dequeue(ads));
  EXPECT_EQ(Left(), std::vector<std::string>{"B@Shop"});
  // Both must match: B is queued, but Shop sent it. The refused call leaves the queue as it was.
  EXPECT_FALSE(queue->Dequeue("B", ads));
  EXPECT_TRUE(queue->Dequeue("B", shop));
  EXPECT_TRUE(queue->items.empty());
  EXPECT_EQ(Messages(), (std::vector<std::string>{"A", "A", "C", "B"}));
}

TEST_F(QueueTest, NothingToTakeIsFalseAndDeliversNothing) {
  EXPECT_FALSE(queue->Dequeue());
  Fill();
  EXPECT_FALSE(queue->Dequeue(std::string("Z")));
  EXPECT_FALSE(queue->Dequeue(listener->gameObject()));
  // C and Shop both occur in the queue, but not on the same item.
  EXPECT_FALSE(queue->Dequeue("C", shop));
  EXPECT_EQ(queue->items.size(), 4u);
  EXPECT_TRUE(listener->received.empty());
}

TEST_F(QueueTest, ClearHandsEveryItemBackOnceEvenIfDeliveredMeanwhile) {
  Fill();
  const std::size_t idleBefore = Pool<Notification>::IdleCount();
  // The record now sits in the pool while the queue still points to it, which is what Clear has to
  // cope with.
  bus->ProcessNotification(queue->items[0]);  // delivered by other means, now in the pool
  EXPECT_EQ(Pool<Notification>::IdleCount(), idleBefore + 1);
  queue->Clear();
  EXPECT_TRUE(queue->items.empty());
  // One from the bus and three from Clear make 4. Five would mean a record in the pool twice, and
  // two later posts would then share it.
  EXPECT_EQ(Pool<Notification>::IdleCount(), idleBefore + 4) << "no record kept twice";
}

TEST_F(QueueTest, ItemsGoBackWhenTheQueueIsDestroyed) {
  Fill();
  const std::size_t idleBefore = Pool<Notification>::IdleCount();
  // Destroying the queue must return its items just as Clear does, or the pool would not get the
  // records back.
  h.scene().Destroy(queue->gameObject());
  h.Step();
  EXPECT_EQ(Pool<Notification>::IdleCount(), idleBefore + 4);
}

TEST_F(QueueTest, WithoutABusTheItemStays) {
  Fill();
  h.scene().Destroy(bus->gameObject());
  h.Step();
  engine::Log::Capture capture;
  EXPECT_FALSE(queue->Dequeue());
  // An item leaves the queue only when there is a bus to deliver it, so the failed call loses
  // nothing.
  EXPECT_EQ(queue->items.size(), 4u);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace quillmap::testing
