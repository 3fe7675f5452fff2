// Sharing on desktop: the three targets of the share sheet (a copy under the Pictures folder,
// the clipboard, the image viewer by file URL) and the share manager's wait for its picture.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "screens/native_share_manager.h"
#include "screens/share_sheet.h"
#include "screens/share_targets.h"
#include "support/scene_harness.h"
#include "ui/localization.h"
#include "ui/ui_label.h"

namespace quillmap::testing {
namespace {

namespace fs = std::filesystem;
using engine::testing::SceneHarness;

// Pinned so that the expected names can be written out: read as UTC it gives the stem
// quillmap-20261223-024321 that the tests below look for.
constexpr std::time_t kWhen = 1797993801;  // 2026-12-23 02:43:21 UTC
// The first byte is outside ASCII, so a copy that treated the picture as text could show up as a
// difference. The escape ends at the P, which is not a hex digit.
const std::string kPicture = "\x89PNG fake picture bytes";

// Restores an environment variable when it goes.
class ScopedEnv {
 public:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // not survive a change to the environment. The name is kept as a bare pointer, so it has to
  // outlive this object; the callers pass literals. tzset makes a change of TZ reach the C
  // library's local time, and does no harm for other variables.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
    ::tzset();
  }
  // An unset variable and an empty one are different states, hence the optional: the first is
  // unset again, the second is set back to an empty string.
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1); else ::unsetenv(name_);
    ::tzset();
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A file that cannot be opened reads as an empty string, so comparing with kPicture also catches a
// missing copy.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the parent folders first, since an ofstream does not make them. The temporary stream
// closes at the end of the statement, so the bytes are in the file when this returns.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class ShareTest : public ::testing::Test {
 protected:
  // Members are built in the order of their declarations, and the order matters: pictures needs
  // the harness's temporary folder, and env needs pictures. The picture is written at the path
  // that the manager's ScreenshotPath gives, so tests of the targets and of the manager work on
  // the same file.
  ShareTest()
      : pictures(h.tempFolder() / "Pictures"),
        env("XDG_PICTURES_DIR", pictures.string()),
        utc("TZ", "UTC"),
        source(fs::path(h.engine().application().persistentDataPath()) / "screenshot.png") {
    WriteFile(source, kPicture);
  }

  // Returns the path reported by the save. A failure is recorded with its error text but does not
  // stop the caller, whose own comparison then fails as well.
  std::string Save(std::time_t when = kWhen) {
    std::string saved;
    std::string error;
    EXPECT_TRUE(ShareTargets::SaveToPictures(source.string(), when, saved, error)) << error;
    return saved;
  }
  // Hidden files are counted too, so a leftover temporary file would raise the number. A dangling
  // link is not a regular file and adds nothing. A missing folder throws and so fails the test.
  int FilesIn(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) count += entry.is_regular_file() ? 1 : 0;
    return count;
  }

  SceneHarness h;
  fs::path pictures;
  ScopedEnv env;
  ScopedEnv utc;
  fs::path source;
};

