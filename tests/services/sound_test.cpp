// The sound effects: the 0.07 s guard against a clip starting twice, the sound option, loops,
// and the clip table built from the scene's entries or the game's sound files.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/log.h"
#include "services/device_vibration.h"
#include "services/game_scene_sound.h"
#include "storage/option_manager.h"
#include "storage/utility.h"
#include "support/scene_harness.h"

namespace quillmap::testing {
namespace {

using engine::testing::HarnessOptions;
using engine::testing::SceneHarness;
using S = EGameSceneSound;

// Each test has a scene of its own, but the option manager is one shared instance, so the fixture
// drops it on both sides of a test. Otherwise an option switched off in one test could still be
// off in the next.
class SoundTest : public ::testing::Test {
 protected:
  explicit SoundTest(HarnessOptions options = {}) : h(options) {
    // Storage is pointed at the harness's own folder before the option manager is dropped, so the
    // next instance finds that folder in place.
    Utility::SetDataFolder(h.engine().application().persistentDataPath());
    OptionManager::DropInstance();
    h.platform().nullAudio().available = true;
  }
  ~SoundTest() override {
    OptionManager::DropInstance();
    Utility::SetDataFolder("");
  }

  // Sets the pointer that Clip goes through, then runs one frame. That frame also moves the game
  // clock, so the tests count their times from the return of this call.
  GameSceneSound* MakeSounds() {
    sounds = h.scene().CreateGameObject("GameSceneSound")->AddComponent<GameSceneSound>();
    h.Step();
    return sounds;
  }
  std::size_t Plays() { return h.platform().nullAudio().plays().size(); }
  std::size_t LoopPlays() {
    std::size_t loops = 0;
    for (const auto& play : h.platform().nullAudio().plays()) loops += play.loop ? 1 : 0;
    return loops;
  }
  // Needs MakeSounds first, since the pointer is null until then, and at() throws for a sound that
  // has no entry. The clip pointer returned is also the key of currentLoopSFXDict and
  // playingClipHashSet.
  std::shared_ptr<engine::AudioClip> Clip(S sound) { return sounds->sfxClipDict->at(sound).clip; }

