#pragma once
// The real machine: an SDL2 window with an SDL_Renderer, its events, SDL_mixer sound,
// SDL_image pictures and SDL_ttf glyphs. Headless runs use SDL's offscreen video with a
// software renderer and the dummy audio driver, so they need no display and no sound card.

#include <SDL2/SDL.h>

#include "engine/platform.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_event_translator.h"
#include "engine/sdl/sdl_font_rasterizer.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/sdl/sdl_renderer.h"

namespace engine::sdl {

class SdlPlatform final : public Platform {
 public:
  SdlPlatform() = default;
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  bool Init(const WindowConfig& config, std::string& error) override;
  void Shutdown() override;

  Renderer& renderer() override { return renderer_; }
  ImageCodec& images() override { return images_; }
  FontRasterizer& fonts() override { return fonts_; }
  AudioDevice& audio() override { return audio_; }

  std::vector<PlatformEvent> PollEvents() override;

  void SetFullscreen(bool fullscreen) override;
  bool IsFullscreen() const override;
  void SetWindowSize(int width, int height) override;

  double NowSeconds() const override;
  void SleepSeconds(double seconds) override;
  bool WaitForEvent(double timeoutSeconds) override;

  bool OpenURL(const std::string& url) override;
  std::string SystemLocale() const override;
  bool SetClipboardText(const std::string& utf8) override;

  // Why the sound device could not be opened; empty when it could (or was not tried).
  const std::string& audioError() const { return audioError_; }

 private:
  static void PrepareEnvironment(const WindowConfig& config);
  bool CreateRenderer(const WindowConfig& config, std::string& error);
  WindowGeometry Geometry() const;

  SDL_Window* window_ = nullptr;
  bool initialized_ = false;
  bool audioSubsystem_ = false;
  std::string audioError_;
  SdlRenderer renderer_;
  SdlImageCodec images_;
  SdlFontRasterizer fonts_;
  SdlAudioDevice audio_;
};

}  // namespace engine::sdl
