#pragma once
// Builds one textured mesh of quads whose texture coordinates point at sprites of an atlas:
// the board's cells and outline, the minimap, the map editor's grid. A whole board is a single
// mesh with a single material, redrawn whole on every change (in the same storage, writing
// only what differs from the last redraw; see BeginQuads).
//
// The quads are laid out on a grid of maxCols x maxRows cells of width x height units,
// centred on the object's origin. The mesh is drawn by the MeshRenderer of the same object
// (added when missing).

#include <array>
#include <cassert>
#include <cstring>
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
  // The same with a sprite resolved once by SpriteId. Ids stay valid until the atlas, its
  // texture size or uvMagicNumber change.
  void AddBackgroundMesh(float cols, float rows, int spriteId, const engine::Color& meshColor);
  int SpriteId(const std::string& spriteName);

  // What a run of quads of one sprite share: the sprite's texture corners and the colour
  // AddBackgroundMesh gives them (the missing-sprite tint included). A redraw resolves one per
  // kind of cell and copies it into every quad of that kind.
  class QuadLook {
   public:
    QuadLook() = default;

   private:
    friend class CustomMeshTile;
    std::array<engine::Vector2, 4> corners{};
    engine::Color color;
    int spriteId = -1;
  };
  QuadLook LookOf(int spriteId, const engine::Color& meshColor) {
    QuadLook look;
    const SpriteUV& uv = SpriteUVOf(spriteId);
    look.corners = uv.corners;
    look.color = uv.missing ? kMissingSpriteColor : meshColor;
    look.spriteId = spriteId;
    return look;
  }

  class QuadWriter;
  // Room for up to quadCount quads after those in the lists, for a redraw of thousands: the
  // writer fills them one after the other as AddBackgroundMesh would, and its Finish drops the
  // room left over. Begun on empty lists (a redraw after Clear) it builds in the storage of the
  // mesh last pushed, which holds the same number of quads on every redraw of a board, so
  // nothing is allocated or cleared first; the mesh shows nothing until the next DrawMesh.
  // Nothing else may change the lists until Finish.
  //
  // That storage already holds the last redraw, and a redraw of a board puts its quads where
  // they were, with the sprites of most cells unchanged. So the mesh remembers what each quad
  // of its storage was drawn with (place, sprite, colour, under which grid settings and sprite
  // ids), and the writer writes only the parts of a quad that differ. The lists and the mesh's
  // storage are therefore written through AddBackgroundMesh and BeginQuads only (reading them
  // is fine).
  QuadWriter BeginQuads(int quadCount);
  // Hands the lists over to the object's mesh. The lists are left empty, keeping the room of
  // the mesh they replaced, so the next build allocates nothing.
  void DrawMesh();

  // Quads of the mesh as last pushed.
  int quadCount() const { return mesh_ ? mesh_->vertexCount() / 4 : 0; }
  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

  static constexpr engine::Color kMissingSpriteColor{1, 0, 1, 1};

 private:
  // A sprite's texture rectangle as the four corners of a quad, in the order of its vertices,
  // ready to be copied as they stand.
  struct SpriteUV {
    std::array<engine::Vector2, 4> corners{};
    bool missing = false;
    SpriteUV() = default;
    SpriteUV(engine::Vector2 min, engine::Vector2 max)
        : corners{engine::Vector2{min.x, min.y}, engine::Vector2{max.x, min.y},
                  engine::Vector2{min.x, max.y}, engine::Vector2{max.x, max.y}} {}
  };
  void RefreshCacheKey();
  SpriteUV FallbackUV() const;
  SpriteUV MissingUV() const {
    SpriteUV uv = FallbackUV();
    uv.missing = true;
    return uv;
  }
  SpriteUV ComputeUV(const ui::UISpriteData& sprite) const;
  const SpriteUV& SpriteUVOf(int spriteId) {
    if (spriteId >= 0 && static_cast<std::size_t>(spriteId) < sprites_.size()) {
      return sprites_[static_cast<std::size_t>(spriteId)];
    }
    return UnknownSpriteUV();
  }
  const SpriteUV& UnknownSpriteUV();
  // The grid settings a quad's corners come from, read once per batch of quads.
  struct QuadLayout {
    float width;
    float height;
    float halfMeshWidth;   // width * maxCols * 0.5
    float halfMeshHeight;  // height * maxRows * 0.5
    float grow;            // vertexMagicNumber
  };
  QuadLayout Layout() const {
    return {width, height, width * maxCols * 0.5f, height * maxRows * 0.5f, vertexMagicNumber};
  }
  void ResizeQuads(int quadCount);
  void EnsureRenderer();

  // What one quad of a storage was last written with; a default one matches nothing.
  struct DrawnQuad {
    float cols = 0;
    float rows = 0;
    engine::Color color;
    int spriteId = -1;
    bool placed = false;  // corners and triangles written
    bool looked = false;  // texture corners and colours written
  };
  // The settings every placed quad of a storage was written under.
  struct DrawnKey {
    QuadLayout layout{};
    int spriteEpoch = -1;
    bool operator==(const DrawnKey& other) const;
  };
  DrawnKey CurrentKey() const { return {Layout(), spriteEpoch_}; }
  // Called as a build begins: quads remembered under other settings are forgotten.
  void TrustDrawnUnder(const DrawnKey& key);

  int renderQueue = DEFAULT_RENDER_QUEUE;
  std::shared_ptr<engine::Mesh> mesh_;
  std::shared_ptr<engine::Material> material_;
  engine::MeshRenderer* renderer_ = nullptr;
  // Texture rectangles by id, and ids by sprite name, valid for cachedAtlas_ and its size.
  std::vector<SpriteUV> sprites_;
  SpriteUV unknownSprite_;  // for an id SpriteId never gave
  std::unordered_map<std::string, int> spriteIds_;
  const ui::UIAtlas* cachedAtlas_ = nullptr;
  float cachedMagic_ = -1;
  int cachedTextureWidth_ = 0;
  int cachedTextureHeight_ = 0;
  std::unordered_set<std::string> reportedMissing_;
  int spriteEpoch_ = 0;  // counts the times the sprite ids were given anew
  // Beside vertexList & co. and beside the mesh's own lists, swapped with them.
  std::vector<DrawnQuad> drawn_;
  DrawnKey drawnKey_;
  std::vector<DrawnQuad> meshDrawn_;
  DrawnKey meshDrawnKey_;
};

