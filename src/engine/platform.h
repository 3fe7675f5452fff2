#pragma once
// The one seam between the engine and the machine. Everything the engine needs from the
// operating system goes through these small interfaces: the SDL backend (engine/sdl)
// implements them for real, the null platform (engine/null_platform.h) records what is
// asked of it so a whole scene can run inside a unit test.
//
// Coordinates: window pixels with the origin at the bottom-left corner and y growing upwards,
// for input and for drawing alike. The SDL backend does the flip.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/safe_area.h"

namespace engine {

// RGBA8 pixels, straight alpha, rows stored from the top row down (as image files keep them).
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  bool Empty() const { return width <= 0 || height <= 0; }
};

struct IntRect {
  int x = 0;  // left, pixels from the window's left edge
  int y = 0;  // bottom, pixels from the window's bottom edge
  int width = 0;
  int height = 0;
};

struct IntSize {
  int width = 0;
  int height = 0;
};

// ---------------------------------------------------------------------------------------
// Drawing

using TextureHandle = std::uint32_t;  // 0 = no texture (untextured, vertex colour only)

struct GeometryVertex {
  float x = 0, y = 0;           // window pixels, bottom-left origin
  float u = 0, v = 0;           // texture coordinates, (0,0) = top-left texel of the image
  float r = 1, g = 1, b = 1, a = 1;  // vertex colour, multiplied with the texel
};

// Alpha: src * a + dst * (1 - a). Additive: dst + src * a. Multiply: dst * src (colour only;
// the engine uses it to cover what lies under a layer drawn offscreen).
enum class BlendMode { Alpha, Additive, Multiply };
enum class TextureFilter { Linear, Nearest };

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual TextureHandle CreateTexture(const PixelImage& image, TextureFilter filter) = 0;
  virtual void UpdateTexture(TextureHandle texture, const PixelImage& image) = 0;
  // A texture of transparent black whose pixels arrive in pieces (UpdateTextureRect): pages
  // of pictures are filled picture by picture, never held whole on the CPU.
  virtual TextureHandle CreateBlankTexture(int width, int height, TextureFilter filter) = 0;
  // Writes the image with its top-left pixel at (x, y), rows from the top; what would fall
  // outside the texture is refused whole.
  virtual void UpdateTextureRect(TextureHandle texture, int x, int y, const PixelImage& image) = 0;
  virtual void DestroyTexture(TextureHandle texture) = 0;

  // An offscreen target that can later be drawn as a texture (used by the blur effect).
  virtual TextureHandle CreateRenderTarget(int width, int height) = 0;
  // 0 draws to the window again.
  virtual void SetRenderTarget(TextureHandle target) = 0;

  virtual void BeginFrame() = 0;
  virtual void Clear(float r, float g, float b, float a) = 0;
  // Scissor in pixels of the current target; nullopt removes it.
  virtual void SetClipRect(std::optional<IntRect> clip) = 0;
  virtual void SetBlendMode(BlendMode mode) = 0;
  // One batch of triangles with one texture: indices are triples into vertices.
  virtual void DrawGeometry(TextureHandle texture, const GeometryVertex* vertices, int vertexCount,
                            const int* indices, int indexCount) = 0;
  // The whole of a texture the size of the window, drawn pixel for pixel over the window with
  // the current blend mode and clip. Renderers with an exact copy of their own override it.
  virtual void DrawWholeTexture(TextureHandle texture) {
    const IntSize size = OutputSize();
    const float w = static_cast<float>(size.width);
    const float h = static_cast<float>(size.height);
    const GeometryVertex quad[4] = {{0, 0, 0, 1}, {0, h, 0, 0}, {w, h, 1, 0}, {w, 0, 1, 1}};
    static constexpr int kQuad[6] = {0, 1, 2, 2, 3, 0};
    DrawGeometry(texture, quad, 4, kQuad, 6);
  }
  // Pixels of the current target (the whole of it), rows from the top down.
  virtual PixelImage ReadPixels() = 0;
  virtual void Present() = 0;

  // Size in pixels of what is drawn into (the window's drawable area).
  virtual IntSize OutputSize() const = 0;
  // The longest side a texture may have here; 0 when the renderer names no limit.
  virtual int MaxTextureSide() const = 0;
};

// ---------------------------------------------------------------------------------------
// Images and text

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  // Decodes an image file held in memory. On failure returns false and says why in error.
  virtual bool Decode(const std::vector<std::uint8_t>& bytes, PixelImage& out,
                      std::string& error) = 0;
  virtual bool EncodePng(const PixelImage& image, std::vector<std::uint8_t>& out,
                         std::string& error) = 0;
};

using FontHandle = std::uint32_t;  // 0 = no font

struct FontMetrics {
  int ascent = 0;      // pixels above the baseline
  int descent = 0;     // pixels below the baseline (positive)
  int lineHeight = 0;  // distance between baselines
};

