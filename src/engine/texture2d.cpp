/*
 * Keeps a picture's pixels in memory and hands them to a renderer when a draw asks for a handle.
 * Writes change only the CPU image; Apply marks it dirty, and the next GetHandle goes on to
 * Upload, which creates or updates the renderer's texture and, for a picture marked unreadable,
 * then frees the pixels. A handle belongs to the renderer address and engine serial recorded at
 * upload, so GetHandle compares both before taking its quick path. A picture lying in a page also
 * has its changes copied there, and the page then goes through the same dirty and upload cycle.
 */
#include "engine/texture2d.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/texture_packer.h"

namespace engine {

// Negative sizes count as 0. Every byte starts at 0, so a new picture is fully transparent until
// something is written.
Texture2D::Texture2D(int width, int height) {
  image_.width = std::max(0, width);
  image_.height = std::max(0, height);
  image_.rgba.assign(static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height) * 4, 0);
}

Texture2D::Texture2D(PixelImage image) : image_(std::move(image)) {
  std::size_t expected = static_cast<std::size_t>(std::max(0, image_.width)) *
                         static_cast<std::size_t>(std::max(0, image_.height)) * 4;
  // An 8x8 image must bring 8 * 8 * 4 = 256 bytes. Any other count is replaced by a default image,
  // because the pixel methods index the buffer from the size alone.
  if (image_.rgba.size() != expected) {
    Log::Error("Texture2D: image data does not match its size {}x{}", image_.width, image_.height);
    image_ = PixelImage{};
  }
}

Texture2D::~Texture2D() { ReleaseHandle(); }

namespace {
// A part may touch the right or bottom edge: x 6 with width 2 fits a picture 8 wide. A part
// without area is refused.
bool Inside(const IntRect& part, int width, int height) {
  return part.x >= 0 && part.y >= 0 && part.width > 0 && part.height > 0 && part.x + part.width <= width &&
         part.y + part.height <= height;
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::FromParts(int width, int height, PictureParts parts) {
  // The image goes through the checking constructor first, so data that does not match its size
  // arrives here as an empty image and fails the test below.
  auto texture = std::make_shared<Texture2D>(std::move(parts.image));
  bool sound = width > 0 && height > 0 && !parts.parts.empty() && !texture->image_.Empty();
  for (const PicturePart& part : parts.parts) {
    // Both rectangles of a part must have the same size, so that its pixels map one to one.
    sound = sound && Inside(part.inPicture, width, height) &&
            Inside(part.inImage, texture->image_.width, texture->image_.height) &&
            part.inPicture.width == part.inImage.width && part.inPicture.height == part.inImage.height;
  }
  if (!sound) {
    Log::Error("Texture2D: the parts of a {}x{} picture do not fit it or their image", width, height);
    return std::make_shared<Texture2D>(0, 0);
  }
  // Set only after the checks, because width() and height() answer with the picture's size as soon
  // as parts_ has an entry.
  texture->parts_ = std::move(parts.parts);
  texture->pictureWidth_ = width;
  texture->pictureHeight_ = height;
  return texture;
}

namespace {
std::uint64_t CurrentEngineSerial() {
  Engine* engine = Engine::Current();
  return engine ? engine->serial() : 0;
}
}  // namespace

// When the renderer is no longer the live one the handle is just forgotten: uploadedTo_ may dangle
// by then, so it is compared but not called. A wrapped render target has no uploadedTo_ and leaves
// at the first line, so its handle is not destroyed here.
void Texture2D::ReleaseHandle() {
  if (!handle_ || !uploadedTo_) return;
  // Only while the renderer we uploaded to is still the live one.
  Engine* engine = Engine::Current();
  if (engine && &engine->renderer() == uploadedTo_ && engine->serial() == uploadedForEngine_) {
    uploadedTo_->DestroyTexture(handle_);
  }
  handle_ = 0;
  uploadedTo_ = nullptr;
}

bool Texture2D::CheckPixelAccess(const char* what) const {
  if (!pixelsDropped_ && parts_.empty()) return true;
  // Upload shares this flag, so whichever refusal comes first is the one that gets logged. It is
  // mutable because const readers end up here too.
  if (!refusalLogged_) {
    refusalLogged_ = true;
    if (parts_.empty()) {
      Log::Error("Texture2D '{}': {} refused, its pixels were let go once drawn (marked no longer readable)", name,
                 what);
    } else {
      Log::Error("Texture2D '{}': {} refused, it keeps only the parts of its picture that show", name, what);
    }
  }
  return false;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (!CheckPixelAccess("reading pixels")) return {};
  // Has to come before the clamps: with a width of 0 the upper bound would be -1, below the lower
  // one, which std::clamp does not allow.
  if (image_.Empty()) return {};
  x = std::clamp(x, 0, image_.width - 1);
  y = std::clamp(y, 0, image_.height - 1);
  int row = image_.height - 1 - y;  // stored from the top
  // In a picture 5 wide and 4 high, pixel (2, 0) lies in stored row 3, so its bytes start at (3 *
  // 5 + 2) * 4 = 68.
  std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(x)) * 4;
  return {image_.rgba[at], image_.rgba[at + 1], image_.rgba[at + 2], image_.rgba[at + 3]};
}

Color Texture2D::GetPixel(int x, int y) const { return Color::FromColor32(GetPixel32(x, y)); }

Color Texture2D::GetPixelBilinear(float u, float v) const {
  if (!CheckPixelAccess("reading pixels")) return Color::clear;
  if (image_.Empty()) return Color::clear;
  // Despite the name nothing is blended. On a width of 8, u = 0.3 gives 2.4 and so column 2, while
  // u = 1 gives column 8, which GetPixel clamps to 7.
  int x = static_cast<int>(std::floor(u * static_cast<float>(image_.width)));
  int y = static_cast<int>(std::floor(v * static_cast<float>(image_.height)));
  return GetPixel(x, y);
}

std::vector<Color32> Texture2D::GetPixels32() const {
  std::vector<Color32> out;
  if (!CheckPixelAccess("reading pixels")) return out;
  out.reserve(static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(std::max(0, image_.height)));
  for (int y = 0; y < image_.height; ++y) {
    for (int x = 0; x < image_.width; ++x) out.push_back(GetPixel32(x, y));
  }
  return out;
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out;
  for (const Color32& c : GetPixels32()) out.push_back(Color::FromColor32(c));
  return out;
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  if (!CheckPixelAccess("writing pixels")) return;
  // Writes outside the picture are dropped, where reads are clamped to the edge. This also covers
  // an empty picture, in which no coordinate is valid.
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
  Color32 c = color.ToColor32();
  int row = image_.height - 1 - y;
  std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(x)) * 4;
  image_.rgba[at] = c.r;
  image_.rgba[at + 1] = c.g;
  image_.rgba[at + 2] = c.b;
  image_.rgba[at + 3] = c.a;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
  if (!CheckPixelAccess("writing pixels")) return;
  // Checked before the first write, so a list of the wrong length leaves the picture untouched.
  if (colors.size() != static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height)) {
    Log::Error("Texture2D '{}': SetPixels needs {} colours, got {}", name, image_.width * image_.height, colors.size());
    return;
  }
  std::size_t i = 0;
  for (int y = 0; y < image_.height; ++y) {
    for (int x = 0; x < image_.width; ++x) SetPixel(x, y, colors[i++]);
  }
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
  if (!CheckPixelAccess("writing pixels")) return;
  if (colors.size() != static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height)) {
    Log::Error("Texture2D '{}': SetPixels32 needs {} colours, got {}", name, image_.width * image_.height, colors.size());
    return;
  }
  std::size_t i = 0;
  for (int y = 0; y < image_.height; ++y) {
    // SetPixel turns the Color back into bytes, so what gets stored is the result of that round
    // trip.
    for (int x = 0; x < image_.width; ++x) SetPixel(x, y, Color::FromColor32(colors[i++]));
  }
}

