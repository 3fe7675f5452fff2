#pragma once
// "Find a Nation": every nation of the map in one list, by its name in the player's language
// and in that language's own order, each with its state at the current level (its best time
// once cleared). Tapping a row closes the list and picks the nation as a tap on the map would:
// the map frames it and opens its panel. The list scrolls by drag; it fits the screen in
// portrait and landscape (its height follows the screen's).

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace ui {
class UILabel;
class UIPanel;
class UIScrollView;
}  // namespace ui

namespace quillmap {

class Nation;

class NationFinderPopup : public engine::Component {
 public:
  static constexpr const char* TEMPLATE_NAME = "NationFinderPopup";
  static constexpr int ROW_HEIGHT = 68;

  // Scene.
  engine::Ref<ui::UIPanel> listPanel;  // clips the list; carries its scroll view
  engine::Ref<engine::GameObject> rowParent;
  engine::Ref<ui::UILabel> titleLabel;
  int rowWidth = 500;

  struct Row {
    std::string nationKey;
    std::string name;  // in the current language
    bool cleared = false;
    double bestTime = 0;
    engine::Ref<Nation> nation;
    engine::Ref<engine::GameObject> object;
  };
  const std::vector<Row>& rows() const { return rows_; }

  // The nations of the map as the list shows them, in order (no rows are built).
  static std::vector<Row> ListNations();

  void OnRowClicked(int index);
  void OnCancelButtonClicked();

  void Awake() override;
  void Start() override;

 private:
  void FillTitle();
  void BuildRows();
  engine::GameObject* BuildRow(const Row& row, int index);

  std::vector<Row> rows_;
};

// The popup's template, opened under the world map's popup parent.
void RegisterNationFinderPopupTemplate(engine::Scene& scene);

}  // namespace quillmap
