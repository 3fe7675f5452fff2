// The how-to-play pages: a dot springs the pages to its page and highlights itself; a glide
// highlights the page nearest the view, halves going to the even page; the pages really move
// by drag.

#include <cmath>

#include "engine/camera.h"
#include "engine/scene.h"
#include "screens/how_to_play_popup.h"
#include "ui/spring_panel.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_sprite.h"
#include "world_map_popup_fixture.h"

namespace quillmap::testing {
namespace {

// Moves the how-to-play pages by clicks, taps, direct shifts and drags, then reads back the
// panel's clip offset and the colours of the dots. Page k lies k panel widths along: the panel
// itself goes to minus k widths while its clip offset goes to plus k widths. NearestPage turns
// such an offset back into a page, and Highlighted tells which dot is lit.
class HowToPlayPopupTest : public WorldMapPopupFixture {
 protected:
  HowToPlayPopup* OpenHelp() { return Open<HowToPlayPopup>(WorldMapPopupTemplateNames::HowToPlay); }

  // Gives the index of the lit dot, -1 for none and -2 for several, so a comparison with a page
  // number fails in both odd cases. The colour must match exactly, so a dot halfway through a fade
  // does not count.
  static int Highlighted(const HowToPlayPopup* popup) {
    int found = -1;
    for (std::size_t i = 0; i < popup->dotSpriteList.size(); ++i) {
      if (popup->dotSpriteList[i]->color() == popup->selectColor) {
        if (found >= 0) return -2;  // more than one
        found = static_cast<int>(i);
      }
    }
    return found;
  }
};

TEST(HowToPlayPages, NearestPageRoundsHalvesToEven) {
  struct Case {
    float offset;
    float width;
    int page;
  };
  // 300 / 600 is 0.5 and goes to 0, 900 / 600 is 1.5 and goes to 2, 1500 / 600 is 2.5 and goes to
  // 2 again. The result is not held to the existing pages: -301 gives -1.
  const Case cases[] = {
      {0, 600, 0},    {299, 600, 0},  {300, 600, 0},  {301, 600, 1},  {900, 600, 2},
      {1500, 600, 2}, {1501, 600, 3}, {2100, 600, 4}, {-300, 600, 0}, {-301, 600, -1},
      {1200, 0, 0},  // a panel without width names no page
  };
  for (const Case& c : cases) EXPECT_EQ(HowToPlayPopup::NearestPage(c.offset, c.width), c.page) << c.offset;
}

TEST_F(HowToPlayPopupTest, ItHasSixLocalisedPagesAndTheirDots) {
  HowToPlayPopup* popup = OpenHelp();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->dotSpriteList.size(), 6u);
  EXPECT_EQ(Highlighted(popup), 0) << "the scene's colours before any refresh";
  for (int page = 0; page < 6; ++page) {
    engine::GameObject* sheet = FindChild(popup->gameObject(), "Page" + std::to_string(page));
    ASSERT_NE(sheet, nullptr);
    auto* title = FindChild(sheet, "Title")->GetComponent<ui::UILabel>();
    EXPECT_EQ(title->localizationKey(), "ui_howto_title_" + std::to_string(page));
    EXPECT_NE(title->processedText(), title->localizationKey()) << "the table has the text";
    EXPECT_EQ(FindChild(sheet, "Desc")->GetComponent<ui::UILabel>()->localizationKey(),
              "ui_howto_desc_" + std::to_string(page));
  }
}

TEST_F(HowToPlayPopupTest, ADotSpringsThePagesToItsPage) {
  HowToPlayPopup* popup = OpenHelp();
  ASSERT_NE(popup, nullptr);
  ui::UIPanel* panel = popup->scrollViewPanel.get();
  const float width = panel->width();
  ASSERT_GT(width, 0);
  // The order covers a jump over a page, a single step, the long way back and a step from the
  // first page.
  for (int dot : {2, 3, 0, 1}) {
    SCOPED_TRACE(dot);
    Click(popup->gameObject(), "Dot" + std::to_string(dot));
    EXPECT_EQ(Highlighted(popup), dot) << "at once";
    auto* spring = panel->GetComponent<ui::SpringPanel>();
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->strength, 8);
    // The spring switches itself off on arrival, which is the sign to look at the final position.
    ASSERT_TRUE(h.StepUntil([&] { return !spring->enabled(); }, 120));
    // An exact comparison: the spring has to end on its target, not near it.
    EXPECT_EQ(panel->transform()->localPosition().x, -width * static_cast<float>(dot));
    EXPECT_NEAR(panel->clipOffset().x, width * static_cast<float>(dot), 0.01f);
  }
}