TEST_F(ShareTest, SavesUniqueCopiesUnderPicturesQuillmap) {
  const fs::path folder = pictures / "Quillmap";
  const std::string expected[] = {"quillmap-20261223-024321.png", "quillmap-20261223-024321-1.png",
                                  "quillmap-20261223-024321-2.png"};
  // Three saves within the same second: the first takes the plain name, the next two get -1 and -2
  // instead of overwriting it.
  for (const std::string& name : expected) {
    const std::string saved = Save();
    EXPECT_EQ(saved, (folder / name).string());
    EXPECT_EQ(ReadFile(saved), kPicture);
  }
  // One second later the stem ends in 024322, which is free, so the numbering starts over without
  // a suffix.
  EXPECT_EQ(Save(kWhen + 1), (folder / "quillmap-20261223-024322.png").string());
  EXPECT_EQ(FilesIn(folder), 4) << "no temporary file is left behind";
  struct stat info{};
  ASSERT_EQ(::stat((folder / expected[0]).c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: the owner may write, everyone
  // may read.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(ShareTest, HomePicturesWhenTheVariableIsUnset) {
  // These two guards go before the fixture's own, in reverse order. The relative one finds the
  // variable unset and unsets it again; the fixture's env then puts back what was there before the
  // test.
  ScopedEnv home("HOME", (h.tempFolder() / "home").string());
  ::unsetenv("XDG_PICTURES_DIR");
  EXPECT_EQ(ShareTargets::PicturesFolder(), (h.tempFolder() / "home" / "Pictures").string());
  ScopedEnv relative("XDG_PICTURES_DIR", "Pictures");
  EXPECT_EQ(ShareTargets::PicturesFolder(), (h.tempFolder() / "home" / "Pictures").string())
      << "a relative folder is not taken";
}

TEST_F(ShareTest, NeverFollowsALinkOutOfTheFolder) {
  const fs::path elsewhere = h.tempFolder() / "elsewhere";
  fs::create_directories(elsewhere);
  // The link needs its parent folder to exist, while the Quillmap entry itself must not, so only
  // Pictures is made here.
  fs::create_directories(pictures);
  fs::create_symlink(elsewhere, pictures / "Quillmap");
  std::string saved;
  std::string error;
  EXPECT_FALSE(ShareTargets::SaveToPictures(source.string(), kWhen, saved, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

// A check that follows links would report a dangling one as a free name, and writing through it
// would create the file it points to. So the test wants both the next number and an absent target.
TEST_F(ShareTest, ALinkInTheWayOfANameIsSkippedNotFollowed) {
  const fs::path folder = pictures / "Quillmap";
  fs::create_directories(folder);
  const fs::path target = h.tempFolder() / "victim.png";
  fs::create_symlink(target, folder / "quillmap-20261223-024321.png");  // dangling
  EXPECT_EQ(Save(), (folder / "quillmap-20261223-024321-1.png").string());
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(ShareTest, AMissingPictureIsNotSaved) {
  fs::remove(source);
  std::string saved;
  std::string error;
  EXPECT_FALSE(ShareTargets::SaveToPictures(source.string(), kWhen, saved, error));
  EXPECT_TRUE(saved.empty());
  // A failed save must not leave an empty or partial file under the final name either.
  EXPECT_FALSE(fs::exists(pictures / "Quillmap" / "quillmap-20261223-024321.png"));
}

TEST(ShareTargetsTest, FileUrlsArePercentEncoded) {
  struct Case {
    const char* path;
    const char* url;
  };
  // Slashes stay as separators, while # and ? become %23 and %3F because they would otherwise
  // start a fragment or a query. A two-byte UTF-8 letter becomes two escapes, and a percent sign
  // becomes %25. A path that is not absolute gives an empty address.
  const Case cases[] = {
      {"/home/ann/Pictures/Quillmap/quillmap-1.png", "file:///home/ann/Pictures/Quillmap/quillmap-1.png"},
      {"/tmp/a b/#1?.png", "file:///tmp/a%20b/%231%3F.png"},
      {"/tmp/\xc3\xbc;x&y%.png", "file:///tmp/%C3%BC%3Bx%26y%25.png"},
      {"relative/picture.png", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShareTargets::FileUrl(c.path), c.url) << c.path;
}

class ShareSheetTest : public ShareTest {
 protected:
  ShareSheet* OpenSheet() {
    return plugin.Share("#Quillmap", source.string(), true, NativeShareManager::ChooserTitle);
  }
  // The count of one is what makes the first directory entry the saved file; the order of a
  // directory listing is otherwise unspecified.
  std::string OnlySavedFile() {
    const fs::path folder = pictures / "Quillmap";
    EXPECT_EQ(FilesIn(folder), 1);
    return fs::directory_iterator(folder)->path().string();
  }

  NativeSharePlugin plugin;
};

TEST_F(ShareSheetTest, SaveTargetCopiesThePicture) {
  ShareSheet* sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->titleLabel->localizationKey(), "ui_share_title");
  EXPECT_TRUE(sheet->OnSaveButtonClicked());
  EXPECT_EQ(sheet->savedPath(), OnlySavedFile());
  EXPECT_EQ(ReadFile(sheet->savedPath()), kPicture);
  EXPECT_TRUE(sheet->isClosed());
  EXPECT_TRUE(h.platform().openedUrls.empty());
}

TEST_F(ShareSheetTest, CopyTargetSetsTheClipboard) {
  ShareSheet* sheet = OpenSheet();
  EXPECT_TRUE(sheet->OnCopyButtonClicked());
  EXPECT_EQ(h.platform().clipboard, "#Quillmap");
  // Copying concerns the text alone, so not even the folder for pictures is made.
  EXPECT_FALSE(fs::exists(pictures / "Quillmap"));
  EXPECT_TRUE(h.platform().openedUrls.empty());
}

TEST_F(ShareSheetTest, OpenTargetHandsTheViewerOnlyTheCopy) {
  ShareSheet* sheet = OpenSheet();
  EXPECT_TRUE(sheet->OnOpenButtonClicked());
  const std::string saved = OnlySavedFile();
  ASSERT_EQ(h.platform().openedUrls.size(), 1u);
  EXPECT_EQ(h.platform().openedUrls[0], ShareTargets::FileUrl(saved));
  // Through the application's check: a file address opens only inside the game's folders.
  EXPECT_EQ(h.engine().application().openUrlCount(), 1);
  EXPECT_FALSE(h.engine().application().OpenURL("file:///etc/hostname"));
}

TEST_F(ShareSheetTest, OpenWithoutACopyOpensNothing) {
  // The picture goes before the sheet opens, so the copy that the open target depends on must
  // fail, and the viewer must not be given the original path instead.
  fs::remove(source);
  ShareSheet* sheet = OpenSheet();
  EXPECT_FALSE(sheet->OnOpenButtonClicked());
  EXPECT_TRUE(h.platform().openedUrls.empty());
  EXPECT_FALSE(sheet->lastError().empty());
}

TEST_F(ShareSheetTest, ANewShareReplacesAnOpenSheet) {
  ShareSheet* first = OpenSheet();
  ShareSheet* second = OpenSheet();
  // Checked before any frame runs, so the first sheet is already closed when Share returns. The
  // share count still reaches 2 later, because it counts shares and not open sheets.
  EXPECT_TRUE(first->isClosed());
  EXPECT_FALSE(second->isClosed());
  second->OnCloseButtonClicked();
  h.Step();
  EXPECT_EQ(h.scene().FindObjectOfType<ShareSheet>(), nullptr);
  EXPECT_EQ(plugin.shareCount(), 2);
}

TEST_F(ShareTest, ManagerSharesOnceThePictureExists) {
  auto* manager = h.scene().CreateGameObject("NativeShareManager")->AddComponent<NativeShareManager>();
  h.Step();
  EXPECT_EQ(NativeShareManager::Instance(), manager);
  const fs::path pending = source.parent_path() / "later.png";
  manager->ShareScreenshotShare(pending.string(), "#tag");
  // Waiting without a file keeps the request pending and opens no sheet; once the file is there, a
  // tenth of a second is enough for the manager to notice it.
  h.StepSeconds(0.3);
  EXPECT_EQ(manager->nativeShare->shareCount(), 0);
  EXPECT_EQ(manager->pendingShareCount(), 1);
  WriteFile(pending, kPicture);
  h.StepSeconds(0.1);
  ASSERT_EQ(manager->nativeShare->shareCount(), 1);
  ShareSheet* sheet = manager->nativeShare->lastSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->imagePath, pending.string());
  EXPECT_EQ(sheet->text, "#tag");
  EXPECT_EQ(sheet->title, "Select App To Share With");
  EXPECT_EQ(manager->pendingShareCount(), 0);
}

TEST_F(ShareTest, ScreenshotPathAndDeletion) {
  auto* manager = h.scene().CreateGameObject("NativeShareManager")->AddComponent<NativeShareManager>();
  EXPECT_EQ(manager->ScreenshotPath(), source.string());
  // The removal matters because a share waits for the file to exist: an old picture at this path
  // would end the wait at once and be shared in place of the new one.
  EXPECT_EQ(manager->MakeScreenshot(), source.string());
  EXPECT_FALSE(fs::exists(source)) << "the old picture goes before the capture";
  WriteFile(source, kPicture);
  manager->DeleteScreenshot();
  EXPECT_FALSE(fs::exists(source));
  manager->DeleteScreenshot();  // nothing there: not an error
}

TEST(ShareTextTest, HashtagFromTheTableOrTheDefault) {
  SceneHarness h;
  // The table is shared by the whole process, so an earlier test may have filled it; clearing it
  // forces the default text. For the same reason the language goes back to English at the end.
  ui::Localization::Clear();
  EXPECT_EQ(NativeShareManager::ShareText(), "#Quillmap");
  ASSERT_TRUE(ui::Localization::Load());
  ui::Localization::SetLanguage("Japanese");
  EXPECT_EQ(NativeShareManager::ShareText(), ui::Localization::Get("share_tag"));
  EXPECT_NE(NativeShareManager::ShareText().find("#Quillmap"), std::string::npos);
  ui::Localization::SetLanguage("English");
}

}  // namespace
}  // namespace quillmap::testing
