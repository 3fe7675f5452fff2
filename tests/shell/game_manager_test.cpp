// The game manager in a real scene: its tables, the pending-clear list, the switch between
// world map and board, the music and the sound option, the font per language, and the board
// background's size.

#include "shell/game_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/raw_map_data.h"
#include "engine/application.h"
#include "engine/audio_source.h"
#include "engine/log.h"
#include "shell/board_view.h"
#include "shell/game_ui_mamager.h"
#include "shell/world_map_view.h"
#include "storage/option_manager.h"
#include "storage/utility.h"
#include "support/scene_harness.h"
#include "ui/localization.h"
#include "ui/ui_sprite.h"
#include "support/level_world_map.h"

namespace quillmap::testing {
namespace {

using engine::LogLevel;
using engine::testing::HarnessOptions;
using engine::testing::SceneHarness;

// Journal of the test that is running. The fixture points it at its own vector for the length of
// one test, and the recording map and board below append to it through Note(). A test can then
// compare the whole list, which checks the order of calls as well as their presence.
std::vector<std::string>* callLog = nullptr;

// Does nothing while no journal is set. The fixture's vector is destroyed before its harness, so a
// call made during scene teardown must not reach it.
void Note(const std::string& call) {
  if (callLog != nullptr) callLog->push_back(call);
}

// Stands in for the level map and logs the three calls the manager makes on it. UpdateGameMode
// also logs isGameMode as it reads at that moment, which proves the flag is switched before the
// map is told.
class RecordingWorldMap : public LevelWorldMap {
 public:
  RecordingWorldMap() { currentLevel = 1; }
  void UpdateGameMode() override {
    Note(std::string("map.UpdateGameMode ") +
         (GameManager::Instance()->isGameMode ? "board" : "map"));
  }
  void RestoreWorldMap() override { Note("map.RestoreWorldMap"); }
  void ProcessClearNationAnimation() override { Note("map.ProcessClearNationAnimation"); }
};

// Board counterpart of the recording map. StartGame notes the nation's name and which UI roots are
// active during the call, so a test can tell that the UI was switched before the board started and
// not after it.
class RecordingBoard : public engine::Component, public IBoardView {
 public:
  void UpdateGameMode() override { Note("board.UpdateGameMode"); }
  void StartGame(Nation* nation, const NationInfoData& nationInfo) override {
    Note("board.StartGame " + nationInfo.name + (nation == nullptr ? " (no nation)" : ""));
    const GameManager* game = GameManager::Instance();
    Note(std::string("gameUI ") + (game->gameUI->activeSelf() ? "shown" : "hidden") +
         ", worldMapUI " + (game->worldMapUI->activeSelf() ? "shown" : "hidden"));
  }
};

// Binary mode keeps the \r\n line ends exactly as the tests spell them. The temporary stream is
// closed at the end of its statement, so the text is on disk when the function returns.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A scene on a small data set of its own ("CSV/Test/..." under a temporary assets folder).
class GameManagerTest : public ::testing::Test {
 protected:
  // MakeOptions() runs inside the initializer list, because the data files must exist and the
  // assets path must be known before the harness starts its engine.
  GameManagerTest() : harness(MakeOptions()) {
    harness.platform().nullAudio().available = true;
    // Stored values go under this engine's own data path. The folder is set before the options
    // instance is dropped, so the next OptionManager::Instance() call finds it in place.
    Utility::SetDataFolder(harness.engine().application().persistentDataPath());
    OptionManager::DropInstance();
    callLog = &calls;
  }
  ~GameManagerTest() override {
    // Detached first, since the vector it points at is a member that dies right after this body.
    callLog = nullptr;
    OptionManager::DropInstance();
    Utility::SetDataFolder("");
    std::filesystem::remove_all(assets);
  }