// Tapped for real, each dot goes through its button's press and release fades; the highlight
// its click gives it must still be there once they are over.
TEST_F(HowToPlayPopupTest, ATappedDotKeepsItsHighlight) {
  HowToPlayPopup* popup = OpenHelp();
  ASSERT_NE(popup, nullptr);
  auto* camera = h.scene().FindObjectOfType<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  h.useTouch = true;
  // Each tap goes to a dot that is not lit yet, starting from dot 0, so a tap that does nothing is
  // noticed.
  for (int dot : {2, 1, 3, 0}) {
    SCOPED_TRACE(dot);
    engine::GameObject* button = FindChild(popup->gameObject(), "Dot" + std::to_string(dot));
    ASSERT_NE(button, nullptr);
    const engine::Vector3 at = camera->WorldToScreenPoint(button->transform()->position());
    h.Tap(at.x, at.y);
    h.StepSeconds(1);
    EXPECT_EQ(Highlighted(popup), dot);
  }
}

TEST_F(HowToPlayPopupTest, AGlideHighlightsThePageNearestTheView) {
  HowToPlayPopup* popup = OpenHelp();
  ASSERT_NE(popup, nullptr);
  ui::UIPanel* panel = popup->scrollViewPanel.get();
  auto* view = panel->GetComponent<ui::UIScrollView>();
  const float width = panel->width();
  struct Case {
    float pages;  // where the view stands, in pages
    int dot;
  };
  for (Case c : {Case{1.5f, 2}, Case{2.5f, 2}, Case{0.4f, 0}, Case{2.7f, 3}}) {
    SCOPED_TRACE(c.pages);
    // A spring still running would pull the panel away from the place set next.
    view->DisableSpring();
    // MoveRelative takes a difference, so the present position is taken off the target. With a
    // width of 600, going from 1.5 to 2.5 pages is -(1500 - 900) = -600.
    view->MoveRelative({-(c.pages * width + panel->transform()->localPosition().x), 0, 0});
    ASSERT_NEAR(panel->clipOffset().x, c.pages * width, 0.01f);
    popup->CheckDotsPos();
    EXPECT_EQ(Highlighted(popup), c.dot);
  }
  // A real glide reports through the scroll view while it moves.
  view->DisableSpring();
  view->MoveRelative({-panel->transform()->localPosition().x, 0, 0});
  // The dots start from page 0 like the view, so a later highlight is the drag's doing.
  popup->RefreshDots(0);
  h.useTouch = true;
  h.Drag({900, 400}, {400, 400}, 4);
  h.Step(30);
  EXPECT_GT(panel->clipOffset().x, width * 0.5f) << "the drag moved the pages left";
  EXPECT_EQ(Highlighted(popup), HowToPlayPopup::NearestPage(panel->clipOffset().x, width));
}

TEST_F(HowToPlayPopupTest, DragsPastEitherEndComeBackOntoAWholePage) {
  HowToPlayPopup* popup = OpenHelp();
  ASSERT_NE(popup, nullptr);
  ui::UIPanel* panel = popup->scrollViewPanel.get();
  const float width = panel->width();
  h.useTouch = true;
  struct Case {
    const char* name;
    float fromX, toX;
    float restingOffset;
  };
  for (Case c : {Case{"past the first page", 400, 800, 0}, Case{"past the last page", 900, 100, 5 * width}}) {
    SCOPED_TRACE(c.name);
    // Runs only for the last-page case: the six drags bring the view to the end, and the drag
    // after them pulls past it.
    for (int i = 0; i < 6 && c.restingOffset > 0; ++i) h.Drag({c.fromX, 400}, {c.toX, 400}, 4);
    h.Drag({c.fromX, 400}, {c.toX, 400}, 4);
    h.Step(90);
    EXPECT_NEAR(panel->clipOffset().x, c.restingOffset, 0.5f);
  }
}

TEST_F(HowToPlayPopupTest, CancelClicksAndCloses) {
  HowToPlayPopup* popup = OpenHelp();
  ASSERT_NE(popup, nullptr);
  // Sounds still due from opening the popup would otherwise be counted with the click.
  LetSoundsSettle();
  const std::size_t before = Plays();
  Click(popup->gameObject(), "CloseButton");
  EXPECT_EQ(Plays(), before + 1);
  EXPECT_TRUE(popup->gameObject()->isPendingDestroy());
}

}  // namespace
}  // namespace quillmap::testing
