/*
 * Passes sound requests on to the audio device, which is asked once whether it can be used. Clips
 * supply their decoded handles, and the current music's clip is held by a shared pointer until
 * StopMusic or other music replaces it.
 */
#include "engine/audio_system.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {
namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

bool AudioSystem::available() {
  if (!checked_) {
    checked_ = true;
    available_ = device_.Available();
    if (!available_) Log::Info("Audio: no audio device; the game runs silent");
  }
  return available_;
}

int AudioSystem::PlaySound(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  if (!clip || !available()) return -1;
  SoundHandle sound = clip->GetSound(device_);
  if (!sound) {
    Log::Warning("Audio: '{}' cannot be played", clip->name);
    return -1;
  }
  // A volume of 0.8 under a masterVolume of 0.5 reaches the device as 0.4.
  return device_.PlaySound(sound, Clamp01(volume * masterVolume), loop);
}

void AudioSystem::StopChannel(int channel) {
  if (channel >= 0 && available()) device_.StopChannel(channel);
}

bool AudioSystem::IsChannelPlaying(int channel) const {
  // Reads the stored flag because available() is not const; until that has been called once, the
  // answer is false.
  return channel >= 0 && available_ && device_.IsChannelPlaying(channel);
}

void AudioSystem::SetChannelVolume(int channel, float volume) {
  if (channel >= 0 && available()) device_.SetChannelVolume(channel, Clamp01(volume * masterVolume));
}

void AudioSystem::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
  if (!clip || !available()) return;
  MusicHandle music = clip->GetMusic(device_);
  if (!music) {
    Log::Warning("Audio: music '{}' cannot be played", clip->name);
    return;
  }
  // Set only once the handle is known to be good, so a clip that fails to load leaves
  // currentMusic() as it was.
  currentMusic_ = clip;
  device_.SetMusicVolume(Clamp01(volume * masterVolume));
  device_.PlayMusic(music, loop);
}

void AudioSystem::StopMusic() {
  currentMusic_.reset();
  if (available()) device_.StopMusic();
}

bool AudioSystem::IsMusicPlaying() const { return available_ && device_.IsMusicPlaying(); }

void AudioSystem::SetMusicVolume(float volume) {
  if (available()) device_.SetMusicVolume(Clamp01(volume * masterVolume));
}

}  // namespace engine
