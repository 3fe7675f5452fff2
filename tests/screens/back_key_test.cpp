// The back key stack: a press reaches only the handler enabled last, one press closes one
// popup, a handler without a target swallows the press, and handlers leave the stack when
// disabled or gone. Also on the board's real popups.

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "board/board_fixture.h"
#include "board/board_popup_templates.h"
#include "screens/back_key.h"
#include "support/scene_harness.h"

namespace quillmap::testing {
namespace {

using engine::testing::SceneHarness;

// A popup stand-in whose cancel counts and, like a real one, closes its object.
class FakePopup : public engine::Component {
 public:
  int cancels = 0;
  bool deactivateOnCancel = false;

  void Awake() override {
    Expose("OnCancelButtonClicked", [this](const std::any&) {
      ++cancels;
      if (deactivateOnCancel) {
        gameObject()->SetActive(false);
      } else {
        Destroy(gameObject());
      }
    });
  }
};

class BackKeyTest : public ::testing::Test {
 protected:
  ~BackKeyTest() override { BackKey::backKeyList.clear(); }

  FakePopup* Open(const std::string& name, bool withTarget = true) {
    engine::GameObject* object = h.scene().CreateGameObject(name);
    auto* popup = object->AddComponent<FakePopup>();
    auto* key = object->AddComponent<BackKey>();
    if (withTarget) key->target = popup;
    key->methodName = "OnCancelButtonClicked";
    h.Step();
    return popup;
  }

  void PressBack() {
    h.Key(engine::Key::Escape);
    h.Step();
  }

  SceneHarness h;
};

TEST_F(BackKeyTest, EachPressClosesOnlyTheNewestPopup) {
  FakePopup* first = Open("First");
  FakePopup* second = Open("Second");
  engine::Ref<FakePopup> firstRef = first;
  engine::Ref<FakePopup> secondRef = second;
  ASSERT_EQ(BackKey::Top(), second->GetComponent<BackKey>());

  PressBack();
  EXPECT_EQ(first->cancels, 0);
  EXPECT_FALSE(secondRef) << "the newest popup closed";
  EXPECT_EQ(BackKey::Top(), first->GetComponent<BackKey>());

  PressBack();
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(BackKey::Top(), nullptr);

  PressBack();  // nothing open: nothing happens
  EXPECT_TRUE(BackKey::backKeyList.empty());
}

TEST_F(BackKeyTest, HeldKeysAndOtherKeysDoNothing) {
  FakePopup* popup = Open("Popup");
  h.KeyDown(engine::Key::Space);
  h.KeyUp(engine::Key::Space);
  h.Step(3);
  EXPECT_EQ(popup->cancels, 0);
}

// The newest handler may take itself off the stack at once; the one below it must not take
// the same press later in that frame.
TEST_F(BackKeyTest, OnePressDoesNotRunDownTheStack) {
  // Created first, so it is updated first, but enabled last, so it is on top.
  engine::GameObject* topObject = h.scene().CreateGameObject("Top");
  auto* top = topObject->AddComponent<FakePopup>();
  top->deactivateOnCancel = true;
  auto* topKey = topObject->AddComponent<BackKey>();
  topKey->target = top;
  topKey->methodName = "OnCancelButtonClicked";
  topKey->SetEnabled(false);
  FakePopup* below = Open("Below");
  below->deactivateOnCancel = true;  // still readable after its own press
  topKey->SetEnabled(true);
  h.Step();
  ASSERT_EQ(BackKey::Top(), topKey);

  PressBack();
  EXPECT_EQ(top->cancels, 1);
  EXPECT_EQ(below->cancels, 0);
  EXPECT_EQ(BackKey::Top(), below->GetComponent<BackKey>());
  PressBack();
  EXPECT_EQ(below->cancels, 1);
}

TEST_F(BackKeyTest, AHandlerWithoutTargetOrMethodSwallowsThePress) {
  FakePopup* below = Open("Below");
  FakePopup* noTarget = Open("NoTarget", false);
  PressBack();
  EXPECT_EQ(below->cancels, 0);
  EXPECT_EQ(noTarget->cancels, 0);

  noTarget->GetComponent<BackKey>()->target = noTarget;
  noTarget->GetComponent<BackKey>()->methodName.clear();
  PressBack();
  EXPECT_EQ(below->cancels, 0);
  EXPECT_EQ(noTarget->cancels, 0);
}

TEST_F(BackKeyTest, DisabledHandlersLeaveTheStackAndReenterOnTop) {
  FakePopup* first = Open("First");
  FakePopup* second = Open("Second");
  first->deactivateOnCancel = true;  // still readable after its own press
  first->gameObject()->SetActive(false);
  EXPECT_EQ(BackKey::backKeyList.size(), 1u);
  first->gameObject()->SetActive(true);
  EXPECT_EQ(BackKey::Top(), first->GetComponent<BackKey>());
  PressBack();
  EXPECT_EQ(first->cancels, 1);
  EXPECT_EQ(second->cancels, 0);
}

// The board's popups carry their own back key: the no-video notice over the failure popup
// closes first, then the failure popup, and the lost board stays lost.
class BoardBackKeyTest : public BoardFixture {
 protected:
  void TearDown() override {
    BackKey::backKeyList.clear();
    BoardFixture::TearDown();
  }
};

TEST_F(BoardBackKeyTest, TheTopmostBoardPopupClosesFirst) {
  RegisterBoardPopupTemplates(h.scene());
  Start(MakeMap({"moo", "ooo", "oom"}));
  TapCell(1, 0);
  TapCell(0, 2);
  board->OnCancelUndoChance();
  h.StepSeconds(1);
  board->ShowFailPopup();
  board->ShowNoAdsAlertPopup("RewardVideo");
  h.Step();
  ASSERT_EQ(Popups(BoardPopupTemplateNames::Fail), 1);
  ASSERT_EQ(Popups(BoardPopupTemplateNames::NoAd), 1);

  h.Key(engine::Key::Escape);
  h.Step();
  EXPECT_EQ(Popups(BoardPopupTemplateNames::NoAd), 0);
  EXPECT_EQ(Popups(BoardPopupTemplateNames::Fail), 1);

  h.Key(engine::Key::Escape);
  h.Step();
  EXPECT_EQ(Popups(BoardPopupTemplateNames::Fail), 0);
  EXPECT_EQ(board->tileMode, ETileMode::GameOver);
}

}  // namespace
}  // namespace quillmap::testing