// Writes quads straight into room CustomMeshTile::BeginQuads made, without growing the lists
// element by element. Every quad gets the four corners, the two triangles, the texture
// rectangle and the colour AddBackgroundMesh gives it.
class CustomMeshTile::QuadWriter {
 public:
  QuadWriter(const QuadWriter&) = delete;
  QuadWriter& operator=(const QuadWriter&) = delete;
  QuadWriter(QuadWriter&&) = delete;
  QuadWriter& operator=(QuadWriter&&) = delete;
  ~QuadWriter() = default;

  void Add(float cols, float rows, int spriteId, const engine::Color& meshColor) {
    Add(cols, rows, owner_->LookOf(spriteId, meshColor));
  }

  void Add(float cols, float rows, const QuadLook& look) {
    assert(next_ < room_ && "more quads than BeginQuads made room for");
    if (next_ >= room_) return;
    const float w = layout_.width;
    const float h = layout_.height;
    const float m = layout_.grow;
    const float left = w * cols - layout_.halfMeshWidth - m;
    const float right = (cols + 1) * w - layout_.halfMeshWidth + m;
    const float bottom = h * rows - layout_.halfMeshHeight - m;
    const float top = (rows + 1) * h - layout_.halfMeshHeight + m;

    const std::size_t at = first_ + next_;
    DrawnQuad& drawn = drawn_[at];
    if (!drawn.placed || !SameBits(drawn.cols, cols) || !SameBits(drawn.rows, rows)) {
      engine::Vector3* vertex = vertices_ + at * 4;
      vertex[0] = {left, bottom, 0.0f};
      vertex[1] = {right, bottom, 0.0f};
      vertex[2] = {left, top, 0.0f};
      vertex[3] = {right, top, 0.0f};
      const int n = static_cast<int>(at * 4) + 4;
      int* triangle = triangles_ + at * 6;
      triangle[0] = n - 4;
      triangle[1] = n - 2;
      triangle[2] = n - 3;
      triangle[3] = n - 2;
      triangle[4] = n - 1;
      triangle[5] = n - 3;
      drawn.cols = cols;
      drawn.rows = rows;
      drawn.placed = true;
    }
    // A cell that changes its sprite keeps its colour: the two are written apart.
    if (!drawn.looked || drawn.spriteId != look.spriteId) {
      engine::Vector2* texel = uvs_ + at * 4;
      texel[0] = look.corners[0];
      texel[1] = look.corners[1];
      texel[2] = look.corners[2];
      texel[3] = look.corners[3];
      drawn.spriteId = look.spriteId;
    }
    if (!drawn.looked || !SameBits(drawn.color, look.color)) {
      engine::Color* tint = colors_ + at * 4;
      tint[0] = look.color;
      tint[1] = look.color;
      tint[2] = look.color;
      tint[3] = look.color;
      drawn.color = look.color;
    }
    drawn.looked = true;
    ++next_;
  }

  // Drops the room no quad was written into; the lists then hold exactly the quads added.
  void Finish() {
    if (owner_ == nullptr) return;
    owner_->ResizeQuads(static_cast<int>(first_ + next_));
    owner_ = nullptr;
  }

 private:
  friend class CustomMeshTile;
  // Bits, not values: -0 and 0 place a quad alike but must not pass for each other.
  template <typename T>
  static bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }
  QuadWriter(CustomMeshTile& owner, std::size_t first, std::size_t room)
      : owner_(&owner),
        layout_(owner.Layout()),
        vertices_(owner.vertexList.data()),
        uvs_(owner.uvList.data()),
        colors_(owner.meshColorList.data()),
        triangles_(owner.triangleList.data()),
        drawn_(owner.drawn_.data()),
        first_(first),
        room_(room) {}

  CustomMeshTile* owner_;
  QuadLayout layout_;
  engine::Vector3* vertices_;
  engine::Vector2* uvs_;
  engine::Color* colors_;
  int* triangles_;
  DrawnQuad* drawn_;
  std::size_t first_;
  std::size_t room_;
  std::size_t next_ = 0;
};

}  // namespace quillmap
