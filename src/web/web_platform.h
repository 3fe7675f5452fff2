#pragma once
// The browser's platform: the SDL backend draws, plays sound and reads input as on desktop
// (SDL's emscripten video, audio and events); what a phone browser does its own way goes to
// the page instead: web addresses open in a new tab, the game's own pictures are shared with
// the Web Share API or downloaded, text goes to the clipboard API.

#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/sdl/sdl_platform.h"

namespace web {

class WebPlatform final : public engine::Platform {
 public:
  bool Init(const engine::WindowConfig& config, std::string& error) override { return sdl_.Init(config, error); }
  void Shutdown() override { sdl_.Shutdown(); }

  engine::Renderer& renderer() override { return sdl_.renderer(); }
  engine::ImageCodec& images() override { return sdl_.images(); }
  engine::FontRasterizer& fonts() override { return sdl_.fonts(); }
  engine::AudioDevice& audio() override { return sdl_.audio(); }

  std::vector<engine::PlatformEvent> PollEvents() override { return sdl_.PollEvents(); }

  void SetFullscreen(bool fullscreen) override;
  bool IsFullscreen() const override;
  void SetWindowSize(int width, int height) override { sdl_.SetWindowSize(width, height); }

  double NowSeconds() const override { return sdl_.NowSeconds(); }
  // The browser drives the frames; nobody sleeps on its only thread.
  void SleepSeconds(double) override {}

  // http and https open in a new tab; a file address (the application has already checked
  // that it names a file the game wrote) is handed to the page's share or download.
  bool OpenURL(const std::string& url) override;
  std::string SystemLocale() const override { return sdl_.SystemLocale(); }
  bool SetClipboardText(const std::string& utf8) override;

 private:
  engine::sdl::SdlPlatform sdl_;
};

}  // namespace web
