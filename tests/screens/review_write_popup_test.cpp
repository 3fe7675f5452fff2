// The review request opens only the store page named in the game's settings and records that
// the player went; later just closes. Both click first.

#include <fstream>

#include "screens/review_write_popup.h"
#include "services/game_settings.h"
#include "storage/option_manager.h"
#include "world_map_popup_fixture.h"

namespace quillmap::testing {
namespace {

class ReviewWritePopupTest : public WorldMapPopupFixture {
 protected:
  ReviewWritePopup* OpenReview() { return Open<ReviewWritePopup>(WorldMapPopupTemplateNames::Review); }
};

TEST_F(ReviewWritePopupTest, WritingOpensTheStorePageFromTheSettingsAndRecordsIt) {
  const GameSettings settings = GameSettings::Load(h.engine());
  ASSERT_FALSE(settings.storePageUrl.empty()) << "the shipped settings name the store page";
  ASSERT_FALSE(OptionManager::Instance().Review());
  ReviewWritePopup* popup = OpenReview();
  ASSERT_NE(popup, nullptr);
  LetSoundsSettle();
  const std::size_t before = Plays();
  Click(popup->gameObject(), "WriteButton");
  EXPECT_EQ(Plays(), before + 1);
  EXPECT_EQ(h.platform().openedUrls, std::vector<std::string>{settings.storePageUrl});
  EXPECT_TRUE(OptionManager::Instance().Review());
  OptionManager::DropInstance();
  EXPECT_TRUE(OptionManager::Instance().Review()) << "saved";
  EXPECT_TRUE(popup->gameObject()->isPendingDestroy());
}

TEST_F(ReviewWritePopupTest, LaterAndTheBackKeyOnlyClose) {
  for (const char* way : {"LaterButton", "back key"}) {
    SCOPED_TRACE(way);
    ReviewWritePopup* popup = OpenReview();
    ASSERT_NE(popup, nullptr);
    LetSoundsSettle();
    const std::size_t before = Plays();
    // The back key takes two frames (down, then up): by then the closed popup may be gone.
    const engine::Ref<engine::GameObject> object = popup->gameObject();
    if (std::string(way) == "back key") {
      h.Key(engine::Key::Escape);
    } else {
      Click(popup->gameObject(), way);
    }
    EXPECT_TRUE(object.get() == nullptr || object->isPendingDestroy());
    EXPECT_EQ(Plays(), before + 1);
    EXPECT_TRUE(h.platform().openedUrls.empty());
    EXPECT_FALSE(OptionManager::Instance().Review());
    h.Step();
  }
}

}  // namespace
}  // namespace quillmap::testing
