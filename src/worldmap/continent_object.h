#pragma once
// A continent of the world map: its filled area and its outline, which take part in the intro.
// At rest a filled continent sits at (0, 40, 0) with its area opaque.

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace ui {
class UIWidget;
}

namespace quillmap {

class ContinentObject : public engine::Component {
 public:
  std::string continentName;
  engine::Ref<ui::UIWidget> areaWidget;
  engine::Ref<ui::UIWidget> areaEdgeWidget;

  const std::string& Continent() const { return continentName; }

  void ResetBeforeAnimation();
  void FillColorWithoutAnimation();
};

}  // namespace quillmap
