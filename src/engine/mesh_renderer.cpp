/*
 * Turns a mesh and its object's matrix into flat world-space vertices and adds them to the render
 * list as one item. CollectRenderItems compares the mesh with the copies kept from the last build
 * and rebuilds on a difference. A rebuild takes a new content version, so an unchanged version
 * stands for unchanged vertices. The item points into vectors owned by this renderer, so they must
 * stay alive and unmodified while the list is in use.
 */
#include "engine/mesh_renderer.h"

#include "engine/texture2d.h"
#include "engine/transform.h"

namespace engine {

bool MeshRenderer::SameAsBuilt(const Mesh& m, const Matrix4x4& toWorld) const {
  // Version 0 means nothing was built yet. The cheap tests come first, so the arrays are compared
  // only once the mesh address and matrix match.
  return version_ != 0 && builtMesh_ == &m && toWorld == builtToWorld_ && m.vertices == builtFrom_ &&
         m.triangles == builtTriangles_ && m.uv == builtUv_ && m.colors == builtColors_;
}

void MeshRenderer::Build(const Mesh& m, const Matrix4x4& toWorld) {
  const int vertexCount = m.vertexCount();
  // World space is worked out here (z of the mesh counts for rotated objects), so the pass
  // gets plain 2D vertices.
  built_.resize(static_cast<std::size_t>(vertexCount));
  // All or nothing: 4 vertices with 3 uv are treated as having none.
  const bool hasUv = m.uv.size() == m.vertices.size();
  const bool hasColors = m.colors.size() == m.vertices.size();
  for (int i = 0; i < vertexCount; ++i) {
    auto at = static_cast<std::size_t>(i);
    Vector3 p = toWorld.MultiplyPoint(m.vertices[at]);
    GeometryVertex& v = built_[at];
    v.x = p.x;
    v.y = p.y;
    // Mesh uv count from the bottom of the texture; the renderer's from the top.
    v.u = hasUv ? m.uv[at].x : 0.0f;
    v.v = hasUv ? 1.0f - m.uv[at].y : 0.0f;
    Color c = hasColors ? m.colors[at] : Color::white;
    v.r = c.r;
    v.g = c.g;
    v.b = c.b;
    v.a = c.a;
  }
  // Only whole triangles that stay inside the vertex list.
  const int triangleIndexCount = static_cast<int>(m.triangles.size()) / 3 * 3;
  // An incomplete tail is dropped (7 indices give 7 / 3 * 3 = 6), and a triangle with a bad index
  // is skipped whole.
  builtIndices_.clear();
  builtIndices_.reserve(static_cast<std::size_t>(triangleIndexCount));
  for (int t = 0; t < triangleIndexCount; t += 3) {
    int a = m.triangles[static_cast<std::size_t>(t)];
    int b = m.triangles[static_cast<std::size_t>(t + 1)];
    int c = m.triangles[static_cast<std::size_t>(t + 2)];
    if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
    builtIndices_.insert(builtIndices_.end(), {a, b, c});
  }
  // The input is kept as given, dropped triangles included, because SameAsBuilt compares against
  // the raw mesh.
  builtFrom_ = m.vertices;
  builtTriangles_ = m.triangles;
  builtUv_ = m.uv;
  builtColors_ = m.colors;
  builtToWorld_ = toWorld;
  builtMesh_ = &m;
  version_ = RenderItem::NewContentVersion();
}

void MeshRenderer::CollectRenderItems(RenderList& list) {
  if (!mesh || mesh->vertices.empty() || mesh->triangles.empty()) return;
  const Mesh& m = *mesh;
  const Matrix4x4& toWorld = transform()->localToWorldMatrix();
  if (!SameAsBuilt(m, toWorld)) Build(m, toWorld);
  if (builtIndices_.empty()) return;

  RenderItem item;
  item.renderQueue = material ? material->renderQueue : Material::kTransparentQueue;
  item.panelDepth = sortingOrder;
  item.texture = material ? material->mainTexture.get() : nullptr;
  item.blend = material ? material->blendMode : BlendMode::Alpha;
  item.tint = material ? material->color : Color::white;
  item.vertices = built_.data();
  item.vertexCount = static_cast<int>(built_.size());
  item.indices = builtIndices_.data();
  item.indexCount = static_cast<int>(builtIndices_.size());
  item.contentVersion = version_;
  list.Add(item);
}

}  // namespace engine
