// The services: settings store, resources, screenshots, application, audio, input, bridge.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "engine/application.h"
#include "engine/atomic_file.h"
#include "engine/camera.h"
#include "engine/audio_source.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "support/scene_harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an empty
// string, so a missing file shows up as a failed comparison.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file can be read straight after the call.
  std::ofstream(path, std::ios::binary) << text;
}

class SettingsTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running at the same time out of each other's folder.
  fs::path folder = fs::path(::testing::TempDir()) / ("quillmap-settings-" + std::to_string(::getpid()));
  fs::path file = folder / "settings.json";
  // Clears what an aborted run may have left, but doesn't create the folder. Saving must therefore
  // make it by itself.
  void SetUp() override { fs::remove_all(folder); }
  void TearDown() override { fs::remove_all(folder); }
};

TEST_F(SettingsTest, ValuesSurviveASaveAndReload) {
  {
    Settings settings(file.string());
    settings.SetString("last_map_edit_name", "Chile");
    settings.SetInt("count", -7);
    settings.SetFloat("volume", 0.25f);
    settings.SetString("unicode", "日本語");
    settings.SetInt("gone", 1);
    // Deleted before the first save, so the key must be missing from the file as well as from
    // memory.
    settings.DeleteKey("gone");
    ASSERT_TRUE(settings.Save());
    EXPECT_FALSE(settings.dirty());
  }
  // A second object reads the file afresh, so the values below can't come from the first one's
  // memory.
  Settings again(file.string());
  EXPECT_EQ(again.GetString("last_map_edit_name"), "Chile");
  EXPECT_EQ(again.GetInt("count"), -7);
  EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.25f);
  EXPECT_EQ(again.GetString("unicode"), "日本語");
  EXPECT_FALSE(again.HasKey("gone"));
  // Missing keys and other types give the default.
  EXPECT_EQ(again.GetInt("missing", 42), 42);
  // The key exists but holds text, so asking for a number gives the caller's default rather than 0
  // or a parsed value.
  EXPECT_EQ(again.GetInt("last_map_edit_name", 3), 3);
  EXPECT_EQ(again.GetString("count", "d"), "d");
  EXPECT_FLOAT_EQ(again.GetFloat("count"), -7.0f) << "a whole number reads as a float too";
  // No temporary files left behind.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

TEST_F(SettingsTest, ADamagedFileLoadsEmptyIsKeptAsideAndReportedOnce) {
  // Three kinds of damage: JSON that breaks off, valid JSON whose root is an array instead of an
  // object, and bytes that aren't JSON at all.
  for (const std::string& damaged : std::vector<std::string>{"{\"a\": 1,", "[1, 2]", "\x01\x02garbage"}) {
    // Starts clean for each kind, so a ".corrupt" copy from the previous round can't satisfy the
    // check.
    fs::remove_all(folder);
    WriteAll(file, damaged);
    Log::Capture log;
    Settings settings(file.string());
    // The first damaged text does contain "a", so this also shows that nothing is taken from the
    // readable part.
    EXPECT_FALSE(settings.HasKey("a"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(ReadAll(file.string() + ".corrupt"), damaged);
    settings.SetInt("a", 2);
    // Saving writes a good file under the normal name, and the next load finds the new value
    // there. The damaged bytes remain in the copy.
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(Settings(file.string()).GetInt("a"), 2);
    EXPECT_EQ(ReadAll(file.string() + ".corrupt"), damaged) << "the damaged copy is not overwritten";
  }
}

TEST_F(SettingsTest, TheEngineSavesUnsavedSettingsWhenItStops) {
  NullPlatform platform;
  EngineOptions options;
  options.configPath = folder.string();
  // Kept below the test's folder so that TearDown removes it too.
  options.dataPath = (folder / "data").string();
  {
    // The block ends the engine's life. Its destruction does the saving, so the file is read after
    // the closing brace.
    Engine engine(platform, options);
    engine.settings().SetString("last_map_edit_name", "Peru");
    EXPECT_FALSE(fs::exists(file)) << "not written before Save or shutdown";
  }
  EXPECT_EQ(Settings(file.string()).GetString("last_map_edit_name"), "Peru");
}

TEST(Paths, FollowTheXdgFoldersAndFallBackToHome) {
  // The environment belongs to the whole process, so the old values are kept and put back for the
  // tests that follow. `had` tells a variable that was unset from one that was empty.
  struct Saved {
    const char* name;
    std::string value;
    bool had;
  };
  std::vector<Saved> saved;
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME"}) {
    const char* v = std::getenv(name);
    // The text is copied because the pointer from getenv may no longer be valid after the setenv
    // calls below.
    saved.push_back({name, v ? v : "", v != nullptr});
  }
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
  ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
  EXPECT_EQ(Paths::DefaultDataPath(), "/xdg/data/quillmap");
  // A relative XDG path doesn't count, so the config folder falls back to .config below HOME.
  EXPECT_EQ(Paths::DefaultConfigPath(), "/home/player/.config/quillmap");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Paths::DefaultDataPath(), "/home/player/.local/share/quillmap");
  // The checks above use EXPECT, which goes on after a failure, so this restore is still reached
  // when one of them fails.
  for (const Saved& s : saved) {
    if (s.had) {
      ::setenv(s.name, s.value.c_str(), 1);
    } else {
      ::unsetenv(s.name);
    }
  }
}

