// The options (loaded on first use, stored at every change), the language picked at start-up
// and the run-scoped flag holders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "storage/flag_manager.h"
#include "storage/language_setting.h"
#include "storage/now_play_data_manager.h"
#include "storage/option_manager.h"
#include "storage/utility.h"
#include "support/scene_harness.h"
#include "ui/localization.h"

namespace quillmap::testing {
namespace {

using engine::LogLevel;
using engine::testing::SceneHarness;

std::string Raw(const std::string& key) {
  return Utility::loadString(key).value_or("<none>");
}

class OptionsTest : public ::testing::Test {
 protected:
  // The harness member exists before this body runs, so its data path can be used. An instance
  // left by another test would hold that test's values; dropping it makes the next request load
  // from this folder.
  OptionsTest() {
    Utility::SetDataFolder(harness.engine().application().persistentDataPath());
    OptionManager::DropInstance();
  }
  // The option instance, the language table and the data folder are all static, so each is put
  // back for the tests that follow.
  ~OptionsTest() override {
    OptionManager::DropInstance();
    ui::Localization::Clear();
    Utility::SetDataFolder("");
  }

  SceneHarness harness;
};

TEST_F(OptionsTest, AFirstStartStoresTheDefaults) {
  OptionManager& options = OptionManager::Instance();
  EXPECT_TRUE(options.SFX());
  EXPECT_TRUE(options.Vibrate());
  EXPECT_FALSE(options.Review());
  // Nothing was set here: the first request found no files and wrote the defaults itself.
  EXPECT_EQ(Raw("option_sfx_on_off"), "True");
  EXPECT_EQ(Raw("option_vibrate_on_off"), "True");
  EXPECT_EQ(Raw("review_Write"), "False");
  EXPECT_EQ(&OptionManager::Instance(), &options);
}

TEST_F(OptionsTest, StoredSwitchesAreLoadedAndNotRewritten) {
  struct LoadCase {
    const char* sfx;
    const char* vibrate;
    const char* review;
    bool sfxOn, vibrateOn, reviewed;
  };
  const std::vector<LoadCase> cases = {
      {"False", "False", "True", false, false, true},
      {"true", " FALSE ", "false", true, false, false},
      // A switch is never saved empty: an empty file lost its writing, and the switch is
      // as on a first start.
      {"", "True", "True", true, true, true},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.vibrate);
    Utility::saveString("option_sfx_on_off", std::string(c.sfx));
    Utility::saveString("option_vibrate_on_off", std::string(c.vibrate));
    Utility::saveString("review_Write", std::string(c.review));
    // The instance from the previous case still holds the old values. Dropping it after the files
    // are written makes the next request read them.
    OptionManager::DropInstance();
    OptionManager& options = OptionManager::Instance();
    EXPECT_EQ(options.SFX(), c.sfxOn);
    EXPECT_EQ(options.Vibrate(), c.vibrateOn);
    EXPECT_EQ(options.Review(), c.reviewed);
    // Loading must not tidy the text: " FALSE " stays in the file with its spaces and capitals.
    EXPECT_EQ(Raw("option_vibrate_on_off"), c.vibrate);
  }
}

TEST_F(OptionsTest, AnUnreadableSwitchKeepsItsDefaultAndTheOthersLoad) {
  Utility::saveString("option_sfx_on_off", std::string("maybe"));
  Utility::saveString("option_vibrate_on_off", std::string("False"));
  engine::Log::Capture capture;
  OptionManager& options = OptionManager::Instance();
  EXPECT_TRUE(options.SFX());
  EXPECT_FALSE(options.Vibrate());
  // Only "maybe" is reported. The review switch has no file at all, and that is not an error.
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains("option_sfx_on_off"));
  // The unreadable text stays in the file until the switch is set; the next change replaces it
  // with a proper value.
  EXPECT_EQ(Raw("option_sfx_on_off"), "maybe");
  options.SetSFX(false);
  EXPECT_EQ(Raw("option_sfx_on_off"), "False");
}

TEST_F(OptionsTest, EveryChangeIsStoredAtOnce) {
  OptionManager& options = OptionManager::Instance();
  options.SetSFX(false);
  options.SetVibrate(false);
  options.SetReview(true);
  EXPECT_EQ(Raw("option_sfx_on_off"), "False");
  EXPECT_EQ(Raw("option_vibrate_on_off"), "False");
  EXPECT_EQ(Raw("review_Write"), "True");
  OptionManager::DropInstance();
  // This is a new instance, so the values can only have come from the files.
  EXPECT_FALSE(OptionManager::Instance().SFX());
  EXPECT_FALSE(OptionManager::Instance().Vibrate());
  EXPECT_TRUE(OptionManager::Instance().Review());
}

