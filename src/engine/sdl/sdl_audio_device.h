#pragma once
// Sound effects and music through SDL_mixer. When no output can be opened the device stays
// unavailable and every call is a harmless no-op (the engine says so once in its log).

#include <map>
#include <memory>

#include "engine/platform.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine::sdl {

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice() = default;
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Needs SDL's audio subsystem. Returns false (and why) when no device could be opened.
  bool Open(std::string& error);
  void Close();

  bool Available() const override { return open_; }
  SoundHandle LoadSound(const std::vector<std::uint8_t>& fileBytes) override;
  int PlaySound(SoundHandle sound, float volume, bool loop) override;
  void StopChannel(int channel) override;
  bool IsChannelPlaying(int channel) const override;
  void SetChannelVolume(int channel, float volume) override;

  MusicHandle LoadMusic(const std::vector<std::uint8_t>& fileBytes) override;
  void PlayMusic(MusicHandle music, bool loop) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override;
  void SetMusicVolume(float volume) override;

 private:
  // SDL_mixer streams music from its source while it plays, so the file bytes stay here.
  struct Music {
    std::unique_ptr<std::vector<std::uint8_t>> bytes;
    Mix_Music* music = nullptr;
  };

  bool ValidChannel(int channel) const;

  bool open_ = false;
  int channelCount_ = 0;
  std::uint32_t nextHandle_ = 1;
  std::map<SoundHandle, Mix_Chunk*> sounds_;
  std::map<MusicHandle, Music> music_;
};

}  // namespace engine::sdl
