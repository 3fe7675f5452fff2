#pragma once
// A Platform without a machine behind it, for tests and headless tools: it records what is
// drawn, keeps a fake clock, and plays no sound. A real ImageCodec or FontRasterizer (the SDL
// backend's) can be lent to it when a test needs real image decoding or glyphs; without one,
// images decode only from the uncompressed PNGs its own encoder writes and fonts are boxes.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform.h"

namespace engine {

struct RecordedDrawCall {
  TextureHandle texture = 0;
  TextureHandle target = 0;  // 0: the window
  BlendMode blend = BlendMode::Alpha;
  std::optional<IntRect> clip;
  // Filled only while the renderer records vertices; the counts are kept either way.
  std::vector<GeometryVertex> vertices;
  std::vector<int> indices;
  int vertexCount() const { return vertexCount_; }
  int indexCount() const { return indexCount_; }

 private:
  friend class NullRenderer;
  int vertexCount_ = 0;
  int indexCount_ = 0;
};

class NullRenderer : public Renderer {
 public:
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
  PixelImage ReadPixels() override;
  void Present() override;
  IntSize OutputSize() const override { return size_; }
  int MaxTextureSide() const override { return maxTextureSide; }

  void SetOutputSize(int width, int height) { size_ = {width, height}; }
  // Calls since the last BeginFrame (the frame being drawn, or the last one once presented).
  const std::vector<RecordedDrawCall>& drawCalls() const { return frameCalls_; }
  // Draw calls of the current frame into the window only (no offscreen passes).
  std::vector<const RecordedDrawCall*> windowDrawCalls() const;
  int frameCount() const { return frames_; }
  int liveTextureCount() const { return static_cast<int>(textures_.size()); }
  const PixelImage* TextureImage(TextureHandle texture) const;
  // The bytes of every texture held (what a real renderer would keep of the pictures).
  std::size_t liveTextureBytes() const;
  // Keep vertex copies (on by default; a benchmark may turn it off).
  // Off, a draw costs what a sink should: nothing is copied or allocated (benchmarks).
  bool recordVertices = true;
  // What MaxTextureSide answers (0: no limit); CreateTexture does not enforce it.
  int maxTextureSide = 0;
  // The colour ReadPixels fills with: the last Clear of the window.
  float clearColor[4] = {0, 0, 0, 1};

 private:
  IntSize size_{1280, 800};
  std::map<TextureHandle, PixelImage> textures_;
  std::map<TextureHandle, IntSize> targets_;
  TextureHandle nextHandle_ = 1;
  TextureHandle currentTarget_ = 0;
  std::optional<IntRect> clip_;
  BlendMode blend_ = BlendMode::Alpha;
  std::vector<RecordedDrawCall> frameCalls_;
  int frames_ = 0;
};

// Encodes uncompressed ("stored") PNGs and decodes those same files; anything else fails.
class NullImageCodec : public ImageCodec {
 public:
  bool Decode(const std::vector<std::uint8_t>& bytes, PixelImage& out, std::string& error) override;
  bool EncodePng(const PixelImage& image, std::vector<std::uint8_t>& out, std::string& error) override;
};

// Every glyph a box of half the pixel size wide and the ascent tall; a space is empty.
class NullFontRasterizer : public FontRasterizer {
 public:
  FontHandle LoadFont(const std::string& path, int pixelSize) override;
  FontMetrics Metrics(FontHandle font) override;
  bool RasterizeGlyph(FontHandle font, char32_t codepoint, GlyphBitmap& out) override;
  int Kerning(FontHandle, char32_t, char32_t) override { return 0; }

 private:
  std::vector<int> sizes_;
};

struct RecordedSound {
  SoundHandle sound = 0;
  float volume = 0;
  bool loop = false;
  int channel = -1;
};

// Silent. When `available` is set it pretends to play and records what it was asked.
class NullAudioDevice : public AudioDevice {
 public:
  bool available = false;

