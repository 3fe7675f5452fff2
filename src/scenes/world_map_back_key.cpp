#include "scenes/world_map_back_key.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "screens/back_key.h"
#include "shell/game_manager.h"
#include "worldmap/world_map_manager.h"

namespace scenes {

void WorldMapBackKey::Update() {
  if (engine()->input().GetKeyDown(engine::Key::Escape)) OnBackKey();
}

bool WorldMapBackKey::PopupOpen() const {
  if (quillmap::BackKey::Top() != nullptr) return true;
  if (!popupParent) return false;
  for (const engine::GameObject* child : popupParent->children()) {
    if (child->activeSelf() && !child->isPendingDestroy()) return true;
  }
  return false;
}

bool WorldMapBackKey::OnBackKey() {
  const quillmap::GameManager* game = quillmap::GameManager::Instance();
  quillmap::WorldMapManager* map = quillmap::WorldMapManager::Instance();
  if (game == nullptr || map == nullptr || game->isGameMode || PopupOpen()) return false;
  // The intro and the clear animation take no input, the back key included; nor does the
  // share picture while it is framed or shown (its popup has the key).
  if (map->bPlayAni || map->worldmapMode != quillmap::EWorldMapMode::NationSelectMode) return false;
  map->OnBackKeyButtonClicked();
  return true;
}

}  // namespace scenes
