// The quit confirmation, and the back key over the world map's popups: one press closes only
// the popup opened last.

#include "screens/exit_popup.h"
#include "screens/how_to_play_popup.h"
#include "screens/language_setting_popup.h"
#include "world_map_popup_fixture.h"

namespace quillmap::testing {
namespace {

// Opens popups through the shared fixture, presses their buttons or the back key, and reads the
// result from three places: the popup object's pending destruction, the number of sounds played
// and the engine's quit request. The first two tests differ only in the button and in whether the
// engine is asked to quit. The last one stacks three popups and takes them away one key press at a
// time.
class ExitPopupTest : public WorldMapPopupFixture {};

TEST_F(ExitPopupTest, ExitClicksClosesAndQuits) {
  ExitPopup* popup = Open<ExitPopup>(WorldMapPopupTemplateNames::Exit);
  ASSERT_NE(popup, nullptr);
  LetSoundsSettle();
  // Counted after the earlier sounds have settled, so the difference of one belongs to the button
  // alone.
  const std::size_t before = Plays();
  Click(popup->gameObject(), "ExitButton");
  EXPECT_EQ(Plays(), before + 1);
  EXPECT_TRUE(popup->gameObject()->isPendingDestroy());
  EXPECT_TRUE(h.engine().quitRequested());
}

TEST_F(ExitPopupTest, CancelOnlyCloses) {
  ExitPopup* popup = Open<ExitPopup>(WorldMapPopupTemplateNames::Exit);
  ASSERT_NE(popup, nullptr);
  LetSoundsSettle();
  const std::size_t before = Plays();
  Click(popup->gameObject(), "CancelButton");
  EXPECT_EQ(Plays(), before + 1);
  EXPECT_TRUE(popup->gameObject()->isPendingDestroy());
  // A frame runs before the check, so a quit asked for one frame late would fail the test too.
  h.Step();
  EXPECT_FALSE(h.engine().quitRequested());
}

TEST_F(ExitPopupTest, TheBackKeyClosesTheTopPopupFirst) {
  auto* help = Open<HowToPlayPopup>(WorldMapPopupTemplateNames::HowToPlay);
  auto* language = Open<LanguageSettingPopup>(WorldMapPopupTemplateNames::Language);
  auto* exit = Open<ExitPopup>(WorldMapPopupTemplateNames::Exit);
  ASSERT_TRUE(help != nullptr && language != nullptr && exit != nullptr);
  // The raw component pointers dangle once their popups are destroyed. These references turn false
  // instead, so they can still be tested after each key press.
  engine::Ref<engine::GameObject> helpObject = help->gameObject();
  engine::Ref<engine::GameObject> languageObject = language->gameObject();
  engine::Ref<engine::GameObject> exitObject = exit->gameObject();

  h.Key(engine::Key::Escape);
  EXPECT_FALSE(exitObject) << "the quit question, opened last, goes first";
  EXPECT_TRUE(languageObject);
  EXPECT_TRUE(helpObject);
  EXPECT_FALSE(h.engine().quitRequested()) << "the back key cancels, it does not quit";
  h.Key(engine::Key::Escape);
  EXPECT_FALSE(languageObject);
  EXPECT_TRUE(helpObject);
  h.Key(engine::Key::Escape);
  EXPECT_FALSE(helpObject);
}

}  // namespace
}  // namespace quillmap::testing