void Texture2D::Apply() {
  // Without pixels there is nothing new to publish; the renderer's copy stands.
  if (pixelsDropped_) return;
  // Set for a picture in a page as well, so that its own copy is refreshed if it is ever drawn
  // alone.
  dirty_ = true;
  if (!page_) return;
  if (page_->pixelsDropped()) {
    // The page can no longer be written: from now on this picture is drawn on its own.
    LeavePage();
    return;
  }
  // The frame is rewritten along with the picture, since it repeats the edge pixels that may just
  // have changed. The page's Apply only marks it dirty, so several pictures changed between two
  // draws cost one upload of the page.
  TexturePacker::CopyWithBorder(image_, page_->image_, pagePlace_.x, pagePlace_.y, pageBorder_);
  page_->Apply();
}

// With changes still waiting to be published the pixels stay for now; Upload or PlaceInPage drops
// them once they have been passed on.
void Texture2D::MarkNoLongerReadable() {
  if (renderTarget_) return;
  readable_ = false;
  // Already uploaded (or packed) and nothing waiting to be published: the copy the renderer
  // (or the page) has is all.
  if (page_ || (handle_ && !dirty_)) DropPixels();
}

// The page must already hold this picture's pixels, because an unreadable picture frees its own at
// the end. For a 64x32 picture at (64, 32) in a 256x128 page the rectangle starts at u = 0.25, v =
// (128 - 64) / 128 = 0.5 and is 0.25 wide and high.
void Texture2D::PlaceInPage(std::shared_ptr<Texture2D> page, IntRect place, int border) {
  if (!page || page.get() == this || renderTarget_) return;
  const float pageWidth = static_cast<float>(page->width());
  const float pageHeight = static_cast<float>(page->height());
  page_ = std::move(page);
  pagePlace_ = place;
  pageBorder_ = border;
  // Rows count from the page's top; uvs from its bottom.
  pageRect_ = Rect(static_cast<float>(place.x) / pageWidth,
                   (pageHeight - static_cast<float>(place.y + place.height)) / pageHeight,
                   static_cast<float>(place.width) / pageWidth, static_cast<float>(place.height) / pageHeight);
  ++sPagePlacements;
  if (!readable_) DropPixels();
}

