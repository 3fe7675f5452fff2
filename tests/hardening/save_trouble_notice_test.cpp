// A save that fails keeps the old value on the disk; the player is told with a short notice,
// once per spell of failures, and every later save tries again.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "durability/durability_fixture.h"
#include "services/desktop_notification_toast.h"
#include "services/save_trouble_notice.h"
#include "storage/failing_file_system.h"
#include "ui/localization.h"
#include "ui/ui_label.h"

namespace quillmap::hardening {
namespace {

using durability::Game;
using testing::FailingFileSystem;
using testing::Step;

struct Fault {
  const char* name;
  Step step;
  int error;
};

int ToastsShowing(engine::Scene& scene) {
  int count = 0;
  for (auto* toast : scene.FindObjectsOfType<DesktopNotificationToast>()) {
    if (toast->label && toast->label->text().find(ui::Localization::Get(SaveTroubleNotice::MESSAGE_KEY)) !=
                            std::string::npos) {
      ++count;
    }
  }
  return count;
}

class FailingSave : public ::testing::TestWithParam<Fault> {};

TEST_P(FailingSave, IsToldOncePerSpellAndTriedAgainLater) {
  const Fault& fault = GetParam();
  FailingFileSystem disk;
  Game game({}, &disk);
  ASSERT_TRUE(game.loaded);
  auto* notice = game.h.scene().FindObjectOfType<SaveTroubleNotice>();
  ASSERT_NE(notice, nullptr) << "the game scene tells the player about failing saves";
  game.h.Step(2);
  EXPECT_EQ(notice->shownCount(), 0) << "nothing failed yet";

  // The disk fails while a board is won: the best time cannot be kept.
  disk.failing = fault.step;
  disk.error = fault.error;
  engine::Log::Capture log;
  ASSERT_TRUE(game.WinBoard());
  game.h.Step(2);
  EXPECT_GT(disk.struck, 1) << "several keys were saved and failed";
  EXPECT_EQ(notice->shownCount(), 1) << "one notice for the whole spell";
  EXPECT_EQ(ToastsShowing(game.h.scene()), 1);
  EXPECT_FALSE(game.Stored(game.progress->LevelKey(0)).has_value() &&
               game.Stored(game.progress->LevelKey(0))->find(durability::kBoardNation) != std::string::npos)
      << "the failed best time is not on the disk";

  // Still failing: a second win is not told again.
  ASSERT_TRUE(game.WinAgain());
  game.h.Step(2);
  EXPECT_EQ(notice->shownCount(), 1);

  // The disk recovers: the next win saves, the spell is over.
  disk.error = 0;
  ASSERT_TRUE(game.WinAgain());
  game.h.Step(2);
  EXPECT_FALSE(Utility::SavesFailing());
  EXPECT_NE(game.Stored(game.progress->LevelKey(0)).value_or("").find(durability::kBoardNation), std::string::npos)
      << "saves were tried again once the disk recovered";
  EXPECT_EQ(notice->shownCount(), 1);

  // A new spell is told again.
  disk.error = fault.error;
  ASSERT_TRUE(game.WinAgain());
  game.h.Step(2);
  EXPECT_EQ(notice->shownCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FailingSave,
                         ::testing::Values(Fault{"DiskFull", Step::Write, ENOSPC}, Fault{"IoError", Step::Sync, EIO},
                                           Fault{"ReadOnly", Step::Open, EROFS}),
                         [](const ::testing::TestParamInfo<Fault>& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace quillmap::hardening
