#pragma once
// The engine's side of sound: the device, one-shot plays and the music channel. With no
// usable device everything is silent and the log says so once.

#include <memory>

#include "engine/audio_clip.h"
#include "engine/platform.h"

namespace engine {

class AudioSystem {
 public:
  explicit AudioSystem(AudioDevice& device) : device_(device) {}

  bool available();
  AudioDevice& device() { return device_; }

  // Channel number or -1.
  int PlaySound(const std::shared_ptr<AudioClip>& clip, float volume, bool loop);
  void StopChannel(int channel);
  bool IsChannelPlaying(int channel) const;
  void SetChannelVolume(int channel, float volume);

  void PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume);
  void StopMusic();
  bool IsMusicPlaying() const;
  void SetMusicVolume(float volume);
  const AudioClip* currentMusic() const { return currentMusic_.get(); }

  // Multiplies every volume (0..1).
  float masterVolume = 1.0f;

 private:
  AudioDevice& device_;
  bool checked_ = false;
  bool available_ = false;
  std::shared_ptr<AudioClip> currentMusic_;
};

}  // namespace engine
