#pragma once
// Builds one textured mesh of quads whose texture coordinates point at sprites of an atlas:
// the board's cells and outline, the minimap, the map editor's grid. A whole board is a single
// mesh with a single material, rebuilt from scratch on every redraw (the lists are reused).
//
// The quads are laid out on a grid of maxCols x maxRows cells of width x height units,
// centred on the object's origin. The mesh is drawn by the MeshRenderer of the same object
// (added when missing).

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/mesh.h"
#include "engine/vector2.h"
#include "engine/vector3.h"
#include "ui/ui_atlas.h"

namespace engine {
class MeshRenderer;
class Material;
}  // namespace engine

namespace quillmap {

class CustomMeshTile : public engine::Component {
 public:
  static constexpr int DEFAULT_RENDER_QUEUE = 3000;

  std::shared_ptr<ui::UIAtlas> atlas;
  float width = 70;
  float height = 70;
  float maxCols = 0;
  float maxRows = 0;
  std::vector<engine::Vector3> vertexList;
  std::vector<int> triangleList;
  std::vector<engine::Vector2> uvList;
  std::vector<engine::Color> meshColorList;
  // Grows every quad on each side so neighbours overlap and no seam shows.
  float vertexMagicNumber = 0;
  // Shrinks every quad's texture rectangle by this many texels so no neighbour bleeds in.
  float uvMagicNumber = 0.75f;
  // Added to the parent panel's starting render queue.
  int addNumber = 0;

  int RenderQueue() const { return renderQueue; }
  void SetRenderQueue(int queue);

  void Awake() override;

  void Clear();
  // Appends one quad at grid position (cols, rows). A sprite the atlas lacks is drawn with the
  // atlas's first cell sprite tinted magenta (and said once), so the mesh stays whole.
  void AddBackgroundMesh(float cols, float rows, const std::string& spriteName,
                         const engine::Color& meshColor);
  // The same with a sprite resolved once by SpriteId, for redraws of many quads. Ids stay valid
  // until the atlas, its texture size or uvMagicNumber change.
  // (Inline: a board redraw appends thousands of quads.)
  void AddBackgroundMesh(float cols, float rows, int spriteId, const engine::Color& meshColor) {
    const float w = width;
    const float h = height;
    const float m = vertexMagicNumber;
    const float left = w * cols - w * maxCols * 0.5f - m;
    const float right = (cols + 1) * w - w * maxCols * 0.5f + m;
    const float bottom = h * rows - h * maxRows * 0.5f - m;
    const float top = (rows + 1) * h - h * maxRows * 0.5f + m;
    const bool known = spriteId >= 0 && static_cast<std::size_t>(spriteId) < sprites_.size();
    const SpriteUV uv = known ? sprites_[static_cast<std::size_t>(spriteId)] : MissingUV();
    const engine::Color color = uv.missing ? kMissingSpriteColor : meshColor;

    vertexList.emplace_back(left, bottom, 0.0f);
    vertexList.emplace_back(right, bottom, 0.0f);
    vertexList.emplace_back(left, top, 0.0f);
    vertexList.emplace_back(right, top, 0.0f);
    uvList.emplace_back(uv.min.x, uv.min.y);
    uvList.emplace_back(uv.max.x, uv.min.y);
    uvList.emplace_back(uv.min.x, uv.max.y);
    uvList.emplace_back(uv.max.x, uv.max.y);
    for (int corner = 0; corner < 4; ++corner) meshColorList.push_back(color);
    const int n = static_cast<int>(vertexList.size());
    for (const int corner : {n - 4, n - 2, n - 3, n - 2, n - 1, n - 3}) triangleList.push_back(corner);
  }
  int SpriteId(const std::string& spriteName);
  // Hands the lists over to the object's mesh. The lists are left empty, keeping the room of
  // the mesh they replaced, so the next build allocates nothing.
  void DrawMesh();
  // Room for this many quads, so a redraw of a big board does not grow the lists piecemeal.
  void Reserve(int quadCount);

  // Quads of the mesh as last pushed.
  int quadCount() const { return mesh_ ? mesh_->vertexCount() / 4 : 0; }
  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

  static constexpr engine::Color kMissingSpriteColor{1, 0, 1, 1};

 private:
  struct SpriteUV {
    engine::Vector2 min;
    engine::Vector2 max;
    bool missing = false;
  };
  void RefreshCacheKey();
  SpriteUV FallbackUV() const;
  SpriteUV MissingUV() const {
    SpriteUV uv = FallbackUV();
    uv.missing = true;
    return uv;
  }
  SpriteUV ComputeUV(const ui::UISpriteData& sprite) const;
  void EnsureRenderer();

  int renderQueue = DEFAULT_RENDER_QUEUE;
  std::shared_ptr<engine::Mesh> mesh_;
  std::shared_ptr<engine::Material> material_;
  engine::MeshRenderer* renderer_ = nullptr;
  // Texture rectangles by id, and ids by sprite name, valid for cachedAtlas_ and its size.
  std::vector<SpriteUV> sprites_;
  std::unordered_map<std::string, int> spriteIds_;
  const ui::UIAtlas* cachedAtlas_ = nullptr;
  float cachedMagic_ = -1;
  int cachedTextureWidth_ = 0;
  int cachedTextureHeight_ = 0;
  std::unordered_set<std::string> reportedMissing_;
};

}  // namespace quillmap
