/*
 * Builds a popup with a scrolling list of nations and passes a tapped row on to the world map. The
 * registered builder lays out the frame, title, clipping panel and scroll view and stores
 * references to them in the component. Start then writes the title and makes one row object per
 * entry of ListNations. A row's button carries only its index into rows_, so that vector has to
 * keep its order once the rows are built. Both ways out, a row tap and cancel, destroy the popup's
 * own object.
 */
#include "worldmap/nation_finder_popup.h"

#include <algorithm>
#include <any>
#include <cmath>

#include <fmt/format.h>

#include "board/board_popup_templates.h"
#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "services/game_scene_sound.h"
#include "ui/event_delegate.h"
#include "ui/localization.h"
#include "ui/ngui_tools.h"
#include "ui/ui_button.h"
#include "ui/ui_drag_scroll_view.h"
#include "ui/ui_font.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_sprite.h"
#include "worldmap/nation.h"
#include "worldmap/nation_info_ui.h"
#include "worldmap/nation_name_order.h"
#include "worldmap/user_data_manager.h"
#include "worldmap/world_map_manager.h"

namespace quillmap {
namespace {

constexpr int kFrameWidth = 720;
constexpr int kLandscapeFrameHeight = 720;
constexpr int kTallestFrame = 1500;
constexpr int kListMarginTop = 70;  // under the title ribbon
constexpr int kListMarginBottom = 40;
constexpr int kListInset = 40;
constexpr int kTextDepth = 6;
// Taken off the height of a row's back, not added to the step between rows: rows sit 68 apart and
// are drawn 62 high.
constexpr int kRowGap = 6;

const engine::Color kClearedBack{0.97f, 0.86f, 0.5f, 1};
const engine::Color kOpenBack{1, 1, 1, 1};
const engine::Color kClearedText = engine::Color::FromHex("8A5A00");
const engine::Color kOpenText = engine::Color::FromHex("8C8276");

// Replaces the first slot only: "a {0} b {0}" with "x" gives "a x b {0}". A translation that has
// no slot comes back unchanged.
std::string WithArgument(std::string text, const std::string& argument) {
  const std::string slot = "{0}";
  if (const std::size_t at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), argument);
  return text;
}

// Level 0 stands in when there is no map, so the title still gets a well-formed level key.
int CurrentLevel() {
  const WorldMapManager* map = WorldMapManager::Instance();
  return map != nullptr ? map->currentLevel : 0;
}

}  // namespace

// Static, so the order can be had without opening a popup. The object reference of each row stays
// unset here; BuildRows fills it in. Without a map the list is empty.
std::vector<NationFinderPopup::Row> NationFinderPopup::ListNations() {
  std::vector<Row> rows;
  const WorldMapManager* map = WorldMapManager::Instance();
  if (map == nullptr) return rows;
  const UserDataManager* progress = UserDataManager::Instance();
  for (const engine::Ref<Nation>& ref : map->nationList) {
    Nation* nation = ref.get();
    if (nation == nullptr) continue;
    Row row;
    row.nationKey = nation->NationName();
    row.name = ui::Localization::Get(row.nationKey);
    row.nation = nation;
    // The progress manager's record wins when there is a manager; the copy held by the nation is
    // used only without one.
    const std::optional<ClearNationData> record =
        progress != nullptr ? progress->GetClearNationData(row.nationKey) : nation->clearNationData;
    // A record with no times counts as not cleared, which also keeps front() off an empty list.
    // bestTime stays 0 for such a row, so test cleared and not the time.
    row.cleared = record.has_value() && !record->timeList.empty();
    if (row.cleared) row.bestTime = record->timeList.front();
    rows.push_back(std::move(row));
  }
  const std::string& language = ui::Localization::language();
  // Sorts by the translated name, not the key. std::sort is not stable, so rows that compare as
  // equal may come out in either order.
  std::sort(rows.begin(), rows.end(),
            [&](const Row& a, const Row& b) { return NationNameOrder::Before(a.name, b.name, language); });
  return rows;
}

void NationFinderPopup::Awake() {
  // The close button and the back key are wired to this method by its name as text. The string
  // must match the one BuildNationFinder passes to both.
  Expose("OnCancelButtonClicked", [this](const std::any&) { OnCancelButtonClicked(); });
}

// The work is done here because the builder sets titleLabel, listPanel, rowParent and rowWidth
// after it has added the component.
void NationFinderPopup::Start() {
  FillTitle();
  BuildRows();
}

