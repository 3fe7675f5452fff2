/*
 * Sets up a nation's picture, outline and pixel mask, colours it by the player's progress, and
 * answers geometric questions about its shape. Awake finds the outline parent that all nations
 * share, and Start then takes or loads the pictures, builds the mask and outline, and looks up the
 * table row before the first UpdateUI. The pixel queries combine the widget's size with the mask,
 * so they give useful answers only after Start. Area and centre are counted on demand and cached
 * together.
 */
#include "worldmap/nation.h"

#include <algorithm>
#include <cmath>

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

// Without a game manager the prefix falls back to "World", so a cover for "France" is sought at
// "Texture/World/Cover/France".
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
  // Awake does this lookup because CreateOutline, called from Start, needs the result; without the
  // widget a nation simply gets no outline.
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
  // Must be read before the reset below, which would make every cover look as if it had been
  // loaded here.
  const bool handedOver = preloadedCover != nullptr;
  // The textures live on the widgets from here on.
  preloadedCover.reset();
  preloadedEdge.reset();
  TakeShapeMask(handedOver);

  if (nationTexture) {
    if (clearImage) {
      nationTexture->SetMainTexture(clearImage);
      // Marks the cached area and centre as stale, so the next query counts the new shape.
      opaqueArea_ = -1;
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

// Needs clearImage already set. A mask made ahead wins; otherwise one is built while the picture
// still has its pixels. If neither is possible the mask stays as it was, and the picture is not
// marked unreadable.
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
  // Copies the local position as it is, so outline and shape line up only while their parents
  // share the same placement and scale.
  at->SetLocalPosition(nationTexture ? nationTexture->transform()->localPosition() : transform()->localPosition());
  at->SetLocalScale(engine::Vector3::one);
  auto* outline = object->AddComponent<ui::UITexture>();
  outline->SetColor(lineColor);
  outline->SetDepth(kOutlineDepth);
  coverTexture = outline;
  // Without a picture the widget still exists and is kept in coverTexture, in the plain line
  // colour.
  if (!edgeImage) return;
  outline->SetMainTexture(edgeImage);
  // Replaces lineColor set above. The tint's alpha of 0.1 lasts only until UpdateUI raises it to
  // 1, which it does when the nation has a shape.
  outline->SetColor(kOutlineTint);
  outline->SetDimensions(edgeImage->width(), edgeImage->height());
}

void Nation::UpdateUI() {
  ui::UITexture* shape = nationTexture.get();
  if (shape == nullptr || !shape->mainTexture()) return;
  shape->SetAlpha(1);
  const UserDataManager* progress = UserDataManager::Instance();
  // Read afresh on each call, so the tint follows current progress; with no progress manager the
  // nation counts as not cleared.
  clearNationData = progress != nullptr ? progress->GetClearNationData(nationName) : std::nullopt;
  shape->SetColor(clearNationData ? clearColor : noClearColor);
  if (ui::UITexture* outline = coverTexture.get()) outline->SetAlpha(1);
}

int Nation::ShapeWidth() const {
  const ui::UITexture* shape = nationTexture.get();
  return shape != nullptr && shape->mainTexture() ? shape->width() : 0;
}

int Nation::ShapeHeight() const {
  const ui::UITexture* shape = nationTexture.get();
  return shape != nullptr && shape->mainTexture() ? shape->height() : 0;
}

engine::Vector2 Nation::ShapePixelAt(const engine::Vector3& worldPoint) const {
  const ui::UITexture* shape = nationTexture.get();
  if (shape == nullptr) return {-1, -1};
  // The widget is centred on its object, one unit a pixel; integer halves, as the pick has
  // always counted them.
  const engine::Vector3 fromCentre = shape->transform()->InverseTransformPoint(worldPoint);
  // The halves are cut to whole numbers: at the centre of a 101 by 60 widget the result is (50,
  // 30), not (50.5, 30).
  return {fromCentre.x + static_cast<float>(shape->width() / 2), fromCentre.y + static_cast<float>(shape->height() / 2)};
}

long Nation::OpaqueArea() const {
  if (opaqueArea_ < 0) CountOpaquePixels();
  return opaqueArea_;
}

engine::Vector2 Nation::OpaqueCentre() const {
  if (opaqueArea_ < 0) CountOpaquePixels();
  return opaqueCentre_;
}

// Visits every pixel of the picture, hence the cache. Both results are stored in one pass, so
// whichever getter runs first fills in the other's answer too.
void Nation::CountOpaquePixels() const {
  long count = 0;
  double sumX = 0;
  double sumY = 0;
  const int width = ShapeWidth();
  const int height = ShapeHeight();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!IsOpaqueAt(x, y)) continue;
      ++count;
      // The half moves from a pixel's corner to its centre: opaque pixels at x 2 and 3 sum to 2.5
      // + 3.5 = 6, a mean of 3.
      sumX += x + 0.5;
      sumY += y + 0.5;
    }
  }
  opaqueArea_ = count;
  opaqueCentre_ = count > 0 ? engine::Vector2{static_cast<float>(sumX / static_cast<double>(count)), static_cast<float>(sumY / static_cast<double>(count))}
                            : engine::Vector2{static_cast<float>(width) / 2, static_cast<float>(height) / 2};
}

float Nation::NearestOpaqueDistance(const engine::Vector2& pixel, float maxDistance) const {
  const int width = ShapeWidth();
  const int height = ShapeHeight();
  if (width <= 0 || height <= 0 || maxDistance < 0) return -1;
  // Clips the search square to the picture; a point too far outside leaves an empty range, and the
  // result is -1.
  const int x0 = std::max(0, static_cast<int>(std::floor(pixel.x - maxDistance)));
  const int x1 = std::min(width - 1, static_cast<int>(std::floor(pixel.x + maxDistance)));
  const int y0 = std::max(0, static_cast<int>(std::floor(pixel.y - maxDistance)));
  const int y1 = std::min(height - 1, static_cast<int>(std::floor(pixel.y + maxDistance)));
  // Squared distances spare a root per pixel. The limit shrinks with each hit, so later rows and
  // pixels drop out before the mask is read. From (10, 10) with a limit of 3, opaque pixel (12,
  // 10) gives 2.5² + 0.5² = 6.5, within 9, so the distance is about 2.55.
  float best = maxDistance * maxDistance;
  bool found = false;
  for (int y = y0; y <= y1; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - pixel.y;
    if (dy * dy > best) continue;
    for (int x = x0; x <= x1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - pixel.x;
      const float squared = dx * dx + dy * dy;
      if (squared > best || !IsOpaqueAt(x, y)) continue;
      best = squared;
      found = true;
    }
  }
  // Zero is a valid hit, when the point lies exactly on an opaque pixel's centre, so callers must
  // test for a negative result.
  return found ? std::sqrt(best) : -1.0f;
}

void Nation::SetSelect(bool select) {
  selected = select;
  // Also rereads the clear data, so selecting or deselecting refreshes the tint as well.
  UpdateUI();
}

}  // namespace quillmap