void Texture2D::LeavePage() {
  // The old place and uv rectangle stay behind and mean something only while page_ is set.
  page_.reset();
  ++sPagePlacements;
}

void Texture2D::DropPixels() {
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity
  // that keptPixelBytes reports. Width and height stay, so layout does not notice.
  std::vector<std::uint8_t>().swap(image_.rgba);
  pixelsDropped_ = true;
}

TextureHandle Texture2D::GetHandle(Renderer& renderer) {
  // The usual case, drawn again by the renderer that has it: nothing to do.
  if (handle_ && !dirty_ && uploadedTo_ == &renderer && filterMode == uploadedFilter_ &&
      uploadedForEngine_ == CurrentEngineSerial()) {
    return handle_;
  }
  return Upload(renderer);
}

bool Texture2D::ReadPixelsAgain() {
  if (!pixelSource_ || page_ || !parts_.empty()) return false;
  PixelImage again;
  // The source fills a separate image, so a failed read or a file that has since changed size
  // leaves this texture as it was.
  if (!pixelSource_(again) || again.width != image_.width || again.height != image_.height ||
      again.rgba.size() != static_cast<std::size_t>(again.width) * static_cast<std::size_t>(again.height) * 4) {
    return false;
  }
  image_ = std::move(again);
  pixelsDropped_ = false;
  dirty_ = true;
  return true;
}

// The order matters: a foreign handle is forgotten first, which lets dropped pixels be read again,
// and only then is it decided whether to create, update or keep the copy.
TextureHandle Texture2D::Upload(Renderer& renderer) {
  if (renderTarget_) return handle_;
  if (handle_ && (uploadedTo_ != &renderer || uploadedForEngine_ != CurrentEngineSerial())) {
    handle_ = 0;  // another renderer's; that one is gone or not ours to touch
    dirty_ = true;
  }
  // Drawn by a renderer that never had it: read again from its source (and let go again).
  if (pixelsDropped_ && !handle_) ReadPixelsAgain();
  if (pixelsDropped_) {
    // The copy can be neither remade nor refiltered; the one there is keeps being drawn.
    if (handle_) return handle_;
    if (!refusalLogged_) {
      refusalLogged_ = true;
      Log::Error("Texture2D '{}': cannot be uploaded to another renderer, its pixels were let go", name);
    }
    return 0;
  }
  // The filter is given when the texture is created, so a new filterMode needs a new texture
  // rather than an update.
  if (handle_ && filterMode != uploadedFilter_) {
    ReleaseHandle();
    dirty_ = true;
  }
  if (!dirty_ && handle_) return handle_;
  if (image_.Empty()) return 0;
  if (!handle_) {
    handle_ = renderer.CreateTexture(image_, filterMode);
    uploadedTo_ = handle_ ? &renderer : nullptr;
    uploadedForEngine_ = CurrentEngineSerial();
    uploadedFilter_ = filterMode;
  } else {
    renderer.UpdateTexture(handle_, image_);
  }
  // dirty_ is still set after a failed creation, so the next draw tries again.
  if (!handle_) return 0;
  ++sUploads;
  dirty_ = false;
  if (!readable_) DropPixels();
  return handle_;
}

std::shared_ptr<Texture2D> Texture2D::WrapUploaded(Renderer& renderer, TextureHandle handle, int width, int height,
                                                   TextureFilter filter) {
  auto texture = std::make_shared<Texture2D>(0, 0);
  if (!handle) return texture;
  texture->handle_ = handle;
  texture->uploadedTo_ = &renderer;
  texture->uploadedForEngine_ = CurrentEngineSerial();
  texture->uploadedFilter_ = filter;
  texture->filterMode = filter;
  // There are no pixels to send, so the texture must start out clean. Having uploadedTo_ set is
  // what lets ReleaseHandle destroy the handle with it.
  texture->dirty_ = false;
  texture->readable_ = false;
  texture->pixelsDropped_ = true;
  texture->image_.width = width;
  texture->image_.height = height;
  return texture;
}

// No renderer is recorded, so the handle stays the caller's to destroy. dirty_ remains true, which
// sends each GetHandle to Upload, where a render target's handle is returned unchecked.
std::shared_ptr<Texture2D> Texture2D::WrapRenderTarget(TextureHandle handle, int width, int height) {
  auto texture = std::make_shared<Texture2D>(0, 0);
  texture->handle_ = handle;
  texture->renderTarget_ = true;
  texture->image_.width = width;
  texture->image_.height = height;
  return texture;
}

}  // namespace engine