void NationFinderPopup::FillTitle() {
  if (ui::UILabel* title = titleLabel.get()) {
    // The level's name is a translation of its own, looked up first and then put into the
    // translated title.
    const std::string level = ui::Localization::Get(fmt::format("LevelSelect_{}", CurrentLevel()));
    title->SetLocalizationKey("");
    title->SetText(WithArgument(ui::Localization::Get("ui_find_nation_title"), level));
  }
}

void NationFinderPopup::BuildRows() {
  rows_ = ListNations();
  // The index fixes both the row's height in the list and what its button reports. rows_ is
  // complete before the first button is made and is not changed afterwards. A row that could not
  // be built keeps its entry with a null object.
  for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i].object = BuildRow(rows_[i], static_cast<int>(i));
  ui::UIPanel* panel = listPanel.get();
  if (panel == nullptr) return;
  // The list starts at its first row, whatever the panel held before.
  if (auto* view = panel->GetComponent<ui::UIScrollView>()) {
    // The spring is stopped first, since one still running could go on moving the list after it
    // was put within its bounds. This follows the row loop because the bounds come from the rows.
    view->DisableSpring();
    view->RestrictWithinBounds(true);
  }
}

// The back sprite's object is the row: it carries the collider, the drag forwarding and the
// button, and the texts are its children. Returns null when the list's panel or parent is gone.
engine::GameObject* NationFinderPopup::BuildRow(const Row& row, int index) {
  engine::GameObject* parent = rowParent.get();
  ui::UIPanel* panel = listPanel.get();
  if (parent == nullptr || panel == nullptr) return nullptr;
  const float top = panel->baseClipRegion().height / 2;
  // Positions are row centres measured down from the top of the clip region, which is centred on
  // 0. With a region 570 high, top is 285, row 0 sits at 251 and row 1 at 183.
  const float y = top - static_cast<float>(ROW_HEIGHT) / 2 - static_cast<float>(index * ROW_HEIGHT);
  ui::UISprite* back = PopupLook::Sprite(parent, "Row " + row.nationKey, "ui_row_back", rowWidth,
                                         ROW_HEIGHT - kRowGap, kTextDepth - 1, {0, y, 0});
  back->SetType(ui::UISprite::Type::Sliced);
  back->SetColor(row.cleared ? kClearedBack : kOpenBack);
  ui::NGUITools::AddWidgetCollider(back->gameObject());
  // The row's collider covers the list, so a drag that begins on a row has to be forwarded to the
  // scroll view.
  back->gameObject()->AddComponent<ui::UIDragScrollView>()->scrollView = panel->GetComponent<ui::UIScrollView>();
  auto* button = back->gameObject()->AddComponent<ui::UIButton>();
  // The index must be stored as exactly an int, because any_cast<int> throws for another type. The
  // captured pointer relies on the button living under the popup's own object.
  button->onClick.emplace_back([this](const std::any& at) { OnRowClicked(std::any_cast<int>(at)); }, std::any(index));

  const int stateWidth = 160;
  // The name gets what the state column and 40 units of spacing leave over: with the builder's row
  // width of 630 that is 630 - 160 - 40 = 430.
  ui::UILabel* name = PopupLook::Label(back->gameObject(), "Name", "", 30, rowWidth - stateWidth - 40, kTextDepth,
                                       {-static_cast<float>(rowWidth) / 2 + 20, 0, 0});
  name->SetPivot(ui::UIWidget::Pivot::Left);
  name->SetAlignment(ui::UILabel::Alignment::Left);
  // Turned off before the text is set, so square brackets in a name are printed and not read as
  // colour codes.
  name->SetSupportEncoding(false);
  name->SetText(row.name);

  const float right = static_cast<float>(rowWidth) / 2 - 16;
  ui::UILabel* state = PopupLook::Label(back->gameObject(), "State", "", 24, stateWidth, kTextDepth, {right, 0, 0});
  state->SetPivot(ui::UIWidget::Pivot::Right);
  state->SetAlignment(ui::UILabel::Alignment::Right);
  state->SetColor(row.cleared ? kClearedText : kOpenText);
  // Uses the info panel's formatter, so a time reads the same in both places.
  state->SetText(row.cleared ? NationInfoUI::FormatBestTime(row.bestTime)
                             : ui::Localization::Get("ui_find_nation_not_cleared"));
  if (row.cleared) {
    PopupLook::Sprite(back->gameObject(), "Cleared", "icon_check", 30, 30, kTextDepth,
                      {right - static_cast<float>(stateWidth) - 4, 0, 0});
  }
  return back->gameObject();
}

