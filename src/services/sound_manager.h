#pragma once
// Plays short sound effects through the UI's sound call while the sound option is on. A clip
// asked for again within 0.07 s of game time is not started a second time (a cascade of cell
// opens clicks once), and a clip may be kept looping on a sound source of its own.

#include <map>
#include <memory>
#include <set>

#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "services/e_game_scene_sound.h"

namespace engine {
class AudioSource;
}

namespace quillmap {

class SoundManager : public engine::Component {
 public:
  static constexpr double kRepeatGuardSeconds = 0.07;

  std::map<std::shared_ptr<engine::AudioClip>, engine::Ref<engine::AudioSource>> currentLoopSFXDict;
  std::set<std::shared_ptr<engine::AudioClip>> playingClipHashSet;

  bool SoundCanPlay(const std::shared_ptr<engine::AudioClip>& _clip, bool _loop);
  // false when the sound option is off or there is no clip; true when the clip was played or
  // had just been started.
  bool SoundCanPlay(const std::shared_ptr<engine::AudioClip>& _clip, float _volume, bool _loop);
  void StopLoopSFX(const std::shared_ptr<engine::AudioClip>& _clip);

  // Forward to the scene's GameSceneSound; nothing happens when the scene has none.
  static void PlayGameSceneSound(EGameSceneSound sound);
  static void PlayGameSceneSound(EGameSceneSound sound, float delay);
  static void PlayGameSceneSound(EGameSceneSound sound, bool loop);
  static void StopGameSceneSound(EGameSceneSound sound);

  static bool SoundOptionOn();

 private:
  void StartLoop(engine::AudioSource* played, const std::shared_ptr<engine::AudioClip>& clip, float volume);
  engine::Routine ForgetAfterGuard(std::shared_ptr<engine::AudioClip> clip);
};

}  // namespace quillmap