  HarnessOptions MakeOptions() {
    // The process id and the test name together keep the folder apart from those of other tests
    // and of test programs running at the same time.
    assets = std::filesystem::temp_directory_path() /
             ("quillmap-gm-assets-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The third row repeats the zone of the first and must be refused. The second has a comma
    // inside quotes, which has to stay part of the name.
    WriteFile(assets / "CSV/Test/ZoneData.csv",
              "index,zone,continent,unlock_price\r\n1,SouthAmerica,America,0\r\n"
              "2,\"Southern, Europe\",Europe,5\r\n3,SouthAmerica,Elsewhere,0\r\n");
    // The file opens with a UTF-8 byte order mark, which must not end up in the first column name.
    // Broken has a tile that is no number, and the second Chile repeats a key; both rows must be
    // dropped while the rows after them still load. The mine values 999 and -4 are there to be
    // ignored.
    WriteFile(assets / "CSV/Test/NationInfoData.csv",
              "\xEF\xBB\xBFindex,name,tile,grade,mine,zone,maptype,mapversion,package\r\n"
              "1,Chile,150,1,999,SouthAmerica,0,1,0\r\n"
              "2,Peru,400,5,-4,SouthAmerica,2,3,4\r\n"
              "3,Broken,many,1,0,SouthAmerica,0,1,0\r\n"
              "4,Chile,10,1,0,SouthAmerica,0,1,0\r\n"
              "5,Fixed,150,0,0,\"Southern, Europe\",0,1,0\r\n");
    std::filesystem::create_directories(assets / "Sound");
    // MakeGameManager() loads this clip by the name Sound/BGM, and the temporary folder replaces
    // the normal assets, so it needs a copy. copy_file throws when the source is missing, which
    // fails the test at setup.
    std::filesystem::copy_file(std::filesystem::path(QUILLMAP_ASSETS_DIR) / "Sound/BGM.wav",
                               assets / "Sound/BGM.wav");
    HarnessOptions options;
    options.assetsPath = assets.string();
    return options;
  }

  // Built inactive so the scene's fields are in place before it wakes, as the scene does.
  GameManager* MakeGameManager(bool withUi = true) {
    engine::GameObject* object = harness.scene().CreateGameObject("GameManager");
    object->SetActive(false);
    // The argument names the data set: the tables are read from CSV/Test/.
    auto* game = object->AddComponent<GameManager>("Test");
    if (withUi) {
      game->gameUI = harness.scene().CreateGameObject("GameUI");
      game->hintUI = harness.scene().CreateGameObject("HintUI");
      game->worldMapUI = harness.scene().CreateGameObject("WorldMapUI");
      // The roots start in the opposite state to the one expected on the map: game and hint shown,
      // map hidden. A test that later finds them reversed knows that the manager did it.
      game->worldMapUI->SetActive(false);
      auto* music = harness.scene().CreateGameObject("BGM")->AddComponent<engine::AudioSource>();
      music->clip = harness.engine().resources().LoadAudioClip("Sound/BGM");
      music->useMusicChannel = true;
      music->loop = true;
      game->BGM = music;
    }
    // Activation wakes the component, and that is when the tables are read. Callers can use the
    // lookups right away, without a Step().
    object->SetActive(true);
    return game;
  }

  bool MusicPlaying() { return harness.platform().nullAudio().IsMusicPlaying(); }

  // The order of these members matters. assets is built before harness because MakeOptions()
  // assigns it while harness is being initialized, and calls is destroyed before harness.
  std::filesystem::path assets;
  SceneHarness harness;
  std::vector<std::string> calls;
};

TEST_F(GameManagerTest, LoadsTheTablesAtCreationAndRecomputesMineCounts) {
  // The capture has to be open before the manager is made, as the table messages are logged while
  // it wakes.
  engine::Log::Capture capture;
  GameManager* game = MakeGameManager();
  EXPECT_TRUE(game->isAfterLauchGame);
  EXPECT_EQ(harness.engine().application().targetFrameRate(), 30);

  std::vector<std::string> names;
  for (const NationInfoData& row : game->nationInfoDataList) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Chile", "Peru", "Fixed"}));
  EXPECT_EQ(game->nationInfoDataDic.size(), 3u);
  EXPECT_TRUE(capture.Contains("NationInfoData line 4: column 'tile' does not read ('many')"));
  EXPECT_TRUE(capture.Contains("NationInfoData line 5: key 'Chile' is already in the table"));
  EXPECT_TRUE(capture.Contains("ZoneData line 4: key 'SouthAmerica' is already in the table"));

  // Whatever the mine column holds, the count is the rule's (no world map: unscaled).
  const NationInfoData* chile = game->GetNationInfoData("Chile");
  ASSERT_NE(chile, nullptr);
  EXPECT_EQ(chile->Tile(), 150);
  // The counts depend on tile and grade: 150 tiles at grade 1 give 15 (10%), 400 at grade 5 give
  // 48 (12%), and 150 at grade 0 give 3 (2%).
  EXPECT_EQ(chile->Mine(), 15);
  const NationInfoData* peru = game->GetNationInfoData("Peru");
  ASSERT_NE(peru, nullptr);
  EXPECT_EQ(peru->Mine(), 48);
  EXPECT_EQ(peru->Maptype(), 2);
  EXPECT_EQ(peru->Mapversion(), 3);
  EXPECT_EQ(peru->Package(), 4);
  EXPECT_EQ(game->GetNationInfoData("Fixed")->Mine(), 3);
  // The list is checked besides the lookup by name, because both must carry the recomputed count.
  EXPECT_EQ(game->nationInfoDataList[0].Mine(), 15);
  EXPECT_EQ(game->GetNationInfoData("Broken"), nullptr);
  EXPECT_EQ(game->GetNationInfoData("Atlantis"), nullptr);

  const ZoneData* south = game->GetZoneData("SouthAmerica");
  ASSERT_NE(south, nullptr);
  // America comes from the first SouthAmerica row; Elsewhere would mean that the repeated row had
  // replaced it.
  EXPECT_EQ(south->Continent(), "America");
  const ZoneData* europe = game->GetZoneData("Southern, Europe");
  ASSERT_NE(europe, nullptr);
  EXPECT_EQ(europe->UnlockPrice(), 5);
  EXPECT_EQ(europe->Index(), 2);
  EXPECT_EQ(game->GetZoneData("Nowhere"), nullptr);
}

// A data set without files is no fatal error: the manager still wakes, logs the missing table,
// keeps its containers empty and answers lookups with null.
TEST_F(GameManagerTest, MissingTablesGiveEmptyLookups) {
  engine::GameObject* object = harness.scene().CreateGameObject("GameManager");
  object->SetActive(false);
  auto* game = object->AddComponent<GameManager>("NoSuchSet");
  engine::Log::Capture capture;
  object->SetActive(true);
  EXPECT_TRUE(game->nationInfoDataList.empty());
  EXPECT_TRUE(game->zoneDataDic.empty());
  EXPECT_EQ(game->GetNationInfoData("Chile"), nullptr);
  EXPECT_TRUE(capture.Contains("CSV/NoSuchSet/NationInfoData is missing"));
}

TEST_F(GameManagerTest, ThePendingClearListIsStoredAtEveryChange) {
  GameManager* game = MakeGameManager();
  const std::string key = "clear_nation_not_apply_data";
  EXPECT_TRUE(game->clearNationNotApplyList.empty());

  game->AddClearNation("Chile");
  game->AddClearNation("Peru");
  // A nation already pending is not added twice, so three calls leave two names in the order they
  // first came.
  game->AddClearNation("Chile");
  EXPECT_EQ(game->clearNationNotApplyList, (std::vector<std::string>{"Chile", "Peru"}));
  EXPECT_EQ(Utility::loadList<std::string>(key), game->clearNationNotApplyList);
  EXPECT_TRUE(game->IsExistClearNation("Peru"));
  EXPECT_FALSE(game->IsExistClearNation("Cuba"));

  game->ResetClearNation();
  EXPECT_TRUE(game->clearNationNotApplyList.empty());
  // Resetting removes the stored key itself rather than leaving an empty list behind.
  EXPECT_FALSE(Utility::isValueStored(key));
  EXPECT_FALSE(game->IsExistClearNation("Chile"));
}

TEST_F(GameManagerTest, APendingClearSurvivesARestart) {
  // Written before the manager exists, as an earlier run would have left it; the manager reads it
  // back while it wakes.
  Utility::saveList<std::string>("clear_nation_not_apply_data", {"Fiji"});
  GameManager* game = MakeGameManager();
  EXPECT_EQ(game->clearNationNotApplyList, (std::vector<std::string>{"Fiji"}));
  EXPECT_TRUE(game->IsExistClearNation("Fiji"));
}

TEST_F(GameManagerTest, StartsOnTheWorldMapAndSwitchesInOrder) {
  harness.scene().CreateGameObject("WorldMap")->AddComponent<RecordingWorldMap>();
  harness.scene().CreateGameObject("Board")->AddComponent<RecordingBoard>();
  GameManager* game = MakeGameManager();
  harness.Step();
  EXPECT_FALSE(game->gameUI->activeSelf());
  EXPECT_FALSE(game->hintUI->activeSelf());
  EXPECT_TRUE(game->worldMapUI->activeSelf());
  EXPECT_FALSE(game->isGameMode);

  game->StartGame(nullptr, *game->GetNationInfoData("Chile"));
  EXPECT_TRUE(game->isGameMode);
  // The journal was not cleared after start-up, so this exact match also shows that starting on
  // the map made none of the logged calls.
  EXPECT_EQ(calls, (std::vector<std::string>{"map.UpdateGameMode board", "board.UpdateGameMode",
                                             "board.StartGame Chile (no nation)",
                                             "gameUI shown, worldMapUI hidden"}));
  EXPECT_FALSE(game->hintUI->activeSelf());

  calls.clear();
  // The hint is opened on purpose, so that the check below proves that going back to the map
  // closes it.
  game->HintUIActive(true);
  game->GoWorldMap();
  EXPECT_FALSE(game->isGameMode);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"map.UpdateGameMode map", "board.UpdateGameMode",
                                      "map.RestoreWorldMap", "map.ProcessClearNationAnimation"}));
  EXPECT_FALSE(game->gameUI->activeSelf());
  EXPECT_FALSE(game->hintUI->activeSelf());
  EXPECT_TRUE(game->worldMapUI->activeSelf());
}

