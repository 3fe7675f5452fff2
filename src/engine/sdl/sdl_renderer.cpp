#include "engine/sdl/sdl_renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine::sdl {
namespace {

// Clamps first, then rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.7 becomes 255.
Uint8 ToByte(float channel) {
  return static_cast<Uint8>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_ScaleMode ToScaleMode(TextureFilter filter) {
  return filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

SDL_BlendMode ToSdlBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case BlendMode::Alpha: break;
  }
  return SDL_BLENDMODE_BLEND;
}

// SDL's software renderer truncates texel coordinates, so a uv a hair short of a texel's edge
// reads the texel before it: a whole row or column off. Pictures in a page get such uvs, as
// a page is trimmed to what it holds and k / side is rarely exact in float. They are moved
// just past the edge.
float PastTexelEdge(float uv, int side) {
  // For a side of 1024, a uv at texel 99.9998 is 0.0002 short of 100 and moves to 100 + 1/512. One
  // at 99.99 is too far from the edge to be rounding error and stays, as does one on or past the
  // edge.
  if (side <= 0) return uv;
  const float texels = uv * static_cast<float>(side);
  const float edge = std::round(texels);
  if (texels >= edge || edge - texels > 1e-3f) return uv;
  return (edge + 1.0f / 512.0f) / static_cast<float>(side);
}

// SDL's software rasteriser keeps corners in half pixels, but it measures a triangle's box
// by truncating its span, so a triangle whose corners lie between pixels loses its last
// column or row now and then, and neighbours that meet between pixels leave a hairline of
// whatever is behind them (board cells at most zooms). Two triangles meeting on a diagonal
// between pixels may also both claim, or both leave, the pixels along it (dotted lines on a
// translucent dimmer). On whole pixels its fill rule is exact: neighbours that share corners
// share every pixel of their common edge once. So its corners are put on whole pixels.
SDL_FPoint OnWholePixels(SDL_FPoint point) { return SDL_FPoint{std::round(point.x), std::round(point.y)}; }

// SDL reads width * 4 bytes for every row, so a shorter buffer would be read past its end. The
// cast comes first so that the product is computed in size_t.
bool SameSize(const PixelImage& image) {
  return image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

}  // namespace

// After an earlier Detach the pointer is null and nothing is destroyed twice.
SdlRenderer::~SdlRenderer() {
  SDL_Renderer* renderer = Detach();
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
}

void SdlRenderer::Attach(SDL_Renderer* renderer) {
  renderer_ = renderer;
  SDL_RendererInfo info{};
  const bool known = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0;
  software_ = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // SDL names 0 for a side without a limit (its software renderer has none).
  const int width = known ? info.max_texture_width : 0;
  const int height = known ? info.max_texture_height : 0;
  // With two limits the smaller one holds for both sides: 16384 and 8192 give 8192. If either is
  // 0, max picks the one real limit, or 0 when there is none.
  maxTextureSide_ = width > 0 && height > 0 ? std::min(width, height) : std::max(width, height);
}

std::string SdlRenderer::DriverName() const {
  SDL_RendererInfo info{};
  if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr) return {};
  return info.name;
}

// Textures go first, because destroying an SDL renderer frees its textures too and the stored
// pointers would then dangle. nextHandle_ is not reset, so a handle from before does not name a
// texture made after a new Attach. The caller now has to destroy the returned renderer.
SDL_Renderer* SdlRenderer::Detach() {
  for (auto& [handle, entry] : textures_) SDL_DestroyTexture(entry.texture);
  textures_.clear();
  currentTarget_ = 0;
  SDL_Renderer* renderer = renderer_;
  renderer_ = nullptr;
  return renderer;
}

