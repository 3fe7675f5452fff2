#pragma once
// A texture whose pixels stay readable on the CPU. Pixel (0, 0) is the bottom-left texel;
// GetPixel clamps out-of-range coordinates to the edge. The GPU copy is made (or refreshed
// after Apply) the first time the texture is drawn.
//
// Most pictures are only ever drawn, and the renderer keeps a copy of its own: an owner that
// knows nobody reads a texture's pixels calls MarkNoLongerReadable, and the CPU pixels go as
// soon as the renderer has them. From then on reads and writes of pixels are refused (with a
// log line), while the size and the drawing stay as they were.
//
// A picture may also be packed into a page shared with others (TexturePacker): the UI then
// draws it from the page, so that neighbours on one page share a batch. It keeps its own
// pixels (unless it is no longer readable: the page has them); Apply writes a change into the
// page, or, once the page's pixels are gone, takes the picture out of it to be drawn alone.
//
// A picture that is mostly empty boxes (a nation with far islands) may keep only its parts
// that show anything (FromParts): its size stays the picture's, its image holds the parts
// side by side, and a widget draws each part in its place. Its pixels cannot be read.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/picture_tiles.h"
#include "engine/platform.h"
#include "engine/rect.h"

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
  // A width x height picture kept as its parts (a damaged set, a part outside the picture or
  // the image, gives an empty texture and a log line).
  static std::shared_ptr<Texture2D> FromParts(int width, int height, PictureParts parts);

  // The picture's size (for one kept in parts, the whole picture's, not its image's).
  int width() const { return parts_.empty() ? image_.width : pictureWidth_; }
  int height() const { return parts_.empty() ? image_.height : pictureHeight_; }
  // The parts of a picture kept in parts; empty for a whole one.
  const std::vector<PicturePart>& parts() const { return parts_; }
  // The bytes of pixels this texture keeps on the CPU (none once they went to the renderer).
  std::size_t keptPixelBytes() const { return image_.rgba.capacity(); }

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

  // The CPU pixels go once the renderer holds its copy (at once when it already does). For
  // pictures that are only drawn; there is no way back.
  void MarkNoLongerReadable();
  // Where the pixels can be had again once they are gone (a picture read from a file reads
  // it again): a renderer other than the one holding the copy, a later engine's, then still
  // gets the picture instead of nothing. False from the source: it has none.
  void SetPixelSource(std::function<bool(PixelImage&)> source) { pixelSource_ = std::move(source); }
  // False once the pixels are gone, or about to go with the first upload.
  bool isReadable() const { return readable_; }
  // The pixels are gone: the texture can be drawn only by the renderer that has its copy.
  bool pixelsDropped() const { return pixelsDropped_; }

  // The pixels (rows from the top); without any once they were dropped. For a picture kept in
  // parts, the image of its parts.
  const PixelImage& image() const { return image_; }

  // The renderer's handle, created or refreshed on demand. 0 when the renderer refuses (or,
  // for a texture without its pixels, when a renderer other than the one holding its copy asks).
  TextureHandle GetHandle(Renderer& renderer);
  // The same for a draw loop that asked for the running engine's serial once.
  TextureHandle GetHandle(Renderer& renderer, std::uint64_t engineSerial) {
    if (handle_ && !dirty_ && uploadedTo_ == &renderer && filterMode == uploadedFilter_ &&
        uploadedForEngine_ == engineSerial) {
      return handle_;
    }
    return Upload(renderer);
  }
  // The page this picture is packed into, or none.
  const std::shared_ptr<Texture2D>& page() const { return page_; }
  // Where in the page: uvs (0..1 from the bottom-left of the page) of the picture's corners.
  const Rect& pageRect() const { return pageRect_; }
  // For TexturePacker, once the page holds the pixels: `place` is the picture's top-left
  // pixel in the page (rows from the top) and `border` the edge pixels copied around it. A
  // picture no longer readable lets its own pixels go at once.
  void PlaceInPage(std::shared_ptr<Texture2D> page, IntRect place, int border);
  // Grows whenever a picture joins or leaves a page: what draws from pages looks again.
  static std::uint64_t pagePlacements() { return sPagePlacements; }
  // Grows whenever any picture's pixels are handed to a renderer: a frame that looks like the
  // last one still shows something new after it.
  static std::uint64_t uploads() { return sUploads; }

  // A texture whose pixels only the renderer has (filled there, as TexturePacker fills its
  // pages): drawn like any other, never readable, and let go with the texture.
  static std::shared_ptr<Texture2D> WrapUploaded(Renderer& renderer, TextureHandle handle, int width, int height,
                                                 TextureFilter filter);
  // For render targets made by the engine (blur effect): wraps an existing handle.
  static std::shared_ptr<Texture2D> WrapRenderTarget(TextureHandle handle, int width, int height);

  // Declared ahead of the pixels: a draw reads these and the upload state below, which then
  // share the object's first cache line.
  TextureFilter filterMode = TextureFilter::Linear;

 private:
  void ReleaseHandle();
  TextureHandle Upload(Renderer& renderer);
  void DropPixels();
  // From the pixel source, for a texture whose pixels are gone; false when that fails.
  bool ReadPixelsAgain();
  void LeavePage();
  // One log line per texture for refused pixel access; false when access is refused.
  bool CheckPixelAccess(const char* what) const;

  TextureHandle handle_ = 0;
  bool dirty_ = true;
  bool renderTarget_ = false;
  bool readable_ = true;
  bool pixelsDropped_ = false;
  mutable bool refusalLogged_ = false;
  TextureFilter uploadedFilter_ = TextureFilter::Linear;
  Renderer* uploadedTo_ = nullptr;
  std::uint64_t uploadedForEngine_ = 0;  // a renderer at the same address in a later engine is another one
  PixelImage image_;
  std::shared_ptr<Texture2D> page_;
  std::function<bool(PixelImage&)> pixelSource_;
  std::vector<PicturePart> parts_;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  Rect pageRect_;
  IntRect pagePlace_;
  int pageBorder_ = 0;
  static inline std::uint64_t sPagePlacements = 0;
  static inline std::uint64_t sUploads = 0;

 public:
  std::string name;
};

}  // namespace engine
