/*
 * Passes the share popup's two events, picture taken and popup closed, on to the world map;
 * without a map in the scene each is dropped with a warning that names the call.
 */
#include "screens/share_popup.h"

#include "engine/log.h"
#include "worldmap/world_map_manager.h"

namespace quillmap {

namespace {

WorldMapManager* WorldMap(const char* call) {
  WorldMapManager* map = WorldMapManager::Instance();
  if (map == nullptr) engine::Log::Warning("SharePopup: no world map in the scene for {}", call);
  return map;
}

}  // namespace

void SharePopup::OnPictureTaken() {
  if (WorldMapManager* map = WorldMap("OnMakeScreenShotCompleteButtonClicked")) {
    map->OnMakeScreenShotCompleteButtonClicked();
  }
}

void SharePopup::OnClosed() {
  if (WorldMapManager* map = WorldMap("OnShareCompleteButtonClicked")) map->OnShareCompleteButtonClicked();
}

}  // namespace quillmap