// The scene has neither map nor board. Each absence is logged, yet the mode flag and the UI still
// switch both ways.
TEST_F(GameManagerTest, WithoutBoardOrWorldMapTheSwitchLogsAndGoesOn) {
  GameManager* game = MakeGameManager();
  engine::Log::Capture capture;
  game->StartGame(nullptr, *game->GetNationInfoData("Peru"));
  EXPECT_TRUE(game->isGameMode);
  EXPECT_TRUE(game->gameUI->activeSelf());
  EXPECT_TRUE(capture.Contains("no board in the scene to start Peru"));
  EXPECT_TRUE(capture.Contains("no world map in the scene"));
  game->GoWorldMap();
  EXPECT_FALSE(game->isGameMode);
  EXPECT_TRUE(game->worldMapUI->activeSelf());
}

// Music needs two things at once: the sound option on and the map showing. The steps change one at
// a time, and the option's changes reach the manager without any further call from the test.
TEST_F(GameManagerTest, MusicFollowsTheSoundOptionAndIsSilentOnTheBoard) {
  GameManager* game = MakeGameManager();
  // A first start stores the sound option as on, and the map shows: music.
  EXPECT_TRUE(OptionManager::Instance().SFX());
  EXPECT_TRUE(MusicPlaying());

  game->StartGame(nullptr, *game->GetNationInfoData("Chile"));
  EXPECT_FALSE(MusicPlaying());
  OptionManager::Instance().SetSFX(false);
  OptionManager::Instance().SetSFX(true);
  EXPECT_FALSE(MusicPlaying()) << "switching sound on over the board keeps it silent";
  game->GoWorldMap();
  EXPECT_TRUE(MusicPlaying());

  OptionManager::Instance().SetSFX(false);
  EXPECT_FALSE(MusicPlaying());
  // Asking for music directly does not override the option, and neither does returning to the map.
  game->OnOffBGM(true);
  EXPECT_FALSE(MusicPlaying()) << "the music asks the sound option";
  game->GoWorldMap();
  EXPECT_FALSE(MusicPlaying());
  OptionManager::Instance().SetSFX(true);
  EXPECT_TRUE(MusicPlaying());
}

