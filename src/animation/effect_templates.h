#pragma once
// The look of the game's effects: one template per effect, built from the UI atlas's effect
// sprites (a sprite the atlas lacks shows as a plain magenta square, so the hole is seen). The
// scene assembly registers them and hands them to the board, the result popups and the world
// map, which take instances from the object pool.
//
//   animation::RegisterEffectTemplates(scene);
//   tileManager->flagEffectTemplate = scene.GetTemplate(animation::EffectTemplateNames::Flag);

namespace engine {
class Scene;
}

namespace animation {

struct EffectTemplateNames {
  static constexpr const char* TileOpen = "Effect_TileOpen";      // TileOpenEffect
  static constexpr const char* Flag = "Effect_Flag";              // FlagEffect, returns after 0.5 s
  static constexpr const char* FlagWBT = "Effect_FlagWBT";        // FlagEffectWBT, after 0.5 s
  static constexpr const char* Touch = "Effect_Touch";            // a ring that widens, after 0.35 s
  static constexpr const char* UndoPosition = "Effect_UndoPosition";  // marker, returned by its user
  static constexpr const char* HintSpin = "Effect_HintSpin";      // HintBeforeEffect
  static constexpr const char* HintResult = "Effect_HintResult";  // HintEffect, returned by its user
  static constexpr const char* MineCollect = "Effect_MineCollect";  // MineCollectEffect
  static constexpr const char* StarCollect = "Effect_StarCollect";  // StarCollectEffect
  static constexpr const char* MineFirework = "Effect_MineFirework";  // MineFireworkEffect
};

// Registers every template above with the scene (loads the UI atlas once).
void RegisterEffectTemplates(engine::Scene& scene);

}  // namespace animation
