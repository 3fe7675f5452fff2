#pragma once
// A UI ready to test: a 1280x800 window whose UI camera (size 1, at the origin) shows one UI
// unit per pixel, so the pixel (640 + x, 400 + y) is the UI point (x, y). A fixture atlas of
// 64x64 texels holds "box" (32x32 at the top-left with 8-texel borders) and "dot" (16x16).

#include <memory>
#include <string>

#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/layer_mask.h"
#include "engine/texture2d.h"
#include "support/scene_harness.h"
#include "ui/ui_atlas.h"
#include "ui/ui_camera.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_sprite.h"

namespace uitest {

inline std::shared_ptr<ui::UIAtlas> FixtureAtlas() {
  auto atlas = std::make_shared<ui::UIAtlas>("Fixture", engine::Texture2D::Create(64, 64));
  atlas->AddSprite({"box", 0, 0, 32, 32, 8, 8, 8, 8});
  atlas->AddSprite({"dot", 32, 0, 16, 16, 0, 0, 0, 0});
  return atlas;
}

struct UiScene {
  engine::testing::SceneHarness harness;
  int uiLayer = engine::LayerMask::NameToLayer("UI");
  engine::GameObject* cameraObject = nullptr;
  engine::Camera* camera = nullptr;
  ui::UICamera* uiCamera = nullptr;
  engine::GameObject* root = nullptr;
  ui::UIPanel* panel = nullptr;
  std::shared_ptr<ui::UIAtlas> atlas = FixtureAtlas();

  UiScene() {
    engine::Scene& scene = harness.scene();
    cameraObject = scene.CreateGameObject("UI Camera");
    cameraObject->SetLayer(uiLayer);
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 1;
    camera->cullingMask = 1 << uiLayer;
    camera->backgroundColor = engine::Color{0, 0, 0, 1};
    uiCamera = cameraObject->AddComponent<ui::UICamera>();
    root = Child(nullptr, "UI Root");
    root->AddComponent<ui::UIRoot>();
    panel = Child(root, "Panel")->AddComponent<ui::UIPanel>();
  }

  engine::Scene& scene() { return harness.scene(); }

  engine::GameObject* Child(engine::GameObject* parent, const std::string& name,
                            engine::Vector3 position = engine::Vector3::zero) {
    engine::GameObject* object = harness.scene().CreateGameObject(name, parent);
    object->SetLayer(uiLayer);
    object->transform()->SetLocalPosition(position);
    return object;
  }

  ui::UISprite* Sprite(engine::GameObject* parent, const std::string& spriteName, int width,
                       int height, int depth = 0,
                       engine::Vector3 position = engine::Vector3::zero) {
    engine::GameObject* object =
        Child(parent != nullptr ? parent : panel->gameObject(), spriteName, position);
    auto* sprite = object->AddComponent<ui::UISprite>();
    sprite->SetAtlas(atlas);
    sprite->SetSpriteName(spriteName);
    sprite->SetDimensions(width, height);
    sprite->SetDepth(depth);
    return sprite;
  }

  // A sprite with a collider over its rectangle.
  ui::UISprite* HitSprite(engine::GameObject* parent, const std::string& name, int width,
                          int height, int depth, engine::Vector3 position) {
    ui::UISprite* sprite = Sprite(parent, "dot", width, height, depth, position);
    sprite->gameObject()->SetName(name);
    auto* collider = sprite->gameObject()->AddComponent<engine::BoxCollider>();
    collider->size = engine::Vector3{static_cast<float>(width), static_cast<float>(height), 0};
    return sprite;
  }

  // Screen pixel of a UI point.
  static engine::Vector2 Pixel(float x, float y) { return {640 + x, 400 + y}; }
};

}  // namespace uitest
