/*
 * Builds a demonstration screen from code: a camera, a UI root and one panel holding labels in
 * several scripts, a clipped scrolling list, a button that counts its taps, a pulsing dot and a
 * looping bar. ShowcaseBuilder does its work once, when the registered scene is built, and is then
 * gone. What moves afterwards is driven by the two small components and the button's callback,
 * none of which refer back to the builder.
 */
#include "scenes/showcase_scene.h"

#include <cmath>
#include <string>

#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/layer_mask.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "ui/event_delegate.h"
#include "ui/ui_atlas.h"
#include "ui/ui_button.h"
#include "ui/ui_camera.h"
#include "ui/ui_font.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_progress_bar.h"
#include "ui/ui_root.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_sprite.h"

namespace scenes {
namespace {

// Colours of the screen (the end-to-end check samples the first two).
const engine::Color kBackdrop = engine::Color::FromHex("1E3A5F");
const engine::Color kPaper = engine::Color::FromHex("F4E9D0");
const engine::Color kInk = engine::Color::FromHex("3B2A1E");
// Also colours the bar's fill. The tap counter's text repeats this value as a colour tag, so
// change both together.
const engine::Color kButton = engine::Color::FromHex("3C6E9E");
const engine::Color kRowLight = engine::Color::FromHex("FFF8E8");
const engine::Color kRowDark = engine::Color::FromHex("EFE2C2");
const engine::Color kFrame = engine::Color::FromHex("E0CDA0");
const engine::Color kAccent = engine::Color::FromHex("F0BF2A");

// Rows are 52 units apart in a window 240 high, so twelve of them run well past its lower edge and
// give the list something to scroll.
constexpr int kRowCount = 12;

// Grows and shrinks its object gently, forever.
class ShowcasePulse : public engine::Component {
 public:
  void Start() override { StartRoutine("Pulse", Pulse()); }

 private:
  // The scale swings between 0.85 and 1.15, one full swing taking 2π / 4, about 1.57 seconds.
  // Waiting for the next frame inside the loop is what hands control back; without it the loop
  // would never end.
  engine::Routine Pulse() {
    float elapsed = 0;
    while (true) {
      elapsed += engine()->time().deltaTime();
      float scale = 1.0f + 0.15f * std::sin(elapsed * 4.0f);
      transform()->SetLocalScale({scale, scale, 1});
      co_await engine::NextFrame{};
    }
  }
};

// Fills and empties a progress bar every two seconds.
class ShowcaseProgress : public engine::Component {
 public:
  // Set by the builder right after the component is added; until then Update only counts time.
  ui::UIProgressBar* bar = nullptr;
  void Update() override {
    elapsed_ += engine()->time().deltaTime();
    // The remainder climbs from 0 towards 2 and is halved: at 3.5 seconds it is 1.5, so the bar
    // shows 0.75. At each full two seconds the value drops straight back to 0.
    if (bar != nullptr) bar->SetValue(std::fmod(elapsed_, 2.0f) / 2.0f);
  }

 private:
  float elapsed_ = 0;
};

class ShowcaseBuilder {
 public:
  explicit ShowcaseBuilder(engine::Scene& scene)
      : scene_(scene), layer_(engine::LayerMask::NameToLayer("UI")) {}

  void Build() {
    // The camera and the root are made without a parent; everything else hangs below the root.
    BuildCamera();
    engine::GameObject* root = Object(nullptr, "UI Root");
    root->AddComponent<ui::UIRoot>();
    engine::GameObject* panelObject = Object(root, "Showcase Panel");
    panelObject->AddComponent<ui::UIPanel>();

    ui::UISprite* paper = Sprite(panelObject, "Paper", "panel", 960, 620, 0, {0, 0, 0});
    paper->SetType(ui::UISprite::Type::Sliced);
    paper->SetColor(kPaper);

    Label(panelObject, "Title", "Quillmap", 64, true, {0, 240, 0});
    Label(panelObject, "English", "Minesweeper on the nations of the world", 26, false,
          {0, 175, 0});
    Label(panelObject, "Japanese", "世界の国で遊ぶマインスイーパー", 26, false, {0, 135, 0});
    Label(panelObject, "Korean", "세계 나라 지도 지뢰찾기", 26, false, {0, 95, 0});

    BuildList(panelObject);
    BuildButton(panelObject);
    BuildPulseAndBar(panelObject);
  }

 private:
  // Puts each object on the builder's layer, the only one the camera draws. An object made some
  // other way must be given that layer too, or it won't be seen.
  engine::GameObject* Object(engine::GameObject* parent, const std::string& name,
                             engine::Vector3 at = {}) {
    engine::GameObject* object = scene_.CreateGameObject(name, parent);
    object->SetLayer(layer_);
    object->transform()->SetLocalPosition(at);
    return object;
  }

  ui::UISprite* Sprite(engine::GameObject* parent, const std::string& name,
                       const std::string& spriteName, int width, int height, int depth,
                       engine::Vector3 at) {
    auto* sprite = Object(parent, name, at)->AddComponent<ui::UISprite>();
    sprite->SetAtlas(atlas_);
    sprite->SetSpriteName(spriteName);
    sprite->SetDimensions(width, height);
    sprite->SetDepth(depth);
    return sprite;
  }

  // The default depth of 5 puts text over the paper at 0 and the button's face at 2. ResizeFreely
  // lets the label take its size from the text, so no dimensions are set.
  ui::UILabel* Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                     int size, bool bold, engine::Vector3 at, int depth = 5) {
    auto* label = Object(parent, name, at)->AddComponent<ui::UILabel>();
    label->SetFont(bold ? ui::UIFont::BoldPath() : ui::UIFont::DefaultPath());
    label->SetFontSize(size);
    label->SetOverflowMethod(ui::UILabel::Overflow::ResizeFreely);
    label->SetColor(kInk);
    label->SetDepth(depth);
    label->SetText(text);
    return label;
  }

