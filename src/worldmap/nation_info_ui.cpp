/*
 * Fills the nation panel and switches it between hidden and shown. SetNationInfoData stores the
 * data, writes the name and keeps the panel transparent while LoadRoutine waits and then fills in
 * the counts, times and pictures. AppearRoutine comes last and makes the result visible; CloseUI
 * undoes what it did. The panel's alpha, its colliders, the rank object and the map's blur are
 * switched together, so a hidden panel takes no taps.
 */
#include "worldmap/nation_info_ui.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "board/raw_map_data.h"
#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/texture2d.h"
#include "engine/transform.h"
#include "shell/e_level.h"
#include "shell/game_manager.h"
#include "services/game_scene_sound.h"
#include "shell/world_map_view.h"
#include "storage/option_manager.h"
#include "ui/localization.h"
#include "ui/ui_sprite.h"
#include "ui/ui_label.h"
#include "ui/ui_texture.h"
#include "ui/ui_widget.h"
#include "worldmap/nation.h"
#include "worldmap/user_data_manager.h"
#include "worldmap/world_map_manager.h"

namespace quillmap {
namespace {

// As long as the world map's camera move onto the nation.
constexpr double kLoadDelaySeconds = 0.5;
// AppearRoutine is started under this name so that CloseUI can stop it by the same name.
constexpr const char* kAppearRoutine = "AppearRoutine";
constexpr const char* kNoTime = "--:--:--";
constexpr float kShapeLift = 40;

void SetCollidersEnabled(std::initializer_list<engine::BoxCollider*> colliders, bool enabled) {
  for (engine::BoxCollider* collider : colliders) {
    if (collider != nullptr) collider->SetEnabled(enabled);
  }
}

// The result is above zero even without a map or camera, because FillShape divides by it.
float WorldCameraSize() {
  const WorldMapManager* map = WorldMapManager::Instance();
  const engine::Camera* camera = map != nullptr ? map->mainCamera.get() : nullptr;
  const float size = camera != nullptr ? camera->orthographicSize : 1.0f;
  return size > 0 ? size : 1.0f;
}

// Falls back to level 0 when the scene has no world map view.
int CurrentWorldLevel() {
  const IWorldMapView* map = IWorldMapView::FindInCurrentScene();
  return map != nullptr ? map->GetCurrentLevel() : 0;
}

void SetBlur(bool enable) {
  if (WorldMapManager* map = WorldMapManager::Instance()) map->PlayBlurEffect(enable);
}

}  // namespace

// Minutes are not carried into hours: 3725.25 s gives 62:05:250. Fractions are cut, not rounded,
// so 1.9996 s ends in 999 and cannot spill into the next second. Negative, infinite and NaN values
// show the no-time text.
std::string NationInfoUI::FormatBestTime(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return kNoTime;
  const double whole = std::trunc(seconds);
  const auto totalSeconds = static_cast<std::int64_t>(whole);
  const auto thousandths = static_cast<std::int64_t>(std::trunc((seconds - whole) * 1000));
  return fmt::format("{:02}:{:02}:{:02}", totalSeconds / 60, totalSeconds % 60, thousandths);
}

std::string NationInfoUI::FormatCount(std::int64_t value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  std::string grouped = value < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three. For 1234567 that
    // is before index 1 (six left) and index 4 (three left), giving 1,234,567. The test on i keeps
    // 123 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

// Static, so the line can be had without a panel. A translation without the slot is returned as it
// is, with no level name in it.
std::string NationInfoUI::StartLevelText(int level) {
  std::string text = ui::Localization::Get("ui_start_level");
  const std::string levelName = ui::Localization::Get(fmt::format("LevelSelect_{}", level));
  const std::string slot = "{0}";
  if (const std::size_t at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), levelName);
  return text;
}

void NationInfoUI::FillStartLevel() {
  if (ui::UILabel* label = labelStartLevel.get()) label->SetText(StartLevelText(CurrentWorldLevel()));
}

void NationInfoUI::Start() {
  if (ui::UILabel* name = labelName.get()) name->SetText("");
  if (ui::UIWidget* panel = mapInfoObject.get()) panel->SetAlpha(0);
  // Transparency alone does not stop a collider from taking taps, so the colliders are turned off
  // along with the alpha.
  SetCollidersEnabled({bgCollider.get(), btnStartCollider.get(), btnCloseCollider.get()}, false);
  if (engine::GameObject* rank = rankUIObject.get()) rank->SetActive(false);
}

// False during the load delay as well, since alpha stays 0 until AppearRoutine runs.
bool NationInfoUI::IsShowUI() const {
  const ui::UIWidget* panel = mapInfoObject.get();
  return panel != nullptr && panel->alpha() > 0;
}

void NationInfoUI::SetNationInfoData(const NationInfoData* data) {
  if (data == nullptr) return;
  const ui::UIWidget* panel = mapInfoObject.get();
  const bool shown = panel != nullptr && panel->alpha() == 1.0f;
  // Picking the nation already on show is ignored, so the open panel does not vanish and load
  // again. After CloseUI alpha is 0, and the same nation goes through the full load.
  if (shown && nationInfoData && nationInfoData->name == data->name) return;

  nationInfoData = *data;
  if (ui::UILabel* name = labelName.get()) {
    const GameManager* game = GameManager::Instance();
    // Asked for at each pick, so the name's font follows the current language.
    if (game != nullptr) name->SetFont(game->LocalizeFont());
    name->SetText(ui::Localization::Get(data->name));
  }
  FillStartLevel();
  FillLogicBoardSwitch();
  // Hides the previous nation's figures until the new ones have been filled in.
  if (ui::UIWidget* info = mapInfoObject.get()) info->SetAlpha(0);
  // The data and name are kept even when the object is inactive; only the routine is left out.
  if (!gameObject()->activeInHierarchy()) return;
  StartRoutine(LoadRoutine(*data));
}

// Takes the data by value because the routine goes on after its caller has returned. The copy
// lives in the coroutine's own frame.
engine::Routine NationInfoUI::LoadRoutine(NationInfoData data) {
  co_await engine::Seconds{kLoadDelaySeconds};
  FillCounts(data);
  // Written a second time, so a level switched during the delay is the one the start button names.
  FillStartLevel();
  FillBestTimes(data);
  FillLogicBestTimes(data);
  FillShape(data);
  StartRoutine(kAppearRoutine, AppearRoutine());
}

void NationInfoUI::FillCounts(const NationInfoData& data) {
  if (ui::UILabel* tiles = labelTiles.get()) tiles->SetText(FormatCount(data.tile));
  if (ui::UILabel* mines = labelMines.get()) {
    // The mine count is worked out from the board size and grade, not read from the data.
    mines->SetText(FormatCount(RawMapData::GetMineCount(data.tile, data.grade)));
  }
}

void NationInfoUI::FillBestTimes(const NationInfoData& data) {
  // Both colours are reset first, since the pictures are reused from nation to nation. Only a
  // record at the current level changes the shape's colour afterwards.
  if (ui::UITexture* shape = nationTexture.get()) shape->SetColor(noClearColor);
  if (ui::UITexture* outline = nationCoverTexture.get()) outline->SetColor(lineColor);
  const UserDataManager* progress = UserDataManager::Instance();
  std::vector<std::optional<ClearNationData>> records;
  if (progress != nullptr) records = progress->GetClearNationDataListByAllLevel(data.name);
  const int currentLevel = CurrentWorldLevel();
  for (int level = 0; level < ELEVEL_COUNT; ++level) {
    ui::UILabel* label = level < static_cast<int>(labelBestTimeList.size()) ? labelBestTimeList[level].get() : nullptr;
    // The record list may be shorter than the number of levels, and a missing entry, an empty
    // record and a record without times all mean not cleared. The label list may be short too and
    // is checked on its own.
    const bool cleared = level < static_cast<int>(records.size()) && records[level] && !records[level]->timeList.empty();
    if (!cleared) {
      if (label != nullptr) label->SetText(kNoTime);
      continue;
    }
    if (label != nullptr) {
      label->SetText(FormatBestTime(records[level]->timeList.front()));
      label->gameObject()->SetActive(true);
    }
    // A nation cleared at level 0 only keeps noClearColor while the map is at level 2, though its
    // level 0 time is shown.
    if (level == currentLevel) {
      if (ui::UITexture* shape = nationTexture.get()) shape->SetColor(clearColor);
    }
  }
}

void NationInfoUI::FillLogicBoardSwitch() {
  // The check is set from the stored option, so the panel has no copy of its own that could differ
  // from it.
  if (ui::UISprite* check = logicBoardCheck.get()) check->gameObject()->SetActive(OptionManager::Instance().LogicBoard());
}

void NationInfoUI::OnLogicBoardSwitchClicked() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
  OptionManager& options = OptionManager::Instance();
  options.SetLogicBoard(!options.LogicBoard());
  // Refreshed after the option is written, because it reads the value back.
  FillLogicBoardSwitch();
}