TEST(LanguageSetting, PicksSavedThenSystemThenEnglish) {
  const std::vector<std::string> table = {"English", "Japanese", "Korean"};
  struct PickCase {
    const char* label;
    std::optional<std::string> saved;
    std::string system;
    std::vector<std::string> known;
    std::string picked;
  };
  // The system language does not have to equal a column name: "Korean" picks "Korean (KR)", and
  // "English" picks "English (US)" because it stands before the exact name. Columns such as
  // "Korean_Key" and "*Korean" are passed over. An empty saved value counts as no choice, and with
  // no table at all the answer is still English.
  const std::vector<PickCase> cases = {
      {"saved choice", "Japanese", "Korean", table, "Japanese"},
      {"Korean device", std::nullopt, "Korean", table, "Korean"},
      {"French device", std::nullopt, "French", table, "English"},
      {"empty saved value", "", "Japanese", table, "Japanese"},
      {"key column skipped", std::nullopt, "Korean", {"English", "Korean_Key", "Korean"}, "Korean"},
      {"placeholder skipped", std::nullopt, "Korean", {"*Korean", "Korean (KR)"}, "Korean (KR)"},
      {"first match wins",
       std::nullopt,
       "English",
       {"Japanese", "English (US)", "English"},
       "English (US)"},
      {"no table", std::nullopt, "Korean", {}, "English"},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(LanguageSetting::PickLanguage(c.saved, c.system, c.known), c.picked);
  }
}

TEST_F(OptionsTest, TheLanguageIsSetWhenTheSceneStarts) {
  // The header row supplies the known languages. French is not among them, so the French device
  // ends up with English.
  ASSERT_TRUE(ui::Localization::LoadCsv("KEY,English,Japanese,Korean\nHi,Hi,Yaa,Annyeong\n"));
  struct StartCase {
    const char* label;
    std::optional<std::string> saved;
    std::string locale;
    std::string language;
  };
  const std::vector<StartCase> cases = {
      {"Korean device", std::nullopt, "ko_KR.UTF-8", "Korean"},
      {"French device", std::nullopt, "fr_FR", "English"},
      {"saved choice wins", "Japanese", "ko_KR", "Japanese"},
      {"saved empty: device", "", "ja_JP", "Japanese"},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Removes the value saved by the previous case, so that a case without a saved choice really
    // has none.
    Utility::resetSavedData(LanguageSetting::LANGUAGE_FILE_NAME);
    if (c.saved) Utility::saveValue(LanguageSetting::LANGUAGE_FILE_NAME, *c.saved);
    harness.platform().locale = c.locale;
    // Every case starts from Korean, so a Japanese result left over from the third case cannot
    // pass for the result of the fourth.
    ui::Localization::SetLanguage("Korean");
    // The locale and the saved value must be in place before this line, because adding the
    // component sets the language at once, without a step.
    harness.scene().CreateGameObject("Language")->AddComponent<LanguageSetting>();
    EXPECT_EQ(ui::Localization::language(), c.language);
    // The device's choice is not saved; only the picker saves.
    EXPECT_EQ(Utility::loadString(LanguageSetting::LANGUAGE_FILE_NAME), c.saved);
  }
  // This static call is the picker's path: unlike the start-up choice, it writes the language to
  // storage.
  LanguageSetting::SetLanguage("Korean");
  EXPECT_EQ(Raw("language"), "Korean");
}

// The harness supplies the running scene in which the two flag holders are requested.
class RunFlagsTest : public ::testing::Test {
 protected:
  SceneHarness harness;
};

TEST_F(RunFlagsTest, RunScopedFlagsStartSet) {
  NowPlayDataManager* nowPlay = NowPlayDataManager::Instance();
  ASSERT_NE(nowPlay, nullptr);
  // Nothing in this test sets the flags, so true is the value they start with.
  EXPECT_TRUE(nowPlay->IsFirstOnGame);
  FlagManager* flags = FlagManager::Instance();
  ASSERT_NE(flags, nullptr);
  EXPECT_TRUE(flags->isFirstEventNotiPoup);
  EXPECT_TRUE(flags->isFirstPMATourNotiPoup);
}

}  // namespace
}  // namespace quillmap::testing
