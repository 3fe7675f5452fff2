#pragma once
// The board screen's result popups as scene templates, in the look of the UI atlas: a paper
// frame with its title ribbon, localised labels and coloured buttons with white glyphs, over a
// dimmer that keeps touches off the board. Popups open centred and shrink to fit a portrait
// screen. The scene assembly calls RegisterBoardPopupTemplates once; TileManager creates the
// popups under its popup parent by these names.
//
// PopupLook holds the building blocks, shared with the screens' popups (pause menu, share).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector3.h"

namespace engine {
class BoxCollider;
class GameObject;
class Scene;
}  // namespace engine

namespace ui {
class UIAtlas;
class UILabel;
class UIRoot;
class UISprite;
class UITexture;
class UIWidget;
}  // namespace ui

namespace quillmap {

struct BoardPopupTemplateNames {
  static constexpr const char* Success = "SuccessPopup";
  static constexpr const char* Fail = "FailPopup";
  static constexpr const char* UndoChance = "UndoChancePopup";
  static constexpr const char* DirectUndo = "DirectUndoPopup";
  static constexpr const char* HintChance = "HintChancePopup";
  static constexpr const char* NoAd = "NoAdPopup";
  static constexpr const char* Firework = "SuccessFirework";
  static constexpr const char* TapToContinue = "TapToContinueCue";
};

void RegisterBoardPopupTemplates(engine::Scene& scene);

// Keeps a popup inside the screen's safe area and clear of the bar along its top: scales the
// popup's frame down when it does not fit (portrait phones, short windows), centres it in the
// room left, stretches the dimmer over the whole screen, and grows every button's touch area
// to a fingertip (44 points) where its picture is smaller.
class PopupScreenFit : public engine::Component {
 public:
  static constexpr float kMargin = 16;
  // The board's top bar (and the map's row of buttons), which popups keep clear of so that
  // no ribbon covers the nation's name: its height in landscape and upright.
  static constexpr float kTopBarLandscape = 50;
  static constexpr float kTopBarPortrait = 150;
  static constexpr float kLeastTapPoints = 44;

  // 0 in either keeps the popup at scale 1 and in place.
  float designWidth = 0;
  float designHeight = 0;
  engine::Ref<ui::UIWidget> dimmer;
  // What is scaled: the frame (the popup's own object when unset).
  engine::Ref<engine::GameObject> content;

  void Start() override;
  void Update() override { Fit(); }
  void Fit();
  // For a popup that lays itself out again (turned upright): measures its reach and its
  // buttons anew on the next fit.
  void Remeasure();
  // The screen in UI units (the UI root's height, 800 by default, times the aspect).
  engine::Vector3 ScreenSize() const;

 private:
  struct TapArea {
    engine::Ref<engine::BoxCollider> collider;
    engine::Vector3 designSize;
  };
  struct Extent {
    float left = 0, bottom = 0, right = 0, top = 0;
  };
  // How far the content's widgets reach from its origin, in its own units (the design size at
  // least); measured once the popup is built.
  void MeasureContent();
  void GrowTapAreas(float unitsPerPixel);

  mutable const ui::UIRoot* root_ = nullptr;
  mutable std::uint64_t rootParents_ = 0;
  mutable std::uint64_t rootComponents_ = 0;
  bool measured_ = false;
  Extent extent_;
  engine::Vector3 home_;
  std::vector<TapArea> tapAreas_;
  float grownFor_ = -1;
};

class PopupLook {
 public:
  static constexpr int kPanelDepth = 4000;
  static constexpr int kButtonHeight = 96;

  // The UI atlas (the builtin one when the file is missing).
  static std::shared_ptr<ui::UIAtlas> Atlas();

  // The popup's root: on the UI layer (or its parent's), its own panel above the board's UI,
  // a screen-wide dimmer, and the fit. Built inactive so that the popup's component can be
  // filled before it wakes; Finish activates it.
  static engine::GameObject* Root(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                                  float designWidth, float designHeight);
  static void Finish(engine::GameObject* root);

  // The sliced paper frame, centred on parent, with a soft shadow.
  static engine::GameObject* Frame(engine::GameObject* parent, int width, int height);
  // The ribbon across the top of a frame with a localised title.
  static ui::UILabel* Title(engine::GameObject* frame, int frameHeight, const std::string& key, int width);
  static ui::UISprite* Sprite(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                              int width, int height, int depth, const engine::Vector3& position = {});
  // A label; with a key it follows the language.
  static ui::UITexture* Plain(engine::GameObject* parent, const std::string& name, int width, int height,
                              int depth);
  static ui::UILabel* Label(engine::GameObject* parent, const std::string& name, const std::string& key,
                            int fontSize, int width, int depth, const engine::Vector3& position = {});
  // A sliced button of one of the atlas's colours (green, yellow, red, blue, gray, paper) with
  // a glyph and a localised caption, that calls the popup's method of that name.
  static engine::GameObject* Button(engine::GameObject* parent, const std::string& name, const std::string& colour,
                                    const std::string& icon, const std::string& captionKey, int width,
                                    const engine::Vector3& position, engine::Component* target,
                                    const std::string& method);
  // A round button with only a glyph (the close cross).
  static engine::GameObject* RoundButton(engine::GameObject* parent, const std::string& name, const std::string& colour,
                                         const std::string& icon, int size, const engine::Vector3& position,
                                         engine::Component* target, const std::string& method);
  // Gives the root a back-key handler that calls the popup's method of that name.
  static void BackKeyTo(engine::GameObject* root, engine::Component* target, const std::string& method);

  static const engine::Color& InkColour();

 private:
  static std::shared_ptr<ui::UIAtlas> SpriteTableOnly();
};

}  // namespace quillmap