// A row with a logic board record shows its time on a second line, the normal one lifted
// above it.
void NationInfoUI::FillLogicBestTimes(const NationInfoData& data) {
  const UserDataManager* progress = UserDataManager::Instance();
  std::vector<std::optional<ClearNationData>> records;
  if (progress != nullptr) records = progress->GetLogicClearNationDataListByAllLevel(data.name);
  for (int level = 0; level < static_cast<int>(labelLogicBestTimeList.size()); ++level) {
    ui::UILabel* logic = labelLogicBestTimeList[level].get();
    // A level without a logic label is skipped whole, and its normal time label stays where it is.
    if (logic == nullptr) continue;
    const bool kept = level < static_cast<int>(records.size()) && records[level] && !records[level]->timeList.empty();
    logic->gameObject()->SetActive(kept);
    if (kept) {
      logic->SetText(ui::Localization::Get("ui_logic_board_best") + " " +
                     FormatBestTime(records[level]->timeList.front()));
    }
    ui::UILabel* time = level < static_cast<int>(labelBestTimeList.size()) ? labelBestTimeList[level].get() : nullptr;
    if (time != nullptr) {
      engine::Vector3 at = time->transform()->localPosition();
      // Set in both cases, so the lift left by the previous nation is undone when this one has no
      // logic record. The x and z of the label are kept.
      at.y = kept ? 9.0f : 0.0f;
      time->transform()->SetLocalPosition(at);
    }
  }
}

