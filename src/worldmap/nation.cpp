#include "worldmap/nation.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/texture2d.h"
#include "engine/transform.h"
#include "shell/game_manager.h"
#include "ui/ui_texture.h"
#include "ui/ui_widget.h"
#include "worldmap/user_data_manager.h"

namespace quillmap {
namespace {

constexpr int kOutlineDepth = 10;
// The outline is drawn in the line colour times this grey, so it comes out a dark grey.
const engine::Color kOutlineTint{0.1f, 0.1f, 0.1f, 0.1f};

std::string NationTexturePath(const std::string& kind, const std::string& nationName) {
  const GameManager* game = GameManager::Instance();
  const std::string prefix = game != nullptr ? game->resourcePathPrefix : std::string("World");
  return "Texture/" + prefix + "/" + kind + "/" + nationName;
}

}  // namespace

std::shared_ptr<engine::Texture2D> Nation::LoadCover(engine::Resources& resources, const std::string& nationName) {
  return resources.LoadTexture(NationTexturePath("Cover", nationName));
}

std::shared_ptr<engine::Texture2D> Nation::LoadEdge(engine::Resources& resources, const std::string& nationName) {
  return resources.LoadTexture(NationTexturePath("Edge", nationName));
}

void Nation::Awake() {
  // Kept across nations, but not across scenes: a reloaded map has a widget of its own.
  if (worldEdgeWiget && worldEdgeWiget->scene() == scene() && !worldEdgeWiget->gameObject()->isPendingDestroy()) return;
  engine::GameObject* edge = scene()->Find("WorldEdge");
  if (edge == nullptr) {
    engine::Log::Warning("Nation: no \"WorldEdge\" object; outlines have nowhere to go");
    return;
  }
  worldEdgeWiget = edge->GetComponent<ui::UIWidget>();
}

void Nation::Start() {
  nationTexture = GetComponent<ui::UITexture>();
  nationName = gameObject()->name();
  engine::Resources& resources = engine()->resources();
  clearImage = preloadedCover ? preloadedCover : LoadCover(resources, nationName);
  std::shared_ptr<engine::Texture2D> edgeImage = preloadedEdge ? preloadedEdge : LoadEdge(resources, nationName);
  const bool handedOver = preloadedCover != nullptr;
  // The textures live on the widgets from here on.
  preloadedCover.reset();
  preloadedEdge.reset();
  TakeShapeMask(handedOver);

  if (nationTexture) {
    if (clearImage) {
      nationTexture->SetMainTexture(clearImage);
    } else {
      engine::Log::Warning("Nation: {} has no shape; it cannot be picked by its pixels", nationName);
    }
  } else {
    engine::Log::Warning("Nation: {} has no texture widget", nationName);
  }
  CreateOutline(edgeImage);

  const GameManager* game = GameManager::Instance();
  const NationInfoData* row = game != nullptr ? game->GetNationInfoData(nationName) : nullptr;
  if (row != nullptr) {
    nationInfoData = *row;
  } else {
    engine::Log::Warning("Nation: {} is not in the nation table", nationName);
  }
  UpdateUI();
}

void Nation::TakeShapeMask(bool handedOver) {
  if (!preloadedMask.empty()) {
    shapeMask = std::move(preloadedMask);
    preloadedMask = ShapeMask();
  } else if (clearImage && !clearImage->pixelsDropped()) {
    shapeMask = ShapeMask::FromImage(clearImage->image());
  }
  // A shape handed over by the map is ours alone: with its mask made, only the renderer needs
  // its pixels. One loaded through the resources may be shared, and keeps them.
  if (handedOver && clearImage && !shapeMask.empty()) clearImage->MarkNoLongerReadable();
}

void Nation::CreateOutline(const std::shared_ptr<engine::Texture2D>& edgeImage) {
  ui::UIWidget* edge = worldEdgeWiget.get();
  if (edge == nullptr) return;
  engine::GameObject* object = scene()->CreateGameObject(nationName, edge->gameObject());
  object->SetLayer(edge->gameObject()->layer());
  engine::Transform* at = object->transform();
  at->SetLocalPosition(nationTexture ? nationTexture->transform()->localPosition() : transform()->localPosition());
  at->SetLocalScale(engine::Vector3::one);
  auto* outline = object->AddComponent<ui::UITexture>();
  outline->SetColor(lineColor);
  outline->SetDepth(kOutlineDepth);
  coverTexture = outline;
  if (!edgeImage) return;
  outline->SetMainTexture(edgeImage);
  outline->SetColor(kOutlineTint);
  outline->SetDimensions(edgeImage->width(), edgeImage->height());
}

void Nation::UpdateUI() {
  ui::UITexture* shape = nationTexture.get();
  if (shape == nullptr || !shape->mainTexture()) return;
  shape->SetAlpha(1);
  const UserDataManager* progress = UserDataManager::Instance();
  clearNationData = progress != nullptr ? progress->GetClearNationData(nationName) : std::nullopt;
  shape->SetColor(clearNationData ? clearColor : noClearColor);
  if (ui::UITexture* outline = coverTexture.get()) outline->SetAlpha(1);
}

void Nation::SetSelect(bool select) {
  selected = select;
  UpdateUI();
}

}  // namespace quillmap
