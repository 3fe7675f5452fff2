/*
 * Turns sounds into their names and back. Parsing compares against what ToString returns, so a
 * name is spelled in one place only.
 */
#include "services/e_game_scene_sound.h"

namespace quillmap {

std::string ToString(EGameSceneSound sound) {
  switch (sound) {
    case EGameSceneSound::ButtonClick: return "ButtonClick";
    case EGameSceneSound::BlockClick: return "BlockClick";
    case EGameSceneSound::Flag: return "Flag";
    case EGameSceneSound::Explosion: return "Explosion";
    case EGameSceneSound::CollectMine: return "CollectMine";
    case EGameSceneSound::CameraShutter: return "CameraShutter";
    case EGameSceneSound::Dogbark: return "Dogbark";
    case EGameSceneSound::TaDa: return "TaDa";
  }
  // A value outside the enum becomes its number, so 12 gives "12", which ParseGameSceneSound does
  // not accept.
  return std::to_string(static_cast<int>(sound));
}

std::optional<EGameSceneSound> ParseGameSceneSound(const std::string& name) {
  for (EGameSceneSound sound : kAllGameSceneSounds) {
    if (ToString(sound) == name) return sound;
  }
  return std::nullopt;
}

}  // namespace quillmap
