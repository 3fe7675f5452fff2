#pragma once
// The engine's Renderer on an SDL_Renderer: every DrawGeometry is one SDL_RenderGeometry call.
// The engine counts pixels from the bottom-left corner; SDL from the top-left, so vertices and
// clip rectangles are flipped here against the height of whatever is being drawn into.

#include <SDL2/SDL.h>

#include <map>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/sdl/sdl_triangle_splitter.h"

namespace engine::sdl {

class SdlRenderer final : public Renderer {
 public:
  SdlRenderer() = default;
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Takes over the SDL renderer (destroyed with this object or on Detach's caller's call).
  void Attach(SDL_Renderer* renderer);
  // Frees every texture and hands the SDL renderer back.
  SDL_Renderer* Detach();
  bool attached() const { return renderer_ != nullptr; }
  // SDL's name of the renderer it picked ("software", "opengl", ...); empty when detached.
  std::string DriverName() const;

  TextureHandle CreateTexture(const PixelImage& image, TextureFilter filter) override;
  void UpdateTexture(TextureHandle texture, const PixelImage& image) override;
  TextureHandle CreateBlankTexture(int width, int height, TextureFilter filter) override;
  void UpdateTextureRect(TextureHandle texture, int x, int y, const PixelImage& image) override;
  void DestroyTexture(TextureHandle texture) override;
  TextureHandle CreateRenderTarget(int width, int height) override;
  void SetRenderTarget(TextureHandle target) override;

  void BeginFrame() override;
  void Clear(float r, float g, float b, float a) override;
  void SetClipRect(std::optional<IntRect> clip) override;
  void SetBlendMode(BlendMode mode) override;
  void DrawGeometry(TextureHandle texture, const GeometryVertex* vertices, int vertexCount,
                    const int* indices, int indexCount) override;
  void DrawWholeTexture(TextureHandle texture) override;
  PixelImage ReadPixels() override;
  void Present() override;
  IntSize OutputSize() const override;
  int MaxTextureSide() const override { return maxTextureSide_; }

 private:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    TextureFilter filter = TextureFilter::Linear;
    bool target = false;
  };

  SDL_Texture* MakeStaticTexture(const PixelImage& image, TextureFilter filter);
  IntSize CurrentTargetSize() const;
  void ApplyBlendMode(SDL_Texture* texture) const;
  void SplitBigTriangles(const Texture* texture);

  SDL_Renderer* renderer_ = nullptr;
  std::map<TextureHandle, Texture> textures_;
  TextureHandle nextHandle_ = 1;
  TextureHandle currentTarget_ = 0;
  BlendMode blendMode_ = BlendMode::Alpha;
  // SDL answers the output size of a bound target, so the window's is remembered here.
  mutable IntSize windowSize_;
  // Reused between draws so a frame of many small batches allocates nothing.
  std::vector<SDL_Vertex> sdlVertices_;
  std::vector<int> checkedIndices_;
  // SDL's software rasteriser needs big triangles cut (see SdlTriangleSplitter).
  bool software_ = false;
  int maxTextureSide_ = 0;
  SdlTriangleSplitter splitter_;
};

}  // namespace engine::sdl
