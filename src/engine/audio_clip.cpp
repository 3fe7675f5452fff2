/*
 * Each clip keeps one sound handle and one music handle, tied to the device last asked; a failed
 * load is kept as 0 and not tried again for that device.
 */
#include "engine/audio_clip.h"

namespace engine {

SoundHandle AudioClip::GetSound(AudioDevice& device) {
  if (soundDevice_ != &device) {
    soundDevice_ = &device;
    sound_ = device.Available() && !bytes.empty() ? device.LoadSound(bytes) : 0;
  }
  return sound_;
}

MusicHandle AudioClip::GetMusic(AudioDevice& device) {
  if (musicDevice_ != &device) {
    musicDevice_ = &device;
    music_ = device.Available() && !bytes.empty() ? device.LoadMusic(bytes) : 0;
  }
  return music_;
}

}  // namespace engine