TEST_F(GameManagerTest, PicksTheFontOfTheCurrentLanguage) {
  GameManager* game = MakeGameManager(false);
  game->defaultFont = "default.ttf";
  game->engFont = "eng.ttf";
  game->korFont = "kor.ttf";
  game->jpFont = "jp.ttf";
  // Language names are matched exactly: "korean" in lower case falls back to the default font, as
  // a language without a font of its own does.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"English", "eng.ttf"},    {"Korean", "kor.ttf"},     {"Japanese", "jp.ttf"},
      {"French", "default.ttf"}, {"korean", "default.ttf"}, {"", "default.ttf"},
  };
  for (const auto& [language, font] : cases) {
    SCOPED_TRACE(language);
    EXPECT_EQ(game->LocalizeFont(language), font);
  }
  ASSERT_TRUE(
      ui::Localization::LoadCsv("KEY,English,Japanese,Korean\nHello,Hello,Konnichiwa,Annyeong\n"));
  ui::Localization::SetLanguage("Korean");
  // Without an argument the current language of the text table decides.
  EXPECT_EQ(game->LocalizeFont(), "kor.ttf");
  ui::Localization::SetLanguage("English");
  EXPECT_EQ(game->LocalizeFont(), "eng.ttf");
  ui::Localization::Clear();
}

