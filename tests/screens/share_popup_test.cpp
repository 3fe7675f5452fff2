// The world map's share popup: the capture takes the body out of exactly the two frames around
// it, flashes in real time, tells the world map that the picture is taken and, on OK, that
// sharing is over (in that order); the share goes out with the hashtag and is reported as
// "worldmap"; OK deletes only a picture this popup took. Without a world map every call is
// skipped.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "screens/share_popup.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"
#include "world_map_popup_fixture.h"

namespace quillmap::testing {
namespace {

class SharePopupTest : public WorldMapPopupFixture {
 protected:
  SharePopup* OpenShare() { return Open<SharePopup>(WorldMapPopupTemplateNames::Share); }

  // Presses the camera button and steps until the picture is shown; the frames in which the
  // body was out of view are counted.
  int TakePicture(SharePopup* popup) {
    engine::Transform* body = popup->popupObject->transform();
    Click(popup->gameObject(), "CameraButton");
    int framesAway = 0;
    for (int i = 0; i < 6; ++i) {
      h.Step();
      if (body->localPosition().y > 5000) ++framesAway;
    }
    return framesAway;
  }

  std::string EventLog() {
    std::ifstream in(tracking->appEvents().FilePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(SharePopupTest, TakeShareAndCloseTellTheWorldMapInOrder) {
  WorldMapManager* map = AddWorldMap();
  // As the map's share button leaves it.
  map->worldmapMode = EWorldMapMode::ScreenShotMode;
  SharePopup* popup = OpenShare();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->buttonCameara->activeSelf());
  EXPECT_TRUE(popup->topUIObject->activeSelf());
  EXPECT_FALSE(popup->buttonShare->activeSelf());
  EXPECT_FALSE(popup->captureImageObject->activeSelf());
  h.engine().time().SetTimeScale(0.5f);

  const engine::Vector3 home = popup->popupObject->transform()->localPosition();
  EXPECT_EQ(TakePicture(popup), 2) << "the body is out of exactly the two frames around the capture";
  EXPECT_EQ(popup->popupObject->transform()->localPosition(), home);
  EXPECT_EQ(map->worldmapMode, EWorldMapMode::ShareMode) << "told that the picture is taken";
  EXPECT_EQ(popup->lastScreenShotFileName, share->ScreenshotPath());
  EXPECT_TRUE(popup->buttonShare->activeSelf());
  EXPECT_TRUE(popup->captureImageObject->activeSelf());
  EXPECT_FALSE(popup->buttonCameara->activeSelf());
  EXPECT_FALSE(popup->topUIObject->activeSelf());
  // 0.5 s of real time at half speed: 15 frames of 1/30 s.
  EXPECT_GT(popup->whiteSprite->alpha(), 0.5f);
  h.Step(12);
  EXPECT_EQ(popup->whiteSprite->alpha(), 0.0f);
  h.engine().time().SetTimeScale(1);

  ASSERT_TRUE(h.StepUntil([&] { return popup->captureImageTexture->mainTexture() != nullptr; }, 60));
  EXPECT_EQ(popup->captureImageTexture->width(), 1280 * 600 / 800);
  EXPECT_EQ(popup->captureImageTexture->height(), 600);
  EXPECT_EQ(popup->imageFrame->width(), 980);
  EXPECT_EQ(popup->imageFrame->height(), 620);

  Click(popup->gameObject(), "ShareButton");
  ASSERT_TRUE(h.StepUntil([&] { return share->nativeShare && share->nativeShare->shareCount() == 1; }, 30));
  EXPECT_NE(EventLog().find("\"worldmap\""), std::string::npos);
  EXPECT_EQ(map->worldmapMode, EWorldMapMode::ShareMode);

  const std::string file = popup->lastScreenShotFileName;
  ASSERT_TRUE(std::filesystem::exists(file));
  Click(popup->gameObject(), "OkButton");
  EXPECT_TRUE(popup->gameObject()->isPendingDestroy());
  EXPECT_EQ(map->worldmapMode, EWorldMapMode::NationSelectMode) << "told that sharing is over";
  EXPECT_FALSE(std::filesystem::exists(file)) << "the picture goes with the popup";
}

TEST_F(SharePopupTest, APortraitCaptureIsShownAtItsShape) {
  h.Resize(1080, 1920);
  h.Step();
  SharePopup* popup = OpenShare();
  ASSERT_NE(popup, nullptr);
  TakePicture(popup);
  ASSERT_TRUE(h.StepUntil([&] { return popup->captureImageTexture->mainTexture() != nullptr; }, 60));
  EXPECT_EQ(popup->captureImageTexture->width(), 337);
  EXPECT_EQ(popup->captureImageTexture->height(), 600);
  EXPECT_EQ(popup->imageFrame->width(), 357);
  EXPECT_EQ(popup->imageFrame->height(), 620);
}

TEST_F(SharePopupTest, ClosingWithoutAPictureDeletesNothingAndSharingWaitsForOne) {
  SharePopup* popup = OpenShare();
  ASSERT_NE(popup, nullptr);
  Click(popup->gameObject(), "ShareButton");  // hidden, but pressed anyway
  EXPECT_EQ(share->pendingShareCount(), 0) << "no share waits for a picture that never comes";
  const std::string stray = share->ScreenshotPath();
  std::ofstream(stray) << "an older picture";
  Click(popup->gameObject(), "OkButton");
  h.Step();
  EXPECT_TRUE(std::filesystem::exists(stray));
}

TEST_F(SharePopupTest, WithoutAWorldMapTheCallsAreSkipped) {
  SharePopup* popup = OpenShare();
  ASSERT_NE(popup, nullptr);
  engine::Log::Capture log;
  TakePicture(popup);
  Click(popup->gameObject(), "OkButton");
  h.Step();
  EXPECT_EQ(log.CountContaining("no world map"), 2);
}

}  // namespace
}  // namespace quillmap::testing
