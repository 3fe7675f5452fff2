// Finding a nation on the real map, in landscape and portrait: names on the map (zones from
// afar, nations close in, legible and never overlapping, placed only when the zoom changes),
// and the Find a Nation list (every nation, in the language's order, with its state at the
// current level; it fits the screen, scrolls by drag, and a tapped row frames the nation and
// opens its panel).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/rect.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/transform.h"
#include "scenes/game_world_scene.h"
#include "shell/game_manager.h"
#include "shell/object_pool.h"
#include "storage/option_manager.h"
#include "support/game_world_harness.h"
#include "ui/localization.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_widget.h"
#include "worldmap/nation.h"
#include "worldmap/nation_finder_popup.h"
#include "worldmap/nation_info_ui.h"
#include "worldmap/nation_name_labels.h"
#include "worldmap/nation_name_order.h"
#include "worldmap/user_data_manager.h"
#include "worldmap/world_map_manager.h"

namespace {

using quillmap::NationFinderPopup;
using quillmap::NationNameLabels;
using quillmap::WorldMapManager;

struct Screen {
  const char* name;
  int width;
  int height;
};
constexpr Screen kScreens[] = {{"landscape 1280x800", 1280, 800},
                               {"portrait 720x1280", 720, 1280},
                               {"portrait 390x844", 390, 844}};

class MapScene : public engine::testing::GameWorldHarness {
 public:
  MapScene(int width, int height) : GameWorldHarness(width, height) {
    names = h.scene().FindObjectOfType<NationNameLabels>();
    // Past the intro, without the letter of the first launch.
    EXPECT_TRUE(h.StepUntil([&] { return !map->bPlayAni; }, 400));
    for (engine::GameObject* popup : map->popupParent->children()) h.scene().Destroy(popup);
    h.Step(2);
  }

  void Zoom(float size) {
    map->mainCamera->orthographicSize = size;
    h.Step(2);
  }

  void Tap(const ui::UIWidget& widget) {
    const engine::Rect r = PixelRect(widget);
    h.Tap(r.x + r.width / 2, r.y + r.height / 2);
    h.Step();
  }

  NationFinderPopup* OpenFinder() {
    engine::GameObject* button = h.scene().Find("Find Nation Button");
    EXPECT_NE(button, nullptr);
    if (button == nullptr) return nullptr;
    Tap(*button->GetComponent<ui::UIWidget>());
    h.Step();
    return h.scene().FindObjectOfType<NationFinderPopup>();
  }

  NationNameLabels* names = nullptr;
};

// From the widest view to the closest a pinch reaches: zone names while the map is
// small on the screen, nation names once it is large; every name at least 11 pixels tall and
// none overlapping another; the tiniest nations named at the closest zoom.
TEST(NationNames, ZonesFromAfarNationsCloseInLegibleAndApart) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    MapScene s(screen.width, screen.height);
    ASSERT_NE(s.names, nullptr);
    // Sizes by what a map unit covers on this screen: far, near the switch, close, closest.
    const float widest = s.map->mainCamera->orthographicSize;
    s.Zoom(1);
    const float pixelsAtOne = s.names->PixelsPerMapUnit();
    for (float size : {widest, pixelsAtOne / 0.4f, pixelsAtOne / 0.7f, pixelsAtOne / 1.3f, WorldMapManager::kPinchMinSize}) {
      SCOPED_TRACE(size);
      s.Zoom(size);
      const float pixels = s.names->PixelsPerMapUnit();
      const bool far = pixels < s.names->zoneViewPixelsPerUnit;
      EXPECT_EQ(s.names->AreZoneNamesShown(), far);
      int shownNations = 0;
      for (const NationNameLabels::NationName& name : s.names->names()) {
        if (!name.holder->activeInHierarchy()) continue;
        ++shownNations;
        const float fontPixels = name.holder->transform()->localScale().y * NationNameLabels::kFontSize * pixels;
        EXPECT_GE(fontPixels, 11.0f) << name.nation->NationName();
      }
      EXPECT_EQ(shownNations > 0, !far);
      const std::vector<NationNameLabels::ScreenRect> rects = s.names->ShownRects();
      EXPECT_FALSE(rects.empty());
      for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_GE(rects[i].top - rects[i].bottom, 11.0f);
        for (std::size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].Overlaps(rects[j])) << i << "/" << j;
      }
    }
    EXPECT_EQ(s.map->mainCamera->orthographicSize, WorldMapManager::kPinchMinSize);
    for (const char* tiny : {"Liechtenstein", "Monaco", "VaticanCity", "SanMarino", "Lesotho", "Andorra"}) {
      EXPECT_TRUE(s.names->IsNameShown(tiny)) << tiny;
    }
    s.Zoom(pixelsAtOne / 0.7f);
    EXPECT_TRUE(s.names->IsNameShown("Brazil")) << "a large nation is named well before the closest zoom";
    EXPECT_FALSE(s.names->IsNameShown("VaticanCity"));
  }
}

// A map at rest, or only scrolled, places nothing again; a zoom does.
TEST(NationNames, NamesArePlacedOnlyWhenTheZoomChanges) {
  MapScene s(1280, 800);
  s.Zoom(1.0f);
  const int placed = s.names->layoutCount();
  s.h.Step(60);
  EXPECT_EQ(s.names->layoutCount(), placed);
  s.map->scrollView->DisableSpring();
  s.map->scrollView->MoveRelative({-300, 120, 0});
  s.h.Step(5);
  EXPECT_EQ(s.names->layoutCount(), placed) << "a scroll moves the names with the map";
  s.Zoom(0.9f);
  EXPECT_EQ(s.names->layoutCount(), placed + 1);
}

