#pragma once
// A texture whose pixels stay readable on the CPU. Pixel (0, 0) is the bottom-left texel;
// GetPixel clamps out-of-range coordinates to the edge. The GPU copy is made (or refreshed
// after Apply) the first time the texture is drawn.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/platform.h"

namespace engine {

class Texture2D {
 public:
  Texture2D(int width, int height);
  // Takes the image (rows from the top, as files keep them).
  explicit Texture2D(PixelImage image);
  ~Texture2D();
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  static std::shared_ptr<Texture2D> Create(int width, int height) { return std::make_shared<Texture2D>(width, height); }
  static std::shared_ptr<Texture2D> FromImage(PixelImage image) { return std::make_shared<Texture2D>(std::move(image)); }

  int width() const { return image_.width; }
  int height() const { return image_.height; }

  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  // u, v in 0..1 from the bottom-left; nearest texel.
  Color GetPixelBilinear(float u, float v) const;
  // Rows from the bottom up, left to right.
  std::vector<Color32> GetPixels32() const;
  std::vector<Color> GetPixels() const;
  void SetPixel(int x, int y, const Color& color);
  // Rows from the bottom up; the size must be width * height (else ignored with an error).
  void SetPixels(const std::vector<Color>& colors);
  void SetPixels32(const std::vector<Color32>& colors);
  // Publishes the pixel changes to the GPU copy.
  void Apply();

  const PixelImage& image() const { return image_; }

  TextureFilter filterMode = TextureFilter::Linear;
  std::string name;

  // The renderer's handle, created or refreshed on demand. 0 when the renderer refuses.
  TextureHandle GetHandle(Renderer& renderer);
  // For render targets made by the engine (blur effect): wraps an existing handle.
  static std::shared_ptr<Texture2D> WrapRenderTarget(TextureHandle handle, int width, int height);

 private:
  void ReleaseHandle();

  PixelImage image_;
  TextureHandle handle_ = 0;
  Renderer* uploadedTo_ = nullptr;
  std::uint64_t uploadedForEngine_ = 0;  // a renderer at the same address in a later engine is another one
  bool dirty_ = true;
  bool renderTarget_ = false;
  TextureFilter uploadedFilter_ = TextureFilter::Linear;
};

}  // namespace engine
