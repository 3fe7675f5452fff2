/*
 * Plays clips while the sound option is on and keeps two records by clip. playingClipHashSet holds
 * the clips started a moment ago, which are not started again until ForgetAfterGuard removes them;
 * currentLoopSFXDict holds the source of each looping clip until StopLoopSFX ends it. The game
 * scene calls keep no state here and pass straight on to GameSceneSound.
 */
#include "services/sound_manager.h"

#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "services/game_scene_sound.h"
#include "storage/option_manager.h"
#include "ui/ngui_tools.h"

namespace quillmap {

bool SoundManager::SoundOptionOn() { return OptionManager::Instance().SFX(); }

bool SoundManager::SoundCanPlay(const std::shared_ptr<engine::AudioClip>& _clip, bool _loop) {
  return SoundCanPlay(_clip, 1.0f, _loop);
}

bool SoundManager::SoundCanPlay(const std::shared_ptr<engine::AudioClip>& _clip, float _volume,
                                bool _loop) {
  if (!SoundOptionOn() || !_clip) return false;
  // A repeat inside the guard time counts as played, but it starts neither a sound nor a loop.
  if (playingClipHashSet.count(_clip) > 0) return true;
  playingClipHashSet.insert(_clip);
  engine::AudioSource* played = ui::NGUITools::PlaySound(_clip, _volume);
  if (_loop && played != nullptr && currentLoopSFXDict.count(_clip) == 0) {
    StartLoop(played, _clip, _volume);
  }
  // Without a running routine the clip would stay blocked for good (an inactive object can
  // start none), so it is free again at once.
  if (!StartRoutine(ForgetAfterGuard(_clip))) playingClipHashSet.erase(_clip);
  return true;
}

void SoundManager::StartLoop(engine::AudioSource* played, const std::shared_ptr<engine::AudioClip>& clip,
                             float volume) {
  engine::AudioSource* source = played;
  // A source that already holds another clip is left alone, and the loop gets a new source on the
  // same object.
  if (source->clip && source->clip != clip) {
    source = source->gameObject()->AddComponent<engine::AudioSource>();
  }
  source->clip = clip;
  source->loop = true;
  source->volume = volume;
  source->Stop();
  source->Play();
  currentLoopSFXDict[clip] = source;
}

// Takes the clip by value, so the routine owns it across the wait; a reference could dangle by
// then.
engine::Routine SoundManager::ForgetAfterGuard(std::shared_ptr<engine::AudioClip> clip) {
  co_await engine::Seconds{kRepeatGuardSeconds};
  playingClipHashSet.erase(clip);
}

void SoundManager::StopLoopSFX(const std::shared_ptr<engine::AudioClip>& _clip) {
  const auto found = currentLoopSFXDict.find(_clip);
  if (found == currentLoopSFXDict.end()) return;
  // The entry goes even when its source no longer exists, because SoundCanPlay starts no loop for
  // a clip still listed.
  if (engine::AudioSource* source = found->second.get()) {
    source->Stop();
    Destroy(source);
  }
  currentLoopSFXDict.erase(found);
}

void SoundManager::PlayGameSceneSound(EGameSceneSound sound) {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(sound);
}

// The delay must be passed as a float: 0.5 without the f is ambiguous between this and the bool
// overload.
void SoundManager::PlayGameSceneSound(EGameSceneSound sound, float delay) {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(sound, delay);
}

void SoundManager::PlayGameSceneSound(EGameSceneSound sound, bool loop) {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(sound, loop);
}

void SoundManager::StopGameSceneSound(EGameSceneSound sound) {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->StopSound(sound);
}

}  // namespace quillmap
