#pragma once
// Plays a clip on its own channel (or on the music channel when useMusicChannel is set).
// Volume, mute and loop changes apply from the next frame.

#include <memory>

#include "engine/audio_clip.h"
#include "engine/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;  // plays when it becomes enabled
  bool useMusicChannel = false;

  void Play();
  void Stop();
  void Pause() { Stop(); }
  bool isPlaying() const;
  // Fire and forget on a free channel; does not touch this source's own channel.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float EffectiveVolume(float scale = 1.0f) const;
  int channel_ = -1;
  bool playingMusic_ = false;
  float appliedVolume_ = -1.0f;
};

}  // namespace engine