TEST(AtomicFile, ReplacesTheWholeFileAndReportsFailures) {
  fs::path folder = fs::path(::testing::TempDir()) / ("quillmap-atomic-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::string error;
  ASSERT_TRUE(AtomicFile::Write((folder / "a.txt").string(), std::string("first"), error));
  // The second write goes to an existing file and must replace its content rather than add to it.
  ASSERT_TRUE(AtomicFile::Write((folder / "a.txt").string(), std::string("second"), error));
  EXPECT_EQ(ReadAll(folder / "a.txt"), "second");
  // The parent folder doesn't exist. Write doesn't create it: it returns false and fills in the
  // error text.
  EXPECT_FALSE(AtomicFile::Write((folder / "missing" / "a.txt").string(), std::string("x"), error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(folder);
}

class ResourcesTest : public ::testing::Test {
 protected:
  fs::path root = fs::path(::testing::TempDir()) / ("quillmap-assets-" + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(root);
    WriteAll(root / "assets" / "CSV" / "World" / "ZoneData.csv", "zone,name\n1,Asia\n");
    WriteAll(root / "assets" / "Json" / "World" / "Chile.txt", "{\"w\":3}");
    // Lies beside the assets folder, not in it, so a path with ".." has a real file to reach and a
    // refusal can't be mistaken for a missing file.
    WriteAll(root / "secret.txt", "outside");
  }
  void TearDown() override { fs::remove_all(root); }
  // Tests pass this to the harness so that the engine's loader is rooted at the small assets
  // folder made in SetUp.
  testing::HarnessOptions Options() {
    testing::HarnessOptions o;
    o.assetsPath = (root / "assets").string();
    return o;
  }
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtensionAndCaches) {
  testing::SceneHarness h(Options());
  Resources& resources = h.engine().resources();
  // The caller leaves out the extension and the loader finds the .csv, just as it finds the .txt
  // below.
  EXPECT_EQ(resources.LoadText("CSV/World/ZoneData"), "zone,name\n1,Asia\n");
  EXPECT_EQ(resources.LoadText("Json/World/Chile"), "{\"w\":3}");
  EXPECT_EQ(resources.LoadText("Json/World/Chile.txt"), "{\"w\":3}") << "an exact file name works too";
  EXPECT_EQ(resources.LoadBytes("Json/World/Chile").size(), 7u);
  EXPECT_TRUE(resources.Exists("CSV/World/ZoneData"));
  Log::Capture log;
  EXPECT_EQ(resources.LoadText("Json/World/Atlantis"), "");
  EXPECT_EQ(resources.LoadTexture("Texture/World/Cover/Chile"), nullptr);
  EXPECT_EQ(resources.LoadAudioClip("Sound/None"), nullptr);
  // Each of the three misses adds one entry. The capture starts after the loads that succeed, so
  // those don't count.
  EXPECT_EQ(log.entries().size(), 3u);
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheAssetsFolder) {
  testing::SceneHarness h(Options());
  Resources& resources = h.engine().resources();
  Log::Capture log;
  // Climbs out directly, climbs out after entering a real folder, and uses two absolute paths, one
  // of them to the file beside the assets.
  for (const std::string& path :
       std::vector<std::string>{"../secret", "CSV/../../secret", (root / "secret").string(), "/etc/passwd"}) {
    EXPECT_EQ(resources.LoadText(path), "") << path;
    EXPECT_TRUE(resources.LoadBytes(path).empty()) << path;
    EXPECT_FALSE(resources.Exists(path)) << path;
  }
  // Four paths, each logged once by LoadText and once by LoadBytes, make 8. Exists answers false
  // without logging.
  EXPECT_EQ(log.Count(LogLevel::Error), 8);
  // A "." segment doesn't leave the folder, so it is allowed.
  EXPECT_TRUE(Resources::IsSafeRelativePath("CSV/World/./ZoneData"));
}

TEST_F(ResourcesTest, TexturesDecodeThroughThePlatformCodec) {
  NullImageCodec codec;
  PixelImage image;
  image.width = 1;
  image.height = 2;
  // Two rows of one pixel, top row first: opaque red, then blue with alpha 128.
  image.rgba = {255, 0, 0, 255, 0, 0, 255, 128};
  std::vector<std::uint8_t> png;
  std::string error;
  ASSERT_TRUE(codec.EncodePng(image, png, error));
  WriteAll(root / "assets" / "Texture" / "Dot.png", std::string(png.begin(), png.end()));
  testing::SceneHarness h(Options());
  auto texture = h.engine().resources().LoadTexture("Texture/Dot");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->height(), 2);
  // Row 0 of a texture is the bottom one, so the second pixel of the image is found at (0, 0).
  EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{0, 0, 255, 128}));
  // Compares the shared pointers, so a second decode with equal pixels would fail here.
  EXPECT_EQ(h.engine().resources().LoadTexture("Texture/Dot"), texture) << "cached";
}

