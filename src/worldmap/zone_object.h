#pragma once
// A zone label of the world map.

#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "shell/zone_data.h"

namespace ui {
class UILabel;
}

namespace quillmap {

class ZoneObject : public engine::Component {
 public:
  std::string zoneName;
  engine::Ref<ui::UILabel> nameLabel;
  std::optional<ZoneData> zoneData;

  const std::string& Zone() const { return zoneName; }

  void Start() override;
};

}  // namespace quillmap
