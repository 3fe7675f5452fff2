// The board's pause menu: the sound and vibration switches (their sprites, the saved options,
// the click that comes before the switch) and what resume, restart and world map do to the
// paused board.

#include <string>

#include "board/board_fixture.h"
#include "screens/option_popup.h"
#include "screens/screen_popup_templates.h"
#include "services/game_scene_sound.h"
#include "storage/utility.h"
#include "ui/event_delegate.h"
#include "ui/ui_button.h"
#include "support/find_child.h"

namespace quillmap::testing {
namespace {

// Opens the pause menu over a paused board, runs the click actions of its buttons and checks
// sprites, sounds, saved options and the board's state. OpenMenu prepares the board and steps a
// frame so that the popup has started; the mine test builds its own board because it needs a
// second tap. OptionManager is shared state that outlives a scene, so it is dropped before and
// after a test. Dropping it inside a test makes the next Instance() call load again, which is how
// saving is told apart from a value merely held in memory.
class OptionPopupTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    // The folder is set before the old instance is dropped, so that the options loaded next come
    // from the harness's own data folder.
    Utility::SetDataFolder(h.engine().application().persistentDataPath());
    OptionManager::DropInstance();
    RegisterScreenPopupTemplates(h.scene());
    h.platform().nullAudio().available = true;
    h.scene().CreateGameObject("GameSceneSound")->AddComponent<GameSceneSound>();
    h.Step();
  }
  void TearDown() override {
    OptionManager::DropInstance();
    Utility::SetDataFolder("");
    BoardFixture::TearDown();
  }

  // The board paused and its menu open (and started).
  OptionPopup* OpenMenu() {
    // Cell (1, 0) touches one mine, so it shows a number and opens alone. That is why a board left
    // as it was has an OpenCount of 1 later on.
    Start(MakeMap({"moo", "ooo", "oom"}));
    TapCell(1, 0);
    board->OnOptionButtonClicked();
    h.Step();
    engine::GameObject* menu = FindChild(popupParent, ScreenPopupTemplateNames::PauseMenu);
    return menu != nullptr ? menu->GetComponent<OptionPopup>() : nullptr;
  }

  // The ASSERT lines return from this helper, not from the calling test: a missing button is
  // reported as a failure, but the caller runs on.
  void Click(OptionPopup* menu, const std::string& buttonName) {
    engine::GameObject* button = FindChild(menu->gameObject(), buttonName);
    ASSERT_NE(button, nullptr) << buttonName;
    auto* control = button->GetComponent<ui::UIButton>();
    ASSERT_NE(control, nullptr) << buttonName;
    ui::EventDelegate::Execute(control->onClick);
  }

  // A running total since the harness started, so tests compare the difference across a press and
  // not the number itself.
  std::size_t Plays() { return h.platform().nullAudio().plays().size(); }
};

TEST_F(OptionPopupTest, TheSwitchesShowAndSaveTheOptions) {
  struct Case {
    const char* name;
    bool soundBefore;
    bool vibrateBefore;
    const char* button;
    bool soundAfter;
    bool vibrateAfter;
    bool clickHeard;
  };
  const Case cases[] = {
      {"sound off", true, true, "SoundRow", false, true, true},
      // The click plays before the switch: switching sound on is silent.
      {"sound on", false, true, "SoundRow", true, true, false},
      {"vibration off", true, true, "VibrateRow", true, false, true},
      {"vibration on", true, false, "VibrateRow", true, true, true},
      {"vibration on, sound off", false, false, "VibrateRow", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The options are set before the menu opens because the first sprite checks read what the
    // popup took over when it started.
    OptionManager::Instance().SetSFX(c.soundBefore);
    OptionManager::Instance().SetVibrate(c.vibrateBefore);
    OptionPopup* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->sfxSprite->spriteName(), c.soundBefore ? "bt_pause_soundon" : "bt_pause_soundoff");
    EXPECT_EQ(menu->vibrateSprite->spriteName(), c.vibrateBefore ? "bt_pause_viveon" : "bt_pause_viveoff");
    h.StepSeconds(0.2);  // past the sound guard of the board's own click
    const std::size_t before = Plays();

    // The sound and vibration rows both have a child named "Switch", so the row is found first and
    // the switch is looked up inside it. A search from the menu's root could not tell them apart.
    engine::GameObject* row = FindChild(menu->gameObject(), c.button);
    ASSERT_NE(row, nullptr);
    engine::GameObject* toggle = FindChild(row, "Switch");
    ASSERT_NE(toggle, nullptr);
    ui::EventDelegate::Execute(toggle->GetComponent<ui::UIButton>()->onClick);

    EXPECT_EQ(Plays() - before, c.clickHeard ? 1u : 0u);
    EXPECT_EQ(menu->sfxSprite->spriteName(), c.soundAfter ? "bt_pause_soundon" : "bt_pause_soundoff");
    EXPECT_EQ(menu->vibrateSprite->spriteName(), c.vibrateAfter ? "bt_pause_viveon" : "bt_pause_viveoff");
    // Saved: a fresh load reads the new values.
    OptionManager::DropInstance();
    EXPECT_EQ(OptionManager::Instance().SFX(), c.soundAfter);
    EXPECT_EQ(OptionManager::Instance().Vibrate(), c.vibrateAfter);
    EXPECT_FALSE(menu->gameObject()->isPendingDestroy()) << "the switches keep the menu open";
    EXPECT_TRUE(board->game_paused);
    // The switches leave the menu open, so it is removed by hand. Otherwise the next case's
    // OpenMenu could find this old menu under the same name.
    h.scene().Destroy(menu->gameObject());
    h.Step();
  }
}