TEST(ScreenCapture, WritesAPngAtTheEndOfTheFrame) {
  testing::SceneHarness h;
  auto* camera = h.scene().CreateGameObject("Camera")->AddComponent<Camera>();
  // The half transparent background checks the alpha of the result: the picture must not take it
  // over.
  camera->backgroundColor = {0, 0, 1, 0.5f};
  h.Step();
  std::vector<std::string> written;
  h.engine().screenCapture().onCaptured = [&](const std::string& path, bool ok) {
    if (ok) written.push_back(path);
  };
  h.engine().screenCapture().CaptureScreenshot("screenshot.png");
  // CaptureScreenshot only makes a request. The file appears when the next frame ends, so it must
  // not exist yet.
  EXPECT_FALSE(fs::exists(fs::path(h.engine().application().persistentDataPath()) / "screenshot.png"));
  h.Step();
  fs::path file = fs::path(h.engine().application().persistentDataPath()) / "screenshot.png";
  // The plain file name was placed below the persistent data folder, and the callback reports the
  // full path exactly once.
  ASSERT_EQ(written, (std::vector<std::string>{file.string()}));
  std::string bytes = ReadAll(file);
  PixelImage image;
  std::string error;
  ASSERT_TRUE(NullImageCodec().Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), image, error)) << error;
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 800);
  // Bytes 2 and 3 are blue and alpha of the first pixel. Blue is the background colour at full
  // strength.
  EXPECT_EQ(image.rgba[2], 255);
  EXPECT_EQ(image.rgba[3], 255) << "screenshots are opaque";
}

