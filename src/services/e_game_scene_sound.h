#pragma once
// The game's sound effects. Each member's name is also the name of its clip entry in the scene
// and of its file, assets/Sound/<name>.wav.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quillmap {

enum class EGameSceneSound : std::int32_t {
  ButtonClick = 0,
  BlockClick = 1,
  Flag = 2,
  Explosion = 3,
  CollectMine = 4,
  CameraShutter = 5,
  Dogbark = 6,
  TaDa = 7,
};

inline constexpr std::array<EGameSceneSound, 8> kAllGameSceneSounds = {
    EGameSceneSound::ButtonClick, EGameSceneSound::BlockClick,    EGameSceneSound::Flag,
    EGameSceneSound::Explosion,   EGameSceneSound::CollectMine,   EGameSceneSound::CameraShutter,
    EGameSceneSound::Dogbark,     EGameSceneSound::TaDa,
};

std::string ToString(EGameSceneSound sound);
// The member of exactly that name (case-sensitive), or none.
std::optional<EGameSceneSound> ParseGameSceneSound(const std::string& name);

}  // namespace quillmap