SDL_Texture* SdlRenderer::MakeStaticTexture(const PixelImage& image, TextureFilter filter) {
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (texture == nullptr) return nullptr;
  SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
  SDL_SetTextureScaleMode(texture, ToScaleMode(filter));
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

TextureHandle SdlRenderer::CreateTexture(const PixelImage& image, TextureFilter filter) {
  if (renderer_ == nullptr || image.Empty() || !SameSize(image)) return 0;
  SDL_Texture* texture = MakeStaticTexture(image, filter);
  if (texture == nullptr) return 0;
  const TextureHandle handle = nextHandle_++;
  textures_[handle] = Texture{texture, image.width, image.height, filter, false};
  return handle;
}

void SdlRenderer::UpdateTexture(TextureHandle handle, const PixelImage& image) {
  const auto found = textures_.find(handle);
  // Render targets are refused here: their pixels come from drawing, not from an image.
  if (found == textures_.end() || found->second.target || image.Empty() || !SameSize(image)) {
    return;
  }
  Texture& entry = found->second;
  if (entry.width == image.width && entry.height == image.height) {
    SDL_UpdateTexture(entry.texture, nullptr, image.rgba.data(), image.width * 4);
    return;
  }
  // A texture keeps its size in SDL, so a resized image gets a new one under the same handle.
  SDL_Texture* resized = MakeStaticTexture(image, entry.filter);
  // The new texture is made before the old one is destroyed, so on failure the handle still shows
  // its previous picture.
  if (resized == nullptr) return;
  SDL_DestroyTexture(entry.texture);
  entry.texture = resized;
  entry.width = image.width;
  entry.height = image.height;
}

TextureHandle SdlRenderer::CreateBlankTexture(int width, int height, TextureFilter filter) {
  if (renderer_ == nullptr || width <= 0 || height <= 0) return 0;
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr) return 0;
  // A new texture's pixels are whatever the driver had: cleared in bands of rows, so no more
  // than a band is ever held here.
  constexpr int kBandRows = 64;
  const std::vector<std::uint8_t> band(static_cast<std::size_t>(width) * kBandRows * 4, 0);
  for (int y = 0; y < height; y += kBandRows) {
    const SDL_Rect rows{0, y, width, std::min(kBandRows, height - y)};
    SDL_UpdateTexture(texture, &rows, band.data(), width * 4);
  }
  SDL_SetTextureScaleMode(texture, ToScaleMode(filter));
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const TextureHandle handle = nextHandle_++;
  textures_[handle] = Texture{texture, width, height, filter, false};
  return handle;
}

void SdlRenderer::UpdateTextureRect(TextureHandle handle, int x, int y, const PixelImage& image) {
  const auto found = textures_.find(handle);
  if (found == textures_.end() || found->second.target || image.Empty() || !SameSize(image)) return;
  const Texture& entry = found->second;
  if (x < 0 || y < 0 || x + image.width > entry.width || y + image.height > entry.height) return;
  const SDL_Rect place{x, y, image.width, image.height};
  SDL_UpdateTexture(entry.texture, &place, image.rgba.data(), image.width * 4);
}

void SdlRenderer::DestroyTexture(TextureHandle handle) {
  const auto found = textures_.find(handle);
  if (found == textures_.end()) return;
  // A bound target is unbound first, so currentTarget_ does not keep a dead handle.
  // SetRenderTarget leaves the map alone, so found stays valid.
  if (currentTarget_ == handle) SetRenderTarget(0);
  SDL_DestroyTexture(found->second.texture);
  textures_.erase(found);
}

TextureHandle SdlRenderer::CreateRenderTarget(int width, int height) {
  if (renderer_ == nullptr || width <= 0 || height <= 0) return 0;
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, width, height);
  if (texture == nullptr) return 0;
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const TextureHandle handle = nextHandle_++;
  textures_[handle] = Texture{texture, width, height, TextureFilter::Linear, true};
  return handle;
}