TEST(Application, LanguageFromLocaleAndUrlsThatMayBeOpened) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // The region may follow "_" or "-" or be absent, and an encoding such as ".UTF-8" is ignored. An
  // empty locale and "C" name no language.
  for (Case c : {Case{"ja_JP.UTF-8", "Japanese"}, Case{"ko-KR", "Korean"}, Case{"en_US", "English"},
                 Case{"fr", "French"}, Case{"", "Unknown"}, Case{"C", "Unknown"}}) {
    EXPECT_EQ(Application::LanguageFromLocale(c.locale), c.language) << c.locale;
  }
  testing::SceneHarness h;
  h.platform().locale = "ko_KR";
  EXPECT_EQ(h.engine().application().systemLanguage(), "Korean");
  Log::Capture log;
  EXPECT_TRUE(h.engine().application().OpenURL("https://play.google.com/store/apps/details?id=x"));
  EXPECT_FALSE(h.engine().application().OpenURL("market://details?id=x"));
  EXPECT_FALSE(h.engine().application().OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(h.engine().application().OpenURL("https://a.example/\nrm -rf"));
  EXPECT_FALSE(h.engine().application().OpenURL("javascript:alert(1)"));
  EXPECT_EQ(h.platform().openedUrls.size(), 1u);
  // One warning for each of the four refused addresses. The accepted one adds none and is the
  // single entry in openedUrls.
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
  h.engine().application().Quit();
  // Quit just records the wish; the harness and its engine are still alive here.
  EXPECT_TRUE(h.engine().quitRequested());
}

TEST(Audio, SilentWithOneLogLineWithoutADeviceAndPlaysWithOne) {
  {
    testing::SceneHarness h;
    auto clip = std::make_shared<AudioClip>("ButtonClick", std::vector<std::uint8_t>{1, 2, 3});
    auto* source = h.scene().CreateGameObject("Sound")->AddComponent<AudioSource>();
    source->clip = clip;
    Log::Capture log;
    // Three attempts to play must produce a single log line together, so a game without sound
    // doesn't fill its log.
    source->Play();
    source->Play();
    source->PlayOneShot(clip);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.Contains("silent"));
  }
  testing::SceneHarness h;
  // Set before the first Play, so that this part runs with a working device.
  h.platform().nullAudio().available = true;
  auto clip = std::make_shared<AudioClip>("Bgm", std::vector<std::uint8_t>{1});
  auto* source = h.scene().CreateGameObject("Sound")->AddComponent<AudioSource>();
  source->clip = clip;
  source->volume = 0.5f;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  ASSERT_EQ(h.platform().nullAudio().plays().size(), 1u);
  EXPECT_FLOAT_EQ(h.platform().nullAudio().plays()[0].volume, 0.5f);
  // Muting during playback must reach the device. The channel's volume is read after a frame has
  // run, and goes from 0.5 to 0 while the source keeps its own volume.
  source->mute = true;
  h.Step();
  EXPECT_FLOAT_EQ(h.platform().nullAudio().ChannelVolume(h.platform().nullAudio().plays()[0].channel), 0.0f);
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying()) << "stops when disabled";
  auto* music = h.scene().CreateGameObject("Music")->AddComponent<AudioSource>();
  music->clip = clip;
  // The music channel is tracked apart from the sound channels, so this source is checked through
  // IsMusicPlaying instead of the list of plays.
  music->useMusicChannel = true;
  music->loop = true;
  music->Play();
  EXPECT_TRUE(h.platform().nullAudio().IsMusicPlaying());
  music->Stop();
  EXPECT_FALSE(h.platform().nullAudio().IsMusicPlaying());
}

