/*
 * Collects coloured, textured quads in parallel lists and hands them to a mesh that a renderer on
 * the same object draws. A build starts from Clear, adds quads by sprite id or name, and ends in
 * DrawMesh, which swaps the lists with the mesh's storage. Sprite ids index a cache that is
 * emptied when the atlas, its texture size or the texel inset changes. Records of what each quad
 * was last written with travel with the storage through the swaps, so a redraw can skip parts that
 * stay the same.
 */
#include "board/custom_mesh_tile.h"

#include <cstring>
#include <utility>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "ui/ui_panel.h"

namespace quillmap {

namespace {

// The sprite a missing one borrows its picture from: a plain closed cell.
constexpr const char* kFallbackSprite = "block_lock";

}  // namespace

void CustomMeshTile::Awake() { EnsureRenderer(); }

// Creates each part once and leaves existing ones alone, so DrawMesh can call it again before or
// after Awake. The renderer has to wait until there is a game object to hold it.
void CustomMeshTile::EnsureRenderer() {
  if (!mesh_) {
    mesh_ = engine::Mesh::Create();
    mesh_->name = gameObject() != nullptr ? gameObject()->name() : "CustomMeshTile";
    mesh_->MarkDynamic();
  }
  if (!material_) {
    material_ = engine::Material::Create();
    material_->renderQueue = renderQueue;
  }
  if (renderer_ == nullptr && gameObject() != nullptr) {
    renderer_ = gameObject()->GetOrAddComponent<engine::MeshRenderer>();
    renderer_->mesh = mesh_;
    renderer_->material = material_;
  }
}

// The queue is stored even without a material; EnsureRenderer applies it when it creates one.
void CustomMeshTile::SetRenderQueue(int queue) {
  renderQueue = queue;
  if (material_) material_->renderQueue = queue;
}

void CustomMeshTile::Clear() {
  vertexList.clear();
  triangleList.clear();
  uvList.clear();
  meshColorList.clear();
  // The records must go with the quads they describe. The key may stay, since it vouches for
  // nothing without records.
  drawn_.clear();
}

bool CustomMeshTile::DrawnKey::operator==(const DrawnKey& other) const {
  return std::memcmp(&layout, &other.layout, sizeof layout) == 0 && spriteEpoch == other.spriteEpoch;
}

// Placement and look are forgotten separately: a new cell width makes the writer redo corners
// only, while a new sprite epoch makes it redo texture corners and colours only.
void CustomMeshTile::TrustDrawnUnder(const DrawnKey& key) {
  if (drawnKey_ == key) return;
  const bool samePlaces = std::memcmp(&drawnKey_.layout, &key.layout, sizeof key.layout) == 0;
  const bool sameSprites = drawnKey_.spriteEpoch == key.spriteEpoch;
  for (DrawnQuad& quad : drawn_) {
    quad.placed = quad.placed && samePlaces;
    quad.looked = quad.looked && sameSprites;
  }
  drawnKey_ = key;
}

CustomMeshTile::SpriteUV CustomMeshTile::ComputeUV(const ui::UISpriteData& sprite) const {
  const auto textureWidth = static_cast<float>(atlas->textureWidth());
  const auto textureHeight = static_cast<float>(atlas->textureHeight());
  if (textureWidth <= 0 || textureHeight <= 0) return {};
  // The atlas counts from the texture's top-left corner; texture coordinates from its
  // bottom-left.
  const auto rx = static_cast<float>(sprite.x);
  // With a texture 1024 high, a sprite at y 100 and 70 high starts at 1024 - 70 - 100 = 854 from
  // the bottom. An inset of 0.75 then gives 854.75 to 923.25 before the division.
  const float ry = textureHeight - static_cast<float>(sprite.height) - static_cast<float>(sprite.y);
  const auto rw = static_cast<float>(sprite.width);
  const auto rh = static_cast<float>(sprite.height);
  const float u = uvMagicNumber;
  return SpriteUV{{(rx + u) / textureWidth, (ry + u) / textureHeight},
                  {(rx + rw - u) / textureWidth, (ry + rh - u) / textureHeight}};
}

const CustomMeshTile::SpriteUV& CustomMeshTile::UnknownSpriteUV() {
  // Kept in a member because callers get a reference; worked out anew on each call, so it follows
  // the current atlas.
  unknownSprite_ = MissingUV();
  return unknownSprite_;
}

CustomMeshTile::SpriteUV CustomMeshTile::FallbackUV() const {
  if (atlas) {
    if (const ui::UISpriteData* stand_in = atlas->GetSprite(kFallbackSprite)) return ComputeUV(*stand_in);
  }
  return SpriteUV{{0, 0}, {1, 1}};
}

void CustomMeshTile::RefreshCacheKey() {
  const ui::UIAtlas* current = atlas.get();
  const int textureWidth = atlas ? atlas->textureWidth() : 0;
  const int textureHeight = atlas ? atlas->textureHeight() : 0;
  if (cachedAtlas_ == current && cachedMagic_ == uvMagicNumber && cachedTextureWidth_ == textureWidth &&
      cachedTextureHeight_ == textureHeight) {
    return;
  }
  sprites_.clear();
  spriteIds_.clear();
  // Ids restart from 0 after this, so an equal id may now mean another sprite. The new epoch keeps
  // old records from matching it.
  ++spriteEpoch_;
  cachedAtlas_ = current;
  cachedMagic_ = uvMagicNumber;
  cachedTextureWidth_ = textureWidth;
  cachedTextureHeight_ = textureHeight;
}

int CustomMeshTile::SpriteId(const std::string& spriteName) {
  RefreshCacheKey();
  auto known = spriteIds_.find(spriteName);
  if (known != spriteIds_.end()) return known->second;
  SpriteUV entry;
  const ui::UISpriteData* sprite = atlas ? atlas->GetSprite(spriteName) : nullptr;
  if (sprite != nullptr) {
    entry = ComputeUV(*sprite);
  } else {
    // Every quad keeps its colours and texture coordinates, or the mesh's lists would no
    // longer line up with its vertices.
    if (reportedMissing_.insert(spriteName).second) {
      engine::Log::Error("CustomMeshTile: the atlas {} has no sprite '{}'",
                         atlas ? atlas->name() : std::string("(none)"), spriteName);
    }
    entry = FallbackUV();
    entry.missing = true;
  }
  const int id = static_cast<int>(sprites_.size());
  sprites_.push_back(entry);
  // Missing names are cached too, so asking again returns the same id without another atlas
  // lookup.
  spriteIds_.emplace(spriteName, id);
  return id;
}

void CustomMeshTile::AddBackgroundMesh(float cols, float rows, const std::string& spriteName,
                                       const engine::Color& meshColor) {
  AddBackgroundMesh(cols, rows, SpriteId(spriteName), meshColor);
}

void CustomMeshTile::AddBackgroundMesh(float cols, float rows, int spriteId,
                                       const engine::Color& meshColor) {
  const auto quads = static_cast<int>(vertexList.size() / 4);
  ResizeQuads(quads + 1);
  // Comes before the key is taken, because it may raise the epoch that CurrentKey reads.
  RefreshCacheKey();
  TrustDrawnUnder(CurrentKey());
  QuadWriter quad(*this, static_cast<std::size_t>(quads), 1);
  quad.Add(cols, rows, spriteId, meshColor);
}

// Keeps the five lists in step: 3 quads mean 12 vertices and 18 indices. Quads that survive keep
// their contents and records, while new ones get a blank record and so are written in full. A
// negative count acts as 0.
void CustomMeshTile::ResizeQuads(int quadCount) {
  const auto quads = static_cast<std::size_t>(quadCount > 0 ? quadCount : 0);
  vertexList.resize(quads * 4);
  uvList.resize(quads * 4);
  meshColorList.resize(quads * 4);
  triangleList.resize(quads * 6);
  drawn_.resize(quads);
}

CustomMeshTile::QuadWriter CustomMeshTile::BeginQuads(int quadCount) {
  const bool empty =
      vertexList.empty() && triangleList.empty() && uvList.empty() && meshColorList.empty();
  if (empty && mesh_) {
    // The mesh is about to be replaced by what we build; its storage already has the room.
    vertexList.swap(mesh_->vertices);
    triangleList.swap(mesh_->triangles);
    uvList.swap(mesh_->uv);
    meshColorList.swap(mesh_->colors);
    drawn_.swap(meshDrawn_);
    // The key moves with its records, so TrustDrawnUnder below compares the settings they were
    // really written under.
    std::swap(drawnKey_, meshDrawnKey_);
    mesh_->Clear();
    meshDrawn_.clear();
  }
  RefreshCacheKey();
  TrustDrawnUnder(CurrentKey());
  // After the swap the vertex list holds the previous redraw, so its size can't tell where to
  // begin; an empty start writes from quad 0 over the old ones.
  const auto first = empty ? 0 : static_cast<int>(vertexList.size() / 4);
  const int room = quadCount > 0 ? quadCount : 0;
  // Must precede the writer, which takes raw pointers into the lists that a later reallocation
  // would leave dangling.
  ResizeQuads(first + room);
  return QuadWriter(*this, static_cast<std::size_t>(first), static_cast<std::size_t>(room));
}

void CustomMeshTile::DrawMesh() {
  EnsureRenderer();
  // Swapped rather than copied: a big board's mesh is a megabyte. The engine's meshes are flat
  // and carry no normals (they would all be (0, 0, -1)).
  mesh_->vertices.swap(vertexList);
  mesh_->triangles.swap(triangleList);
  mesh_->uv.swap(uvList);
  mesh_->colors.swap(meshColorList);
  meshDrawn_.swap(drawn_);
  std::swap(meshDrawnKey_, drawnKey_);
  Clear();
  material_->mainTexture = atlas ? atlas->texture() : nullptr;

  engine::GameObject* parent = gameObject() != nullptr ? gameObject()->parent() : nullptr;
  if (parent == nullptr) return;
  if (const auto* panel = parent->GetComponent<ui::UIPanel>()) {
    // Replaces any queue set earlier: a panel starting at 3000 with addNumber 2 gives 3003. Only
    // the direct parent is asked, and without a panel there the queue stays as it was.
    SetRenderQueue(addNumber + panel->startingRenderQueue + 1);
  }
}

}  // namespace quillmap