  void BuildCamera() {
    engine::GameObject* cameraObject = Object(nullptr, "UI Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 1;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = kBackdrop;
    // The mask has one bit for each layer, so layer 5, for example, would give 32.
    camera->cullingMask = 1 << layer_;
    camera->isMain = true;
    cameraObject->AddComponent<ui::UICamera>();
  }

  // A clipped, vertically scrolling list on the left of the paper.
  void BuildList(engine::GameObject* parent) {
    engine::GameObject* frame = Object(parent, "List Frame", {-250, -140, 0});
    ui::UISprite* border = Sprite(frame, "List Border", "panel", 340, 260, 1, {});
    border->SetType(ui::UISprite::Type::Sliced);
    border->SetColor(kFrame);

    // The list has a panel of its own so that clipping touches the rows but not the border, which
    // belongs to the frame outside it. The 320 by 240 window leaves 10 units of the 340 by 260
    // border on every side.
    engine::GameObject* listObject = Object(frame, "List");
    auto* panel = listObject->AddComponent<ui::UIPanel>();
    panel->SetDepth(1);
    panel->SetClipping(ui::UIPanel::Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, 320, 240});
    auto* view = listObject->AddComponent<ui::UIScrollView>();
    view->movement = ui::UIScrollView::Movement::Vertical;
    for (int i = 0; i < kRowCount; ++i) {
      // Row 1 is centred at 96 and reaches up to 118, just inside the window's top at 120. Row 5
      // is at -112 and is cut by the lower edge; row 12 is at -476.
      engine::Vector3 at{0, 96.0f - 52.0f * static_cast<float>(i), 0};
      ui::UISprite* row =
          Sprite(listObject, "Row " + std::to_string(i + 1), "panel", 300, 44, 2, at);
      row->SetType(ui::UISprite::Type::Sliced);
      row->SetColor(i % 2 == 0 ? kRowLight : kRowDark);
      auto* collider = row->gameObject()->AddComponent<engine::BoxCollider>();
      // The same size as the row's sprite, which leaves an 8-unit strip without a collider between
      // neighbouring rows.
      collider->size = {300, 44, 0};
      Label(row->gameObject(), "Text", "Row " + std::to_string(i + 1) + " · 行 · 줄", 22, false, {},
            3);
    }
  }

  void BuildButton(engine::GameObject* parent) {
    ui::UISprite* face = Sprite(parent, "Tap Button", "panel", 240, 70, 2, {260, -70, 0});
    face->SetType(ui::UISprite::Type::Sliced);
    face->SetColor(kButton);
    // NGUI finds what lies under the pointer by its collider, so the face needs one of its own
    // size to be clicked.
    auto* collider = face->gameObject()->AddComponent<engine::BoxCollider>();
    collider->size = {240, 70, 0};
    auto* button = face->gameObject()->AddComponent<ui::UIButton>();
    button->hover = engine::Color::FromHex("5A8CBE");
    button->pressed = engine::Color::FromHex("2A5078");
    ui::UILabel* caption = Label(face->gameObject(), "Caption", "Tap me", 28, true, {});
    caption->SetColor(engine::Color::white);

    ui::UILabel* count = Label(parent, "Tap Count", "Taps: 0", 26, false, {260, -140, 0});
    engine::Ref<ui::UILabel> countRef = count;
    // The count lives on the heap and is shared, so it outlasts this method and any copies of the
    // callback add to the same number.
    auto taps = std::make_shared<int>(0);
    button->onClick.push_back(ui::EventDelegate([countRef, taps] {
      ++*taps;
      // The label is a separate object that may be destroyed before the button, so the reference
      // is checked on every tap; the count goes up either way. The first tap writes "Taps: 1",
      // with the tags colouring only the number.
      if (ui::UILabel* label = countRef.get())
        label->SetText("Taps: [3C6E9E]" + std::to_string(*taps) + "[-]");
    }));
  }

  void BuildPulseAndBar(engine::GameObject* parent) {
    ui::UISprite* dot = Sprite(parent, "Pulse", "circle", 56, 56, 2, {260, 20, 0});
    dot->SetColor(kAccent);
    dot->gameObject()->AddComponent<ShowcasePulse>();

    ui::UISprite* track = Sprite(parent, "Bar Track", "white", 240, 14, 2, {140, -200, 0});
    track->SetPivot(ui::UIWidget::Pivot::Left);
    track->SetColor(kFrame);
    // Same place, size and pivot as the track but one depth higher, so the fill covers it exactly
    // and the track shows where the bar is still empty.
    ui::UISprite* fill = Sprite(parent, "Bar Fill", "white", 240, 14, 3, {140, -200, 0});
    fill->SetPivot(ui::UIWidget::Pivot::Left);
    fill->SetType(ui::UISprite::Type::Filled);
    fill->SetColor(kButton);
    auto* bar = fill->gameObject()->AddComponent<ui::UIProgressBar>();
    bar->foregroundWidget = fill;
    // Sits on the same object as the progress bar it drives, so the plain pointer and the bar go
    // away together.
    fill->gameObject()->AddComponent<ShowcaseProgress>()->bar = bar;
  }

  engine::Scene& scene_;
  int layer_;
  std::shared_ptr<ui::UIAtlas> atlas_ = ui::UIAtlas::CreateBuiltin();
};

}  // namespace

void RegisterShowcaseScene(engine::Engine& engine) {
  engine.RegisterScene(kShowcaseSceneName,
                       [](engine::Scene& scene) { ShowcaseBuilder(scene).Build(); });
}

}  // namespace scenes