// An unknown handle, or one of a plain texture, leaves the present target bound.
void SdlRenderer::SetRenderTarget(TextureHandle target) {
  if (renderer_ == nullptr) return;
  SDL_Texture* texture = nullptr;
  if (target != 0) {
    const auto found = textures_.find(target);
    if (found == textures_.end() || !found->second.target) return;
    texture = found->second.texture;
  }
  OutputSize();  // remember the window's size while SDL still reports it
  // currentTarget_ changes only after the OutputSize call above, which asks SDL only while
  // currentTarget_ is 0.
  SDL_SetRenderTarget(renderer_, texture);
  currentTarget_ = target;
  // SDL keeps a clip per target; starting every target unclipped keeps the engine's view simple.
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// Undoes whatever the last frame left behind: target, blend mode and, through SetRenderTarget, the
// clip.
void SdlRenderer::BeginFrame() {
  if (renderer_ == nullptr) return;
  SetRenderTarget(0);
  SetBlendMode(BlendMode::Alpha);
}

void SdlRenderer::Clear(float r, float g, float b, float a) {
  if (renderer_ == nullptr) return;
  SDL_SetRenderDrawColor(renderer_, ToByte(r), ToByte(g), ToByte(b), ToByte(a));
  SDL_RenderClear(renderer_);
}

void SdlRenderer::SetClipRect(std::optional<IntRect> clip) {
  if (renderer_ == nullptr) return;
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const int targetHeight = CurrentTargetSize().height;
  // The engine's y is the rectangle's lower edge, SDL's the upper one: on a target 600 high, y 10
  // with height 100 becomes 600 - 110 = 490.
  SDL_Rect rect{clip->x, targetHeight - (clip->y + clip->height), std::max(0, clip->width),
                std::max(0, clip->height)};
  // SDL reads an empty rectangle as "no clip"; a one-pixel clip outside the target hides all.
  if (rect.w == 0 || rect.h == 0) rect = SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &rect);
}

// Remembered as well as passed on, because the renderer's draw mode covers only untextured
// geometry; a texture carries its own mode, set by ApplyBlendMode before each draw.
void SdlRenderer::SetBlendMode(BlendMode mode) {
  blendMode_ = mode;
  if (renderer_ != nullptr) SDL_SetRenderDrawBlendMode(renderer_, ToSdlBlend(mode));
}

void SdlRenderer::ApplyBlendMode(SDL_Texture* texture) const {
  if (texture != nullptr) SDL_SetTextureBlendMode(texture, ToSdlBlend(blendMode_));
}

void SdlRenderer::DrawGeometry(TextureHandle texture, const GeometryVertex* vertices,
                               int vertexCount, const int* indices, int indexCount) {
  if (renderer_ == nullptr || vertices == nullptr || vertexCount <= 0) return;
  if (indices == nullptr || indexCount < 3) return;
  SDL_Texture* sdlTexture = nullptr;
  const Texture* entry = nullptr;
  if (texture != 0) {
    const auto found = textures_.find(texture);
    if (found == textures_.end()) return;
    entry = &found->second;
    sdlTexture = entry->texture;
  }
  // SDL draws nothing at all when one index is out of range; we drop the bad triangles only.
  std::vector<int>& checked = checkedIndices_;
  checked.clear();
  for (int i = 0; i + 2 < indexCount; i += 3) {
    const bool inRange = std::all_of(indices + i, indices + i + 3, [vertexCount](int index) {
      return index >= 0 && index < vertexCount;
    });
    if (inRange) checked.insert(checked.end(), indices + i, indices + i + 3);
  }
  if (checked.empty()) return;

  const float height = static_cast<float>(CurrentTargetSize().height);
  std::vector<SDL_Vertex>& converted = sdlVertices_;
  converted.resize(static_cast<std::size_t>(vertexCount));
  for (int i = 0; i < vertexCount; ++i) {
    const GeometryVertex& in = vertices[i];
    SDL_Vertex& out = converted[static_cast<std::size_t>(i)];
    out.position = SDL_FPoint{in.x, height - in.y};
    out.color = SDL_Color{ToByte(in.r), ToByte(in.g), ToByte(in.b), ToByte(in.a)};
    out.tex_coord = SDL_FPoint{in.u, in.v};
    if (software_ && entry != nullptr) {
      out.tex_coord = SDL_FPoint{PastTexelEdge(in.u, entry->width), PastTexelEdge(in.v, entry->height)};
    }
  }
  if (software_) {
    SplitBigTriangles(entry);
    // After the split, so the corners the cut adds land on whole pixels too (both sides of a
    // shared edge compute its cut points alike and so round them alike).
    for (SDL_Vertex& vertex : converted) vertex.position = OnWholePixels(vertex.position);
  }
  if (checked.empty()) return;
  ApplyBlendMode(sdlTexture);
  SDL_RenderGeometry(renderer_, sdlTexture, converted.data(), static_cast<int>(converted.size()), checked.data(),
                     static_cast<int>(checked.size()));
}