void NationInfoUI::FillShape(const NationInfoData& data) {
  std::shared_ptr<engine::Texture2D> cover;
  std::shared_ptr<engine::Texture2D> edge;
  // The picked nation already holds its pictures; only a panel opened some other way loads.
  const WorldMapManager* map = WorldMapManager::Instance();
  const Nation* picked = map != nullptr ? map->selectedNation.get() : nullptr;
  // The names are compared because the map's selection may not be the nation this data belongs to.
  if (picked != nullptr && picked->nationName == data.name) {
    cover = picked->clearImage;
    if (const ui::UITexture* outline = picked->coverTexture.get()) edge = outline->mainTexture();
  } else {
    engine::Resources& resources = engine()->resources();
    cover = Nation::LoadCover(resources, data.name);
    edge = Nation::LoadEdge(resources, data.name);
  }
  ui::UITexture* shape = nationTexture.get();
  ui::UITexture* outline = nationCoverTexture.get();
  if (shape != nullptr) shape->SetMainTexture(cover);
  if (outline != nullptr) outline->SetMainTexture(edge);

  const float size = WorldCameraSize();
  if (cover && shape != nullptr) {
    // A smaller camera size means a closer view and so a larger picture: a texture 300 wide at
    // size 0.5 becomes 600. The outline gets the same dimensions, so the two stay aligned.
    const int width = static_cast<int>(static_cast<float>(cover->width()) / size);
    const int height = static_cast<int>(static_cast<float>(cover->height()) / size);
    shape->SetDimensions(width, height);
    if (outline != nullptr) outline->SetDimensions(width, height);
  }
  // Over the nation where the map framed it (beside this panel, or where the map's edge
  // stopped the view).
  const Nation* shown = map != nullptr ? map->FindNation(data.name) : nullptr;
  // If the map does not know the nation, the picture goes to the fixed sideways offset at mid
  // height.
  const engine::Vector2 place = shown != nullptr ? map->NationPlaceOnScreen(*shown) : engine::Vector2{WorldMapManager::xZoomOffset, 0};
  // The lift grows with the zoom like the picture itself: at camera size 0.5 it is 80 units.
  const engine::Vector3 at{place.x, place.y + kShapeLift / size, 0};
  if (shape != nullptr) shape->transform()->SetLocalPosition(at);
  if (outline != nullptr) outline->transform()->SetLocalPosition(at);
  if (engine::BoxCollider* start = btnStartCollider.get()) {
    // Start stays in one place, under the room the map frames nations in, wherever the map's
    // edge stopped this one.
    engine::Vector3 button = start->transform()->localPosition();
    // Only x is changed, so the button keeps its own height. Without a map it lines up with the
    // picture.
    button.x = map != nullptr ? map->framingCentre.x : at.x;
    start->transform()->SetLocalPosition(button);
  }
}

// Everything is switched before the single wait, so the panel appears in one step and not piece by
// piece.
engine::Routine NationInfoUI::AppearRoutine() {
  if (ui::UIWidget* panel = mapInfoObject.get()) panel->SetAlpha(1);
  SetCollidersEnabled({bgCollider.get(), btnStartCollider.get(), btnCloseCollider.get()}, true);
  if (engine::GameObject* rank = rankUIObject.get()) rank->SetActive(true);
  SetBlur(true);
  co_await engine::NextFrame{};
}

void NationInfoUI::CloseUI() {
  // Comes first, so an appearance still running does not go on while the panel is being hidden.
  StopRoutine(kAppearRoutine);
  if (ui::UIWidget* panel = mapInfoObject.get()) panel->SetAlpha(0);
  SetCollidersEnabled({bgCollider.get(), btnStartCollider.get(), btnCloseCollider.get()}, false);
  if (engine::GameObject* rank = rankUIObject.get()) rank->SetActive(false);
  SetBlur(false);
}

}  // namespace quillmap