  SceneHarness h;
  GameSceneSound* sounds = nullptr;
};

TEST_F(SoundTest, EverySoundOfTheGameHasItsFile) {
  MakeSounds();
  ASSERT_TRUE(sounds->sfxClipDict.has_value());
  for (S sound : kAllGameSceneSounds) {
    SCOPED_TRACE(ToString(sound));
    ASSERT_EQ(sounds->sfxClipDict->count(sound), 1u);
    EXPECT_NE(Clip(sound), nullptr);
    EXPECT_EQ(ParseGameSceneSound(ToString(sound)), sound);
  }
  EXPECT_EQ(GameSceneSound::Instance(), sounds);
  EXPECT_FALSE(ParseGameSceneSound("buttonclick").has_value()) << "names are case-sensitive";
}

// Plays within one frame, then how many clips actually started.
TEST_F(SoundTest, AClipStartsOncePerGuardWindow) {
  struct Case {
    const char* name;
    std::vector<S> sameFrame;
    // One start for each different clip in the frame: Flag, BlockClick, Flag, BlockClick,
    // Explosion is five calls but three clips, so 3.
    std::size_t started;
  };
  const Case cases[] = {
      {"two clicks in a frame", {S::BlockClick, S::BlockClick}, 1},
      {"a cascade of clicks", {S::BlockClick, S::BlockClick, S::BlockClick, S::BlockClick}, 1},
      {"different clips", {S::ButtonClick, S::BlockClick}, 2},
      {"mixed", {S::Flag, S::BlockClick, S::Flag, S::BlockClick, S::Explosion}, 3},
  };
  MakeSounds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = Plays();
    for (S sound : c.sameFrame) sounds->PlaySound(sound);
    EXPECT_EQ(Plays() - before, c.started);
    h.Step(3);  // 0.1 s: the guard is over
  }
}

TEST_F(SoundTest, TheGuardLastsSeventyMilliseconds) {
  MakeSounds();
  sounds->PlaySound(S::BlockClick);
  // The query answers true right after a start, yet the count below stays 1: true does not mean
  // that another play began.
  EXPECT_TRUE(sounds->SoundCanPlay(Clip(S::BlockClick), false)) << "a suppressed play still counts as played";
  EXPECT_EQ(Plays(), 1u);
  // Frames last 1/30 s, so two of them make 0.067 s, just inside the 0.07 s guard.
  h.Step(2);  // 0.067 s
  sounds->PlaySound(S::BlockClick);
  EXPECT_EQ(Plays(), 1u);
  h.Step();  // 0.1 s
  // This one starts although a play was refused only a frame earlier: the window runs from the
  // last real start, and refused plays do not lengthen it.
  sounds->PlaySound(S::BlockClick);
  EXPECT_EQ(Plays(), 2u);
  EXPECT_TRUE(sounds->playingClipHashSet.count(Clip(S::BlockClick)));
}

TEST_F(SoundTest, VolumeOfTheEntryOrTheCall) {
  MakeSounds();
  sounds->sfxClipDict->at(S::Flag).volume = 0.5f;
  sounds->PlaySound(S::Flag);
  sounds->PlaySoundNSetVolume(S::Explosion, 0.25f);
  ASSERT_EQ(Plays(), 2u);
  EXPECT_FLOAT_EQ(h.platform().nullAudio().plays()[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(h.platform().nullAudio().plays()[1].volume, 0.25f);
}

TEST_F(SoundTest, NothingPlaysWhileTheSoundOptionIsOff) {
  MakeSounds();
  OptionManager::Instance().SetSFX(false);
  sounds->PlaySound(S::ButtonClick);
  // The type of the second argument picks the overload: true asks for a loop, while the float
  // below is a delay in seconds.
  sounds->PlaySound(S::Flag, true);
  sounds->PlaySound(S::TaDa, 0.1f);
  SoundManager::PlayGameSceneSound(S::BlockClick);
  EXPECT_FALSE(sounds->SoundCanPlay(Clip(S::Dogbark), false));
  // Longer than the 0.1 s delay given to TaDa, so a delayed play that ignored the option would
  // have shown up by now.
  h.StepSeconds(0.5);
  EXPECT_EQ(Plays(), 0u);
  EXPECT_TRUE(sounds->currentLoopSFXDict.empty());
}

TEST_F(SoundTest, LoopsKeepGoingUntilStoppedWithTheOptionOn) {
  MakeSounds();
  sounds->PlaySound(S::CollectMine, true);
  EXPECT_EQ(Plays(), 2u) << "the single play and the loop";
  EXPECT_EQ(LoopPlays(), 1u);
  ASSERT_EQ(sounds->currentLoopSFXDict.count(Clip(S::CollectMine)), 1u);

  // Lets the guard run out, so only the loop already held for this clip can explain why no second
  // loop starts.
  h.Step(3);
  sounds->PlaySound(S::CollectMine, true);
  EXPECT_EQ(Plays(), 3u) << "one more single play";
  EXPECT_EQ(LoopPlays(), 1u) << "but no second loop";

  // With the option off StopSound does nothing: the loop plays on.
  OptionManager::Instance().SetSFX(false);
  sounds->StopSound(S::CollectMine);
  EXPECT_EQ(sounds->currentLoopSFXDict.count(Clip(S::CollectMine)), 1u);
  OptionManager::Instance().SetSFX(true);
  sounds->StopSound(S::CollectMine);
  EXPECT_TRUE(sounds->currentLoopSFXDict.empty());
}

TEST_F(SoundTest, TwoLoopsGetTwoSources) {
  MakeSounds();
  sounds->PlaySound(S::CollectMine, true);
  h.Step();
  sounds->PlaySound(S::Dogbark, true);
  ASSERT_EQ(sounds->currentLoopSFXDict.size(), 2u);
  engine::AudioSource* first = sounds->currentLoopSFXDict.at(Clip(S::CollectMine)).get();
  engine::AudioSource* second = sounds->currentLoopSFXDict.at(Clip(S::Dogbark)).get();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->loop && second->loop);
  sounds->StopLoopSFX(Clip(S::CollectMine));
  h.Step();
  EXPECT_EQ(sounds->currentLoopSFXDict.size(), 1u);
}

TEST_F(SoundTest, DelayedPlayWaitsGameTime) {
  MakeSounds();
  sounds->PlaySound(S::TaDa, 0.5f);
  h.StepSeconds(0.4);
  EXPECT_EQ(Plays(), 0u);
  // The first 0.4 s fell short of the 0.5 s delay; 0.6 s in total is past it.
  h.StepSeconds(0.2);
  EXPECT_EQ(Plays(), 1u);
}

TEST_F(SoundTest, TableLeavesOutUnknownAndRepeatedEntries) {
  auto* built = h.scene().CreateGameObject("Sounds")->AddComponent<GameSceneSound>();
  const auto clip = std::make_shared<engine::AudioClip>("click", std::vector<std::uint8_t>{1, 2, 3});
  const auto other = std::make_shared<engine::AudioClip>("other", std::vector<std::uint8_t>{4});
  // Of the four entries, "Buttonclick" matches no sound because of its case and the second
  // "ButtonClick" repeats a key. That makes the two errors, and ButtonClick and Flag remain.
  built->clipList = {SFXClip("ButtonClick", 0, clip, 1, false), SFXClip("Buttonclick", 0, other, 1, false),
                     SFXClip("ButtonClick", 0, other, 1, false), SFXClip("Flag", 2, other, 1, false)};
  engine::Log::Capture capture;
  built->BuildTable();
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);
  ASSERT_EQ(built->sfxClipDict->size(), 2u);
  EXPECT_EQ(built->sfxClipDict->at(S::ButtonClick).clip, clip) << "the first entry stays";
  built->PlaySound(S::Explosion);  // no entry: silently nothing
  EXPECT_EQ(Plays(), 0u);
}

TEST_F(SoundTest, ForwardersNeedAnInstance) {
  SoundManager::PlayGameSceneSound(S::ButtonClick);
  SoundManager::StopGameSceneSound(S::ButtonClick);
  EXPECT_EQ(GameSceneSound::Instance(), nullptr);
  MakeSounds();
  SoundManager::PlayGameSceneSound(S::ButtonClick);
  // One play, not two: the call made before there was an instance was dropped, not kept for later.
  EXPECT_EQ(Plays(), 1u);
}

TEST_F(SoundTest, RecordsComeBackFromTheQueueEmptied) {
  std::shared_ptr<SFXClip> record = SFXClip::Init();
  record->name = "Flag";
  record->volume = 0.3f;
  record->loop = true;
  SFXClip::Release(record);
  // The second release of the same record must be ignored. Kept twice, it would be handed to two
  // callers by the next two calls of Init.
  SFXClip::Release(record);
  EXPECT_EQ(SFXClip::pooledCount(), 1u);
  std::shared_ptr<SFXClip> again = SFXClip::Init();
  EXPECT_EQ(again, record);
  EXPECT_TRUE(again->name.empty());
  EXPECT_EQ(again->index, 0);
  EXPECT_FLOAT_EQ(again->volume, 1.0f);
  EXPECT_FALSE(again->loop);
  EXPECT_EQ(SFXClip(nullptr, 0.5f, true).index, -1);
}

TEST_F(SoundTest, VibrationFollowsItsOption) {
  EXPECT_TRUE(DeviceVibration::Vibrate());
  EXPECT_EQ(h.engine().device().vibrateCount(), 1);
  OptionManager::Instance().SetVibrate(false);
  EXPECT_FALSE(DeviceVibration::Vibrate());
  EXPECT_EQ(h.engine().device().vibrateCount(), 1);
}

// A game without some of its sound files: each gap is reported once and stays silent.
class MissingSoundTest : public SoundTest {
 protected:
  // Runs while the base is being constructed, so it is static and uses no member. The folder is
  // built once per process, and the process id keeps parallel runs apart.
  static HarnessOptions Options() {
    static const std::filesystem::path assets = [] {
      auto folder = std::filesystem::temp_directory_path() / ("quillmap-sound-assets-" + std::to_string(::getpid()));
      std::filesystem::create_directories(folder / "Sound");
      // Overwriting lets the copy succeed when an earlier run left a folder of the same name.
      std::filesystem::copy_file(std::filesystem::path(QUILLMAP_ASSETS_DIR) / "Sound/ButtonClick.wav",
                                 folder / "Sound/ButtonClick.wav",
                                 std::filesystem::copy_options::overwrite_existing);
      return folder;
    }();
    HarnessOptions options;
    options.assetsPath = assets.string();
    return options;
  }
  MissingSoundTest() : SoundTest(Options()) {}
};

TEST_F(MissingSoundTest, MissingClipsAreReportedOnceAndStaySilent) {
  engine::Log::Capture capture;
  MakeSounds();
  sounds->PlaySound(S::Flag);
  // With the guard over, the second Flag is silent for want of a clip, and it must not add a
  // second report.
  h.Step(3);
  sounds->PlaySound(S::Flag);
  sounds->PlaySound(S::ButtonClick);
  EXPECT_EQ(capture.CountContaining("GameSceneSound: no clip for Flag"), 1);
  EXPECT_EQ(capture.CountContaining("GameSceneSound: no clip for"), 7);
  EXPECT_EQ(Plays(), 1u);
}

}  // namespace
}  // namespace quillmap::testing