TEST(GameUIMamager, BackgroundCoversTheScreen) {
  struct SizeCase {
    int width, height;
    std::optional<std::pair<int, int>> size;
  };
  // The long side follows the screen's shape from a base of 800: 800 * 1920 / 1080 is 1422.2, kept
  // as 1422. In the landscape and square cases the height is 802. A side of zero has no ratio, so
  // there is no size.
  const std::vector<SizeCase> cases = {
      {1080, 1920, std::pair{800, 1422}},
      {1920, 1080, std::pair{1422, 802}},
      {1000, 1000, std::pair{800, 802}},
      {1280, 800, std::pair{1280, 802}},
      {0, 800, std::nullopt},
      {800, 0, std::nullopt},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(GameUIMamager::BackgroundSize(c.width, c.height), c.size);
  }
}

TEST(GameUIMamager, SizesItsSpriteWhenItStarts) {
  HarnessOptions options;
  options.width = 1080;
  options.height = 1920;
  SceneHarness h(options);
  engine::GameObject* object = h.scene().CreateGameObject("GameUI");
  auto* background = h.scene().CreateGameObject("Bg", object)->AddComponent<ui::UISprite>();
  auto* sizer = object->AddComponent<GameUIMamager>();
  sizer->bgSprite = background;
  // A component whose sprite was never set must get through its start without touching one.
  auto* unset = h.scene().CreateGameObject("Other")->AddComponent<GameUIMamager>();
  h.Step();
  EXPECT_EQ(background->width(), 800);
  EXPECT_EQ(background->height(), 1422);
  EXPECT_FALSE(unset->bgSprite);
}

}  // namespace
}  // namespace quillmap::testing
