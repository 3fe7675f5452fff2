#pragma once
// The game's sound effects by name. The scene sets clipList (one entry per EGameSceneSound
// member, with its clip and volume); a scene that leaves it empty gets every member's file
// from assets/Sound. Nothing plays while the sound option is off.
//
//   if (auto* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);

#include <map>
#include <optional>
#include <vector>

#include "engine/ref.h"
#include "engine/routine.h"
#include "services/e_game_scene_sound.h"
#include "services/sfx_clip.h"
#include "services/sound_manager.h"

namespace engine {
class Resources;
}

namespace quillmap {

class GameSceneSound : public SoundManager {
 public:
  static constexpr const char* kSoundFolder = "Sound/";

  // The scene's instance, searched for when none is stored; never made.
  static GameSceneSound* Instance();

  std::vector<SFXClip> clipList;
  // Built once from clipList (on the first start or the first play, whichever is first).
  std::optional<std::map<EGameSceneSound, SFXClip>> sfxClipDict;

  void PlaySound(EGameSceneSound sound);
  void PlaySoundNSetVolume(EGameSceneSound sound, float _volume);
  // After delay seconds of game time.
  void PlaySound(EGameSceneSound sound, float delay);
  void PlaySound(EGameSceneSound sound, bool loop);
  void StopSound(EGameSceneSound sound);

  // One entry per member whose file exists under assets/Sound (volume 1); each missing file
  // is reported once.
  static std::vector<SFXClip> LoadClipList(engine::Resources& resources);
  // Builds sfxClipDict when it does not exist yet. An entry that names no member, or a second
  // entry for one member, is reported as an error and left out.
  void BuildTable();

  void Start() override;
  void OnDestroy() override;

 private:
  const SFXClip* Entry(EGameSceneSound sound);
  engine::Routine PlayLater(EGameSceneSound sound, float delay);

  inline static engine::Ref<GameSceneSound> _instance;
};

}  // namespace quillmap