TEST(Input, MouseTouchAndKeysThroughInjectedEvents) {
  testing::SceneHarness h;
  Input& input = h.engine().input();
  PlatformEvent down;
  down.type = PlatformEventType::MouseDown;
  down.x = 10;
  down.y = 20;
  // Copied from the press, so the release has the same position and button.
  PlatformEvent up = down;
  up.type = PlatformEventType::MouseUp;
  h.engine().InjectEvents({down, up});  // a click within one frame
  h.Step();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // Reporting both in one frame could make a reader that checks for a held button miss the click.
  // The press shows in this frame and the release is held back until the next.
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.mousePosition(), (Vector3{10, 20, 0}));
  h.Step();
  EXPECT_TRUE(input.GetMouseButtonUp(0)) << "the release of a one-frame click shows next frame";
  EXPECT_FALSE(input.GetMouseButton(0));

  // From here on Press, Move and Release send a finger instead of the mouse. Each of them runs a
  // frame itself, so the state can be checked straight after the call.
  h.useTouch = true;
  h.Press(100, 100);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonDown(0)) << "the first finger drives the mouse";
  h.Move(110, 95);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // From (100, 100) to (110, 95) is a movement of 10 and -5 since the last frame.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{10, -5}));
  h.Step();
  // A frame without an event for the finger turns Moved into Stationary; the finger stays in the
  // list.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  h.Release(110, 95);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  h.Step();
  // An ended finger is reported for one frame, with phase Ended, and is gone in the next.
  EXPECT_EQ(input.touchCount(), 0);

  h.KeyDown(Key::Escape);
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  h.Step();
  // GetKeyDown is true just in the frame of the press, while GetKey stays true until the release.
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.GetKey(Key::Escape));
  h.KeyUp(Key::Escape);
  EXPECT_TRUE(input.GetKeyUp(Key::Escape));
  h.Wheel(5, 5, 2);
  EXPECT_EQ(input.mouseScrollDelta().y, 2);
  h.Step();
  // The wheel's movement belongs to one frame and isn't carried over.
  EXPECT_EQ(input.mouseScrollDelta().y, 0);
}

TEST(Input, PinchGivesTwoFingersWithTheirMovement) {
  testing::SceneHarness h;
  std::vector<float> distances;
  class Watcher : public Component {
   public:
    std::vector<float>* out;
    // Samples what a component sees during a frame. Frames without exactly two fingers are
    // skipped, so touching down and lifting one by one adds no false distances.
    void Update() override {
      Input& in = engine()->input();
      if (in.touchCount() == 2) out->push_back(Vector2::Distance(in.GetTouch(0).position, in.GetTouch(1).position));
    }
  };
  // The pointer must be set before the first frame, because Update writes through it.
  h.scene().CreateGameObject("W")->AddComponent<Watcher>()->out = &distances;
  h.Pinch({640, 400}, 100, 300, 4);
  // Four moves from 100 to 300 and the starting position give at least five samples. This is an
  // ASSERT because index 4 is read below.
  ASSERT_GE(distances.size(), 5u);
  EXPECT_FLOAT_EQ(distances.front(), 100);
  EXPECT_FLOAT_EQ(distances[4], 300);
}

TEST(AndroidBridge, CallsRegisteredStandInsAndRefusesUnknownClasses) {
  testing::SceneHarness h;
  AndroidBridge& bridge = h.engine().androidBridge();
  std::vector<std::string> calls;
  bridge.RegisterClass("com.talvoworks.utility.PermissionManager",
                       [&](const std::string& method, const std::vector<BridgeValue>& args) -> BridgeValue {
                         calls.push_back(method);
                         // The cast makes the returned value hold an int, which is the type
                         // std::get asks for below; with any other type it would throw.
                         return static_cast<int>(args.size());
                       });
  BridgeValue result = bridge.CallStatic("com.talvoworks.utility.PermissionManager", "HasPermission",
                                         {std::string("CAMERA"), true});
  EXPECT_EQ(std::get<int>(result), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"HasPermission"}));
  Log::Capture log;
  // An unknown class gives an empty value and one error in the log instead of an exception.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.CallStatic("com.nobody.Nothing", "Run")));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(Device, VibrationIsCountedAndLogged) {
  testing::SceneHarness h;
  Log::Capture log;
  h.engine().device().Vibrate();
  // The count lets a test see a vibration without hardware, and the call also leaves exactly one
  // log entry.
  EXPECT_EQ(h.engine().device().vibrateCount(), 1);
  EXPECT_EQ(log.entries().size(), 1u);
}

}  // namespace
}  // namespace engine