struct GlyphBitmap {
  PixelImage image;  // white with alpha coverage; may be empty (a space)
  int advance = 0;   // pen advance in pixels
  int bearingX = 0;  // left edge of the image relative to the pen
  int bearingY = 0;  // top edge of the image above the baseline
};

class FontRasterizer {
 public:
  virtual ~FontRasterizer() = default;
  // pixelSize is the font's nominal height in pixels. Returns 0 when the file can't be used.
  virtual FontHandle LoadFont(const std::string& path, int pixelSize) = 0;
  virtual FontMetrics Metrics(FontHandle font) = 0;
  virtual bool RasterizeGlyph(FontHandle font, char32_t codepoint, GlyphBitmap& out) = 0;
  virtual int Kerning(FontHandle font, char32_t left, char32_t right) = 0;
};

// ---------------------------------------------------------------------------------------
// Sound

using SoundHandle = std::uint32_t;  // 0 = none
using MusicHandle = std::uint32_t;  // 0 = none

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // False when the machine has no usable audio output; every call below is then harmless.
  virtual bool Available() const = 0;
  virtual SoundHandle LoadSound(const std::vector<std::uint8_t>& fileBytes) = 0;
  // Returns a channel number, or -1 when the sound could not be started.
  virtual int PlaySound(SoundHandle sound, float volume, bool loop) = 0;
  virtual void StopChannel(int channel) = 0;
  virtual bool IsChannelPlaying(int channel) const = 0;
  virtual void SetChannelVolume(int channel, float volume) = 0;

  virtual MusicHandle LoadMusic(const std::vector<std::uint8_t>& fileBytes) = 0;
  virtual void PlayMusic(MusicHandle music, bool loop) = 0;
  virtual void StopMusic() = 0;
  virtual bool IsMusicPlaying() const = 0;
  virtual void SetMusicVolume(float volume) = 0;
};

// ---------------------------------------------------------------------------------------
// Input events

enum class Key {
  Unknown,
  Escape,  // also the Android back button
  Enter, Space, Backspace, Tab, Delete,
  Left, Right, Up, Down,
  PageUp, PageDown, Home, End,
  Plus, Minus,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
};

enum class PlatformEventType {
  Quit,
  WindowResized,  // width/height hold the new drawable size
  FocusLost,
  FocusGained,
  MouseDown,      // button: 0 left (primary), 1 right (secondary), 2 middle
  MouseUp,
  MouseMove,
  MouseWheel,     // wheelY: positive scrolls away from the user (zoom in)
  TouchDown,      // fingerId identifies the finger while it is down
  TouchUp,
  TouchMove,
  KeyDown,
  KeyUp,
  TextInput,      // text holds UTF-8
  WindowExposed,  // the window's picture was lost or uncovered and must be drawn again
};

struct PlatformEvent {
  PlatformEventType type = PlatformEventType::Quit;
  float x = 0, y = 0;  // pixels, bottom-left origin (mouse and touch)
  int button = 0;
  std::int64_t fingerId = 0;
  float wheelY = 0;
  Key key = Key::Unknown;
  bool repeat = false;  // key auto-repeat
  int width = 0, height = 0;
  std::string text;
};

// ---------------------------------------------------------------------------------------
// The window and the rest of the system

struct WindowConfig {
  std::string title = "Quillmap";
  int width = 1280;
  int height = 800;
  bool fullscreen = false;
  bool resizable = true;
  bool headless = false;  // offscreen video and dummy audio
};

class Platform {
 public:
  virtual ~Platform() = default;

  virtual bool Init(const WindowConfig& config, std::string& error) = 0;
  virtual void Shutdown() = 0;

  virtual Renderer& renderer() = 0;
  virtual ImageCodec& images() = 0;
  virtual FontRasterizer& fonts() = 0;
  virtual AudioDevice& audio() = 0;

  // Everything that happened since the last call, in order.
  virtual std::vector<PlatformEvent> PollEvents() = 0;

  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual bool IsFullscreen() const = 0;
  virtual void SetWindowSize(int width, int height) = 0;

  // Wall clock in seconds from an arbitrary start; only differences matter.
  virtual double NowSeconds() const = 0;
  virtual void SleepSeconds(double seconds) = 0;
  // Waits until an event is ready for PollEvents or the time is up, whichever comes first;
  // true when an event is ready. A platform that cannot wait on its events sleeps instead.
  virtual bool WaitForEvent(double timeoutSeconds) {
    SleepSeconds(timeoutSeconds);
    return false;
  }

  // Hands an address to the system's default handler. The caller checks the address.
  virtual bool OpenURL(const std::string& url) = 0;
  // The user's preferred locale, e.g. "ja_JP" or "en-US"; empty when unknown.
  virtual std::string SystemLocale() const = 0;
  virtual bool SetClipboardText(const std::string& utf8) = 0;
  // What the system's bars and the display's cut-outs cover (none on a desktop window).
  virtual SafeArea SafeAreaInsets() const { return {}; }
};

}  // namespace engine