// A row picks its nation as a tap on the map would (the pick plays the click): the map frames
// it and opens its panel. The list goes first, so the panel is not opened under it.
void NationFinderPopup::OnRowClicked(int index) {
  // The negative test comes before the cast, which would turn -1 into a huge index.
  if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return;
  // Read before Destroy, because rows_ belongs to the component being destroyed. After that only
  // locals are used, and a nation that no longer exists just leaves the popup closed.
  Nation* nation = rows_[static_cast<std::size_t>(index)].nation.get();
  Destroy(gameObject());
  WorldMapManager* map = WorldMapManager::Instance();
  if (map == nullptr || nation == nullptr) return;
  map->SelectNation(nation);
}

void NationFinderPopup::OnCancelButtonClicked() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
  Destroy(gameObject());
}

namespace {

// The visible area in UI units of the root the popup opens under.
engine::Vector2 ScreenOf(const engine::GameObject* parent) {
  // A null parent and one outside a UI root both end in the fixed size below. Otherwise the width
  // follows from the height: 800 at an aspect of 1.6 gives 1280.
  const ui::UIRoot* root = parent != nullptr ? parent->GetComponentInParent<ui::UIRoot>() : nullptr;
  if (root == nullptr) return {1280, 800};
  const auto height = static_cast<float>(root->activeHeight());
  return {height * root->aspect(), height};
}

engine::GameObject* BuildNationFinder(engine::Scene& scene, engine::GameObject* parent) {
  // A phone held upright gets a taller list; the width is one a portrait phone holds (800
  // units less the popups' margins), so the rows' text stays legible on the narrowest.
  const engine::Vector2 screen = ScreenOf(parent);
  // Leaves 60 units above and below, within 660 to 1500. A screen 800 high gives 680, one of 700
  // would give 580 and is raised to 660, and one of 1800 is cut to 1500.
  const int height = std::clamp(static_cast<int>(screen.y) - 2 * 60, kLandscapeFrameHeight - 60, kTallestFrame);
  engine::GameObject* root = PopupLook::Root(scene, parent, NationFinderPopup::TEMPLATE_NAME, kFrameWidth + 40,
                                             static_cast<float>(height) + 60);
  // Added before the parts are made, since the close button and back key need it as their target.
  auto* popup = root->AddComponent<NationFinderPopup>();
  engine::GameObject* frame = PopupLook::Frame(root, kFrameWidth, height);
  popup->titleLabel = PopupLook::Title(frame, height, "ui_find_nation", 460);
  PopupLook::RoundButton(frame, "CloseButton", "red", "icon_close", 84,
                         {kFrameWidth / 2.0f - 30, static_cast<float>(height) / 2 - 30, 0}, popup,
                         "OnCancelButtonClicked");

  const int listWidth = kFrameWidth - 2 * kListInset;
  // A frame 680 high leaves 680 - 70 - 40 = 570 for the list. Its centre then lies at 340 - 70 -
  // 285 = -15, below the frame's middle because the top margin is the larger one.
  const int listHeight = height - kListMarginTop - kListMarginBottom;
  engine::GameObject* list = ui::NGUITools::AddChild(frame, "List");
  list->transform()->SetLocalPosition(
      {0, static_cast<float>(height) / 2 - kListMarginTop - static_cast<float>(listHeight) / 2, 0});
  auto* panel = list->AddComponent<ui::UIPanel>();
  panel->SetDepth(PopupLook::kPanelDepth + 1);
  panel->SetClipping(ui::UIPanel::Clipping::SoftClip);
  // Centred on the list object; BuildRow relies on this when it takes half the height as the top
  // edge.
  panel->SetBaseClipRegion({0, 0, static_cast<float>(listWidth), static_cast<float>(listHeight)});
  // Must sit on the same object as the panel, because BuildRows and BuildRow reach it through the
  // panel.
  auto* view = list->AddComponent<ui::UIScrollView>();
  view->movement = ui::UIScrollView::Movement::Vertical;
  view->dragEffect = ui::UIScrollView::DragEffect::MomentumAndSpring;
  view->restrictWithinPanel = true;
  popup->listPanel = panel;
  popup->rowParent = ui::NGUITools::AddChild(list, "Rows");
  // Ten units narrower than the clip region, so a row's sides stay clear of the soft edge: 640
  // becomes 630.
  popup->rowWidth = listWidth - 10;

  PopupLook::BackKeyTo(root, popup, "OnCancelButtonClicked");
  PopupLook::Finish(root);
  return root;
}

}  // namespace

void RegisterNationFinderPopupTemplate(engine::Scene& scene) {
  scene.RegisterTemplate(engine::Template{NationFinderPopup::TEMPLATE_NAME, BuildNationFinder});
}

}  // namespace quillmap
