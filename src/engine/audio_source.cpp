/*
 * Drives one playing clip through the engine's AudioSystem, either on a numbered channel or on the
 * shared music channel. Play stops what this source had running, starts the clip and records where
 * it went; Stop, isPlaying and Update then work from that record, channel_ or playingMusic_.
 */
#include "engine/audio_source.h"

#include "engine/engine.h"

namespace engine {

float AudioSource::EffectiveVolume(float scale) const { return mute ? 0.0f : volume * scale; }

void AudioSource::Play() {
  if (!engine()) return;
  Stop();
  if (!clip) return;
  AudioSystem& audio = engine()->audio();
  if (useMusicChannel) {
    audio.PlayMusic(clip, loop, EffectiveVolume());
    // PlayMusic returns nothing, so the outcome is read back by asking whether this clip is now
    // the current one.
    playingMusic_ = audio.currentMusic() == clip.get();
  } else {
    channel_ = audio.PlaySound(clip, EffectiveVolume(), loop);
  }
  appliedVolume_ = EffectiveVolume();
}

void AudioSource::Stop() {
  if (!engine()) return;
  AudioSystem& audio = engine()->audio();
  if (channel_ >= 0) audio.StopChannel(channel_);
  channel_ = -1;
  // Another source may have put its own clip on the music channel since; that music is left
  // playing.
  if (playingMusic_ && audio.currentMusic() == clip.get()) audio.StopMusic();
  playingMusic_ = false;
}

bool AudioSource::isPlaying() const {
  if (!engine()) return false;
  AudioSystem& audio = engine()->audio();
  if (playingMusic_) return audio.currentMusic() == clip.get() && audio.IsMusicPlaying();
  return audio.IsChannelPlaying(channel_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!engine() || !oneShot) return;
  engine()->audio().PlaySound(oneShot, EffectiveVolume(volumeScale), false);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  float wanted = EffectiveVolume();
  if (wanted == appliedVolume_) return;
  appliedVolume_ = wanted;
  AudioSystem& audio = engine()->audio();
  if (channel_ >= 0) audio.SetChannelVolume(channel_, wanted);
  if (playingMusic_) audio.SetMusicVolume(wanted);
}

}  // namespace engine
