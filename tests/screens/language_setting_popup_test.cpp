// The language picker: one row per known language naming it in the current language and in
// itself, the tick on the language in use, taps that only move the tick, and OK that saves the
// choice and restarts the scene in it (cancel, or OK without a new choice, changes nothing).

#include <string>
#include <vector>

#include "screens/language_setting_object.h"
#include "screens/language_setting_popup.h"
#include "storage/utility.h"
#include "ui/ui_grid.h"
#include "ui/ui_label.h"
#include "ui/ui_sprite.h"
#include "world_map_popup_fixture.h"

namespace quillmap::testing {
namespace {

// Opens the language picker, taps rows and presses its buttons, then looks at four things: the
// ticks, the language in use, the saved language string and how often the scene was built. Taps
// may change only the popup's own selection and ticks. The saved string and a second scene build
// are expected only after OK with a language other than the current one, and the other ways out
// must leave both alone.
class LanguageSettingPopupTest : public WorldMapPopupFixture {
 protected:
  LanguageSettingPopup* OpenPicker() { return Open<LanguageSettingPopup>(WorldMapPopupTemplateNames::Language); }

  // Lists the tick opacity in row order, 1 for ticked and 0 for not. Comparing the whole list
  // catches a second tick left behind as well as a missing one.
  static std::vector<float> TickAlphas(const LanguageSettingPopup* popup) {
    std::vector<float> alphas;
    for (const auto& row : popup->objectList) alphas.push_back(row->toggleSprite->alpha());
    return alphas;
  }

  void TapRow(LanguageSettingPopup* popup, int index) {
    Click(popup->objectList[static_cast<std::size_t>(index)]->gameObject(), "Back");
  }
};

TEST_F(LanguageSettingPopupTest, RowsNameEachLanguageTwiceAndTickTheCurrentOne) {
  struct Case {
    const char* current;
    std::vector<std::string> labels;  // in the current language
    std::vector<float> ticks;
  };
  const Case cases[] = {
      {"English", {"English", "Japanese", "Korean"}, {1, 0, 0}},
      {"Japanese", {"英語", "日本語", "韓国語"}, {0, 1, 0}},
      {"Korean", {"영어", "일본어", "한국어"}, {0, 0, 1}},
  };
  const std::vector<std::string> ownNames = {"English", "日本語", "한국어"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    // Set before the picker opens, because the rows are expected to be labelled in the language in
    // use at that time.
    ui::Localization::SetLanguage(c.current);
    LanguageSettingPopup* popup = OpenPicker();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->objectList.size(), 3u);
    EXPECT_EQ(ui::Localization::language(), c.current) << "looking up the own names switches back";
    std::vector<std::string> keys, labels, own;
    for (const auto& row : popup->objectList) {
      keys.push_back(row->key);
      labels.push_back(row->label->text());
      own.push_back(row->label2->text());
      EXPECT_EQ(row->gameObject()->parent(), popup->grid->gameObject());
      EXPECT_EQ(row->transform()->localScale(), engine::Vector3::one);
    }
    // The rows follow the order of the known languages, here English, Japanese, Korean. The row
    // numbers 0 to 2 used by the other tests rest on this order.
    EXPECT_EQ(keys, ui::Localization::knownLanguages());
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(own, ownNames);
    EXPECT_EQ(TickAlphas(popup), c.ticks);
    // The grid stacks the rows, the first on top.
    EXPECT_GT(popup->objectList[0]->transform()->localPosition().y, popup->objectList[1]->transform()->localPosition().y);
    EXPECT_GT(popup->objectList[1]->transform()->localPosition().y, popup->objectList[2]->transform()->localPosition().y);
    // Closes this picker and lets a frame pass, so the next language starts with a newly opened
    // one.
    Click(popup->gameObject(), "CancelButton");
    h.Step();
  }
}

TEST_F(LanguageSettingPopupTest, TappingARowOnlyMovesTheTickAndIsSilent) {
  LanguageSettingPopup* popup = OpenPicker();
  ASSERT_NE(popup, nullptr);
  LetSoundsSettle();
  const std::size_t before = Plays();
  TapRow(popup, 2);
  EXPECT_EQ(popup->selectedLanguage, "Korean");
  EXPECT_EQ(TickAlphas(popup), (std::vector<float>{0, 0, 1}));
  // The second tap has to clear the tick set by the first, which a single tap from the starting
  // state would not show for a row chosen by hand.
  TapRow(popup, 1);
  EXPECT_EQ(popup->selectedLanguage, "Japanese");
  EXPECT_EQ(TickAlphas(popup), (std::vector<float>{0, 1, 0}));
  EXPECT_EQ(ui::Localization::language(), "English");
  // An empty optional means nothing has been saved yet, so the taps alone have not stored the
  // choice.
  EXPECT_FALSE(Utility::loadString(LanguageSetting::LANGUAGE_FILE_NAME).has_value());
  Click(popup->gameObject(), "OkButton");
  EXPECT_EQ(Plays(), before) << "neither rows nor buttons of the picker click";
}

TEST_F(LanguageSettingPopupTest, OkRestartsTheSceneInTheChosenLanguage) {
  LanguageSettingPopup* popup = OpenPicker();
  ASSERT_NE(popup, nullptr);
  TapRow(popup, 1);
  Click(popup->gameObject(), "OkButton");
  EXPECT_EQ(Utility::loadString(LanguageSetting::LANGUAGE_FILE_NAME), "Japanese");
  EXPECT_TRUE(popup->gameObject()->isPendingDestroy());
  // Read after the click and before the frames that follow, so the one extra build counted below
  // must happen during those frames and not inside the button's handler.
  const int buildsBefore = sceneBuilds;
  // The scene is replaced here, so the popup pointer must not be used after this point.
  h.Step(2);
  EXPECT_EQ(sceneBuilds, buildsBefore + 1) << "the scene is built again";
  EXPECT_EQ(h.engine().scene().name(), kSceneName);
  EXPECT_EQ(ui::Localization::language(), "Japanese") << "the new scene starts in the saved language";
}

TEST_F(LanguageSettingPopupTest, WaysOutThatChangeNothing) {
  struct Case {
    const char* name;
    int row;  // -1: none tapped
    const char* button;
  };
  // English is the current language, so row 0 picks what is already in use, while rows 1 and 2
  // make a real choice that cancel and close have to drop.
  const Case cases[] = {
      {"cancel after choosing", 2, "CancelButton"},
      {"close after choosing", 1, "CloseButton"},
      {"ok with nothing chosen", -1, "OkButton"},
      {"ok with the current language", 0, "OkButton"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LanguageSettingPopup* popup = OpenPicker();
    ASSERT_NE(popup, nullptr);
    if (c.row >= 0) TapRow(popup, c.row);
    const int buildsBefore = sceneBuilds;
    Click(popup->gameObject(), c.button);
    EXPECT_TRUE(popup->gameObject()->isPendingDestroy());
    // The same two frames in which a restart shows up in the test above, so a restart wrongly
    // asked for here would be counted.
    h.Step(2);
    EXPECT_EQ(sceneBuilds, buildsBefore);
    EXPECT_EQ(ui::Localization::language(), "English");
    EXPECT_FALSE(Utility::loadString(LanguageSetting::LANGUAGE_FILE_NAME).has_value());
  }
}

}  // namespace
}  // namespace quillmap::testing