  bool Available() const override { return available; }
  SoundHandle LoadSound(const std::vector<std::uint8_t>& fileBytes) override;
  int PlaySound(SoundHandle sound, float volume, bool loop) override;
  void StopChannel(int channel) override;
  bool IsChannelPlaying(int channel) const override;
  void SetChannelVolume(int channel, float volume) override;
  MusicHandle LoadMusic(const std::vector<std::uint8_t>& fileBytes) override;
  void PlayMusic(MusicHandle music, bool loop) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override { return musicPlaying_; }
  void SetMusicVolume(float volume) override { musicVolume_ = volume; }

  const std::vector<RecordedSound>& plays() const { return plays_; }
  MusicHandle currentMusic() const { return musicPlaying_ ? music_ : 0; }
  float musicVolume() const { return musicVolume_; }
  float ChannelVolume(int channel) const;
  // Ends every non-looping sound, as if it had played out.
  void FinishSounds();

 private:
  struct Channel {
    bool playing = false;
    bool loop = false;
    float volume = 0;
  };
  std::vector<RecordedSound> plays_;
  std::vector<Channel> channels_;
  std::uint32_t nextHandle_ = 1;
  MusicHandle music_ = 0;
  bool musicPlaying_ = false;
  float musicVolume_ = 1;
};

class NullPlatform : public Platform {
 public:
  NullPlatform();

  bool Init(const WindowConfig& config, std::string& error) override;
  void Shutdown() override {}
  Renderer& renderer() override { return renderer_; }
  ImageCodec& images() override { return codec_ ? *codec_ : nullCodec_; }
  FontRasterizer& fonts() override { return fonts_ ? *fonts_ : nullFonts_; }
  AudioDevice& audio() override { return audio_; }
  std::vector<PlatformEvent> PollEvents() override;
  void SetFullscreen(bool fullscreen) override { fullscreen_ = fullscreen; }
  bool IsFullscreen() const override { return fullscreen_; }
  void SetWindowSize(int width, int height) override;
  double NowSeconds() const override { return clock_; }
  void SleepSeconds(double seconds) override;
  // True at once when an event is queued; else the clock runs on by the whole timeout.
  bool WaitForEvent(double timeoutSeconds) override;
  bool OpenURL(const std::string& url) override;
  std::string SystemLocale() const override { return locale; }
  bool SetClipboardText(const std::string& utf8) override;

  NullRenderer& nullRenderer() { return renderer_; }
  const NullRenderer& nullRenderer() const { return renderer_; }
  NullAudioDevice& nullAudio() { return audio_; }
  // Lends a real codec or rasterizer (not owned; nullptr goes back to the built-in ones).
  void UseImageCodec(ImageCodec* codec) { codec_ = codec; }
  void UseFontRasterizer(FontRasterizer* fonts) { fonts_ = fonts; }

  // Events PollEvents returns next time.
  void QueueEvent(PlatformEvent event) { queued_.push_back(std::move(event)); }
  void AdvanceClock(double seconds) { clock_ += seconds; }
  // Resizes the window as a user would: the renderer's size changes and a WindowResized
  // event is queued.
  void ResizeWindow(int width, int height);

  std::string locale = "en_US";
  bool openUrlSucceeds = true;
  std::vector<std::string> openedUrls;
  std::string clipboard;
  double sleptSeconds = 0;
  // Time spent in WaitForEvent, and how many of those waits there were.
  double waitedSeconds = 0;
  int waits = 0;

 private:
  NullRenderer renderer_;
  NullImageCodec nullCodec_;
  NullFontRasterizer nullFonts_;
  NullAudioDevice audio_;
  ImageCodec* codec_ = nullptr;
  FontRasterizer* fonts_ = nullptr;
  std::vector<PlatformEvent> queued_;
  double clock_ = 0;
  bool fullscreen_ = false;
};

}  // namespace engine
