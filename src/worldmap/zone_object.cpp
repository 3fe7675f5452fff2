/*
 * On start, copies the row for its zone name out of the game manager's table, or warns and leaves
 * the data empty; the label shows the name either way.
 */
#include "worldmap/zone_object.h"

#include "engine/log.h"
#include "shell/game_manager.h"
#include "ui/ui_label.h"

namespace quillmap {

void ZoneObject::Start() {
  const GameManager* game = GameManager::Instance();
  const ZoneData* row = game != nullptr ? game->GetZoneData(zoneName) : nullptr;
  if (row != nullptr) {
    zoneData = *row;
  } else {
    zoneData.reset();
    engine::Log::Warning("ZoneObject: {} is not in the zone table", zoneName);
  }
  if (ui::UILabel* label = nameLabel.get()) label->SetText(zoneName);
}

}  // namespace quillmap