// The list holds every nation once, in the language's order, with the state at the current
// level; it lies on the screen, shows several rows, and a drag scrolls it.
TEST(NationFinder, ListsEveryNationInOrderAndFitsTheScreen) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    MapScene s(screen.width, screen.height);
    auto* progress = quillmap::UserDataManager::Instance();
    ASSERT_NE(progress, nullptr);
    progress->SetClearNationData("Chile", "83.5");
    // The button lies on the screen, clear of the controls beside it.
    const engine::Rect button = s.PixelRect(*s.h.scene().Find("Find Nation Button")->GetComponent<ui::UIWidget>());
    EXPECT_GE(button.x, 0);
    EXPECT_LE(button.x + button.width, static_cast<float>(screen.width));
    EXPECT_LE(button.y + button.height, static_cast<float>(screen.height));
    for (const char* other : {"Option Button", "Share Button", "How To Play Button", "Level Select Button"}) {
      EXPECT_FALSE(button.Overlaps(s.PixelRect(*s.h.scene().Find(other)->GetComponent<ui::UIWidget>()))) << other;
    }
    NationFinderPopup* finder = s.OpenFinder();
    ASSERT_NE(finder, nullptr);
    s.h.Step();
    const auto& rows = finder->rows();
    ASSERT_EQ(rows.size(), s.map->nationList.size());
    const std::string& language = ui::Localization::language();
    for (std::size_t i = 1; i < rows.size(); ++i) {
      EXPECT_FALSE(quillmap::NationNameOrder::Before(rows[i].name, rows[i - 1].name, language)) << rows[i].name;
    }
    for (const auto& row : rows) EXPECT_EQ(row.cleared, row.nationKey == "Chile") << row.nationKey;

    engine::GameObject* frame = nullptr;
    for (engine::GameObject* child : finder->gameObject()->children()) {
      if (child->name() == "Frame") frame = child;
    }
    ASSERT_NE(frame, nullptr);
    engine::Transform* paper = frame->transform()->Find("Paper");
    ASSERT_NE(paper, nullptr);
    const engine::Rect r = s.PixelRect(*paper->gameObject()->GetComponent<ui::UIWidget>());
    EXPECT_GE(r.x, -0.5f);
    EXPECT_GE(r.y, -0.5f);
    EXPECT_LE(r.x + r.width, static_cast<float>(screen.width) + 0.5f);
    EXPECT_LE(r.y + r.height, static_cast<float>(screen.height) + 0.5f);
    ui::UIPanel* list = finder->listPanel.get();
    EXPECT_GE(list->baseClipRegion().height / NationFinderPopup::ROW_HEIGHT, 8) << "several rows in view";

    const float before = list->clipOffset().y;
    const engine::Rect area = s.PixelRect(*rows[3].object->GetComponent<ui::UIWidget>());
    const float middle = area.y + area.height / 2;
    s.h.Drag({area.x + area.width / 2, middle}, {area.x + area.width / 2, middle + area.height * 5}, 6);
    s.h.Step(20);
    EXPECT_LT(list->clipOffset().y, before - NationFinderPopup::ROW_HEIGHT) << "dragged up, the list shows later rows";
    EXPECT_NE(s.h.scene().FindObjectOfType<NationFinderPopup>(), nullptr) << "a drag is no pick";
  }
}

// A tapped row closes the list, frames the nation and opens its panel; the tiniest nations
// too, in every language.
TEST(NationFinder, ATappedRowFramesTheNationAndOpensItsPanel) {
  MapScene s(720, 1280);
  for (const char* language : {"English", "Japanese", "Korean"}) {
    for (const char* key : {"VaticanCity", "Liechtenstein", "Brazil"}) {
      SCOPED_TRACE(std::string(language) + " " + key);
      ui::Localization::SetLanguage(language);
      NationFinderPopup* finder = s.OpenFinder();
      ASSERT_NE(finder, nullptr);
      s.h.Step();
      const auto& rows = finder->rows();
      const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.nationKey == key; });
      ASSERT_NE(row, rows.end());
      EXPECT_EQ(row->name, ui::Localization::Get(key));
      // Scroll the row into the middle of the list, then tap it.
      ui::UIPanel* list = finder->listPanel.get();
      auto* view = list->GetComponent<ui::UIScrollView>();
      view->DisableSpring();
      const float rowY = row->object->transform()->localPosition().y;
      view->MoveRelative({0, list->clipOffset().y - rowY, 0});
      s.h.Step();
      s.Tap(*row->object->GetComponent<ui::UIWidget>());
      s.h.Step();
      EXPECT_EQ(s.h.scene().FindObjectOfType<NationFinderPopup>(), nullptr) << "the list closed";
      ASSERT_NE(s.map->selectedNation.get(), nullptr);
      EXPECT_EQ(s.map->selectedNation->NationName(), key);
      s.h.StepSeconds(0.7);
      EXPECT_TRUE(s.map->nationInfoUI->IsShowUI());
      EXPECT_EQ(s.map->nationInfoUI->labelName->text(), ui::Localization::Get(key));
      s.map->nationInfoUI->CloseUI();
      s.h.Step();
    }
  }
  ui::Localization::SetLanguage("English");
}

}  // namespace