// First only looks, stopping at the first triangle that needs cutting, so an ordinary batch costs
// one scan and no rewriting. Split then judges each triangle again. An untextured draw passes a 0
// x 0 texture.
void SdlRenderer::SplitBigTriangles(const Texture* texture) {
  const IntSize target = CurrentTargetSize();
  const int textureWidth = texture != nullptr ? texture->width : 0;
  const int textureHeight = texture != nullptr ? texture->height : 0;
  const std::vector<SDL_Vertex>& vertices = sdlVertices_;
  const std::vector<int>& indices = checkedIndices_;
  bool needed = false;
  for (std::size_t i = 0; i + 2 < indices.size() && !needed; i += 3) {
    needed = SdlTriangleSplitter::NeedsSplitting(
        vertices[static_cast<std::size_t>(indices[i])], vertices[static_cast<std::size_t>(indices[i + 1])],
        vertices[static_cast<std::size_t>(indices[i + 2])], textureWidth, textureHeight, target.width,
        target.height);
  }
  if (needed) {
    splitter_.Split(sdlVertices_, checkedIndices_, textureWidth, textureHeight, target.width, target.height);
  }
}

void SdlRenderer::DrawWholeTexture(TextureHandle texture) {
  const auto found = textures_.find(texture);
  if (renderer_ == nullptr || found == textures_.end()) return;
  // A copy, not two triangles: the software rasteriser's triangles may read a texel beside
  // the one under a pixel, where a copy of the same size takes each pixel as it is.
  ApplyBlendMode(found->second.texture);
  SDL_RenderCopy(renderer_, found->second.texture, nullptr, nullptr);
}

// Reads whatever is bound, the window or a render target. The rows stay in SDL's order, top row
// first, and are not flipped to the engine's bottom-left origin. An empty image means failure.
PixelImage SdlRenderer::ReadPixels() {
  PixelImage image;
  if (renderer_ == nullptr) return image;
  const IntSize size = CurrentTargetSize();
  if (size.width <= 0 || size.height <= 0) return image;
  image.width = size.width;
  image.height = size.height;
  image.rgba.resize(static_cast<std::size_t>(size.width) * size.height * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                           size.width * 4) != 0) {
    return PixelImage{};
  }
  return image;
}

void SdlRenderer::Present() {
  if (renderer_ != nullptr) SDL_RenderPresent(renderer_);
}

// Always the window's size, even while a render target is bound; the last known value is then
// returned, as it also is after Detach.
IntSize SdlRenderer::OutputSize() const {
  if (renderer_ != nullptr && currentTarget_ == 0) {
    SDL_GetRendererOutputSize(renderer_, &windowSize_.width, &windowSize_.height);
  }
  return windowSize_;
}

// The height used for every flip, so it must follow the bound target and not the window.
IntSize SdlRenderer::CurrentTargetSize() const {
  if (currentTarget_ != 0) {
    const auto found = textures_.find(currentTarget_);
    if (found != textures_.end()) return IntSize{found->second.width, found->second.height};
  }
  return OutputSize();
}

}  // namespace engine::sdl