TEST_F(OptionPopupTest, ItStartsWithTheVibrationRowShownAndTheFullScreenRowHidden) {
  OptionPopup* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(board->game_paused);
  // The sprites sit directly under their rows, so a row's own active flag is read through the
  // sprite's parent.
  EXPECT_TRUE(menu->vibrateSprite->gameObject()->parent()->activeSelf());
  EXPECT_FALSE(menu->fullscreenSprite->gameObject()->parent()->activeSelf());
  EXPECT_TRUE(menu->sfxSprite->gameObject()->parent()->activeSelf());
}

TEST_F(OptionPopupTest, EachWayOutClosesTheMenu) {
  struct Case {
    const char* name;
    const char* button;
    bool paused;
    bool gameMode;
    bool restarted;
  };
  const Case cases[] = {
      {"resume", "ResumeButton", false, true, false},
      {"close", "CloseButton", false, true, false},
      {"restart", "RestartButton", false, true, true},
      {"world map", "WorldMapButton", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set by hand for each case, so that the false expected after "WorldMapButton" must come from
    // the button.
    game->isGameMode = true;
    OptionPopup* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    const double clockBefore = board->timer;
    Click(menu, c.button);
    // A closed popup is first marked and goes away with the next step. Until then its object can
    // still be read, and the search after the step proves that it is really gone.
    EXPECT_TRUE(menu->gameObject()->isPendingDestroy());
    EXPECT_EQ(board->game_paused, c.paused);
    EXPECT_EQ(game->isGameMode, c.gameMode);
    if (c.restarted) {
      EXPECT_EQ(board->OpenCount(), 0);
      EXPECT_FALSE(board->firstTouch);
    } else if (c.gameMode) {
      EXPECT_EQ(board->OpenCount(), 1) << "the board is as it was";
      EXPECT_EQ(board->timer, clockBefore);
    }
    h.Step();
    EXPECT_EQ(FindChild(popupParent, ScreenPopupTemplateNames::PauseMenu), nullptr);
  }
}

// After a mine the restart button makes the undo offer instead, and the menu still lets go.
TEST_F(OptionPopupTest, RestartAfterAMineMakesTheUndoOffer) {
  RegisterPlainTemplate("UndoChancePopup");
  Start(MakeMap({"moo", "ooo", "oom"}));
  TapCell(1, 0);
  // The second tap hits a mine, which puts the board in UndoChance before the menu is opened.
  TapCell(0, 2);
  ASSERT_EQ(board->tileMode, ETileMode::UndoChance);
  board->OnOptionButtonClicked();
  h.Step();
  auto* menu = FindChild(popupParent, ScreenPopupTemplateNames::PauseMenu)->GetComponent<OptionPopup>();
  Click(menu, "RestartButton");
  EXPECT_EQ(board->tileMode, ETileMode::UndoChance);
  EXPECT_EQ(Popups("UndoChancePopup"), 1);
  EXPECT_FALSE(board->game_paused);
}

}  // namespace
}  // namespace quillmap::testing

namespace quillmap::testing {
namespace {

TEST_F(OptionPopupTest, TheLogicBoardSwitchShowsItsCheckAndIsRemembered) {
  OptionPopup* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  engine::GameObject* row = FindChild(menu->gameObject(), "LogicBoardRow");
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->activeSelf()) << "the board's menu shows it";
  EXPECT_FALSE(menu->logicBoardCheck->gameObject()->activeSelf()) << "off by default";
  engine::GameObject* toggle = FindChild(row, "Switch");
  ASSERT_NE(toggle, nullptr);

  // Two presses go from the default off to on and back to off. The instance is dropped after each
  // one, so the second press has to work from the reloaded value.
  for (const bool expected : {true, false}) {
    ui::EventDelegate::Execute(toggle->GetComponent<ui::UIButton>()->onClick);
    EXPECT_EQ(menu->logicBoardCheck->gameObject()->activeSelf(), expected);
    OptionManager::DropInstance();
    EXPECT_EQ(OptionManager::Instance().LogicBoard(), expected) << "a fresh load reads it";
  }
  EXPECT_TRUE(board->game_paused) << "the switch keeps the menu open";
}

}  // namespace
}  // namespace quillmap::testing
