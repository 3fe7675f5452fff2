/*
 * Builds the effects' object trees on demand. A builder makes a switched-off root, hangs atlas
 * sprites under it, adds the effect component if there is one and points its fields at those
 * sprites. Register wraps the builder in a template function that runs it and only then switches
 * the root on, so the order inside a builder is free as long as it is done before returning.
 * RegisterEffectTemplates obtains one atlas, and all the templates share it.
 */
#include "animation/effect_templates.h"

#include <memory>
#include <string>

#include "animation/auto_destory_effect.h"
#include "animation/flag_effect.h"
#include "animation/hint_before_effect.h"
#include "animation/hint_effect.h"
#include "animation/keyframe_curve.h"
#include "animation/mine_collect_effect.h"
#include "animation/mine_firework_effect.h"
#include "animation/star_collect_effect.h"
#include "animation/tile_open_effect.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "ui/ui_atlas.h"
#include "ui/ui_sprite.h"

namespace animation {
namespace {

using Atlas = std::shared_ptr<ui::UIAtlas>;

// Has to outlast the longest flag tween: the wide ring runs 0.3 + 0.1 = 0.4 s, which leaves 0.1 s
// before the object goes back to the pool.
constexpr float kFlagLifetime = 0.5f;
constexpr float kTouchLifetime = 0.35f;

// Roots are built switched off and switched on by Register once their fields are filled, so
// an effect's first enabling already sees its sprites and times (as a loaded scene would).
engine::GameObject* Root(engine::Scene& scene, engine::GameObject* parent, const char* name) {
  engine::GameObject* root = scene.CreateGameObject(name, parent);
  root->SetActive(false);
  return root;
}

ui::UISprite* Sprite(engine::Scene& scene, engine::GameObject* parent, const Atlas& atlas,
                     const std::string& name, const std::string& sprite, int size, int depth) {
  engine::GameObject* object = scene.CreateGameObject(name, parent);
  // The layer is taken from the parent at build time, so the parent's own layer must be set before
  // its sprites are made.
  object->SetLayer(parent->layer());
  auto* widget = object->AddComponent<ui::UISprite>();
  widget->SetAtlas(atlas);
  widget->SetSpriteName(sprite);
  widget->SetDimensions(size, size);
  widget->SetDepth(depth);
  return widget;
}

// The chip's rise: quick off the cell, slowing at the top.
std::shared_ptr<const KeyframeCurve> RiseCurve() {
  // Built on the first call and shared as const by every chip. The slopes make it run ahead of a
  // straight line: at half time it gives 0.5 + 0.125 * 2.2 - 0.125 * 0.2 = 0.75.
  static const auto curve = std::make_shared<const KeyframeCurve>(
      KeyframeCurve{Keyframe{0, 0, 0, 2.2f}, Keyframe{1, 1, 0.2f, 0}});
  return curve;
}

engine::GameObject* BuildTileOpen(engine::Scene& scene, engine::GameObject* parent, const Atlas& atlas) {
  engine::GameObject* root = Root(scene, parent, EffectTemplateNames::TileOpen);
  // A holder between root and chip: a move of the holder and a move of the chip add up, where two
  // moves on one object would overwrite the same local position.
  engine::GameObject* drift = scene.CreateGameObject("HorMove", root);
  ui::UISprite* chip = Sprite(scene, drift, atlas, "Chip", "fx_open_burst", 56, 20);
  // Child of the chip, not of the holder, so it follows the chip's own movement and scale too.
  Sprite(scene, chip->gameObject(), atlas, "Spark", "fx_open_spark", 28, 21);
  auto* effect = root->AddComponent<TileOpenEffect>();
  effect->spriteTarget = chip;
  effect->horMoveObject = drift;
  effect->curve = RiseCurve();
  return root;
}

engine::GameObject* BuildFlag(engine::Scene& scene, engine::GameObject* parent, const Atlas& atlas) {
  engine::GameObject* root = Root(scene, parent, EffectTemplateNames::Flag);
  ui::UISprite* ring = Sprite(scene, root, atlas, "Ring", "fx_flag_ring", 96, 20);
  ui::UISprite* flag = Sprite(scene, root, atlas, "Flag", "fx_flag", 72, 21);
  auto* effect = root->AddComponent<FlagEffect>();
  effect->spriteFlag = flag;
  effect->spriteTarget = ring;
  // FlagEffect never gives its object back, so this component ends the instance.
  root->AddComponent<AutoDestoryEffect>()->duration = kFlagLifetime;
  return root;
}

engine::GameObject* BuildFlagWBT(engine::Scene& scene, engine::GameObject* parent, const Atlas& atlas) {
  engine::GameObject* root = Root(scene, parent, EffectTemplateNames::FlagWBT);
  ui::UISprite* ring = Sprite(scene, root, atlas, "Ring", "fx_flag_ring", 96, 20);
  // Depth 19 puts the glow behind the ring (20) and the flag (21). No tween touches it, so the
  // half alpha set here holds for the whole life of the instance.
  ui::UISprite* glow = Sprite(scene, root, atlas, "Glow", "ui_glow", 96, 19);
  glow->SetAlpha(0.5f);
  ui::UISprite* flag = Sprite(scene, root, atlas, "Flag", "fx_flag", 72, 21);
  auto* effect = root->AddComponent<FlagEffect>();
  // Must be set before the root is switched on, since Play reads the ring's scale and extra time
  // when it starts.
  effect->ring = FlagEffect::kWideRing;
  effect->spriteFlag = flag;
  effect->spriteAfterTarget1 = glow;
  effect->spriteTarget = ring;
  root->AddComponent<AutoDestoryEffect>()->duration = kFlagLifetime;
  return root;
}

// A widening ring: the flag effect without its flag.
engine::GameObject* BuildTouch(engine::Scene& scene, engine::GameObject* parent, const Atlas& atlas) {
  engine::GameObject* root = Root(scene, parent, EffectTemplateNames::Touch);
  ui::UISprite* ring = Sprite(scene, root, atlas, "Ring", "fx_touch_ring", 64, 30);
  // spriteFlag stays empty on purpose: the readiness check passes over a null object and
  // PlayFlagDrop skips the flag part, leaving only the ring.
  auto* effect = root->AddComponent<FlagEffect>();
  effect->spriteTarget = ring;
  // Gives 0.3 s, and the plain ring adds nothing, so the fade is over 0.05 s before the object is
  // returned. The ring widens from 0.4 to 2 times its 64 units, 25.6 to 128.
  effect->animationTime = kTouchLifetime - 0.05f;
  root->AddComponent<AutoDestoryEffect>()->duration = kTouchLifetime;
  return root;
}

engine::GameObject* BuildUndoPosition(engine::Scene& scene, engine::GameObject* parent, const Atlas& atlas) {
  engine::GameObject* root = Root(scene, parent, EffectTemplateNames::UndoPosition);
  // No effect component and no lifetime here: whoever takes the marker must also give it back.
  Sprite(scene, root, atlas, "Marker", "fx_undo_marker", 80, 20);
  return root;
}

engine::GameObject* BuildHintSpin(engine::Scene& scene, engine::GameObject* parent, const Atlas& atlas) {
  engine::GameObject* root = Root(scene, parent, EffectTemplateNames::HintSpin);
  ui::UISprite* spin = Sprite(scene, root, atlas, "Spin", "fx_hint_spin", 120, 20);
  // A sibling of the ring, not its child, so the ring's turning does not carry the lens along.
  ui::UISprite* find = Sprite(scene, root, atlas, "Find", "fx_hint_find", 84, 21);
  auto* effect = root->AddComponent<HintBeforeEffect>();
  effect->spinObject = spin->gameObject();
  effect->findObject = find->gameObject();
  return root;
}

engine::GameObject* BuildHintResult(engine::Scene& scene, engine::GameObject* parent, const Atlas& atlas) {
  engine::GameObject* root = Root(scene, parent, EffectTemplateNames::HintResult);
  Sprite(scene, root, atlas, "Frame", "fx_hint_frame", 96, 20);
  // Starts as the empty cell, so a mine shows only once SetHintImage has been told of one.
  ui::UISprite* image = Sprite(scene, root, atlas, "Image", HintEffect::kSafeSprite, 70, 21);
  root->AddComponent<HintEffect>()->targetImage = image;
  return root;
}

engine::GameObject* BuildMineCollect(engine::Scene& scene, engine::GameObject* parent, const Atlas& atlas) {
  engine::GameObject* root = Root(scene, parent, EffectTemplateNames::MineCollect);
  ui::UISprite* mine = Sprite(scene, root, atlas, "Mine", "fx_mine", 96, 20);
  // PopInEffect reaches this sprite through PopSprite and scales it from 0 to a random 0.5 to 1.2,
  // so 96 units end between 48 and about 115.
  root->AddComponent<MineCollectEffect>()->spriteMine = mine;
  return root;
}

engine::GameObject* BuildStarCollect(engine::Scene& scene, engine::GameObject* parent, const Atlas& atlas) {
  engine::GameObject* root = Root(scene, parent, EffectTemplateNames::StarCollect);
  ui::UISprite* star = Sprite(scene, root, atlas, "Star", "fx_star", 96, 20);
  root->AddComponent<StarCollectEffect>()->spriteStar = star;
  return root;
}

engine::GameObject* BuildMineFirework(engine::Scene& scene, engine::GameObject* parent, const Atlas& atlas) {
  engine::GameObject* root = Root(scene, parent, EffectTemplateNames::MineFirework);
  ui::UISprite* mine = Sprite(scene, root, atlas, "Mine", "fx_mine", 96, 20);
  ui::UISprite* burst = Sprite(scene, root, atlas, "Firework", "fx_firework_burst", 256, 21);
  auto* effect = root->AddComponent<MineFireworkEffect>();
  effect->spriteMine = mine;
  effect->particleFirework = burst->gameObject();
  effect->startPos = engine::Vector3{0, -200, 0};
  effect->explosionPos = engine::Vector3{0, 150, 0};
  // The burst gets its own off switch, so switching the root on does not by itself show it along
  // with the mine.
  burst->gameObject()->SetActive(false);
  return root;
}

using Builder = engine::GameObject* (*)(engine::Scene&, engine::GameObject*, const Atlas&);

// The name must be the one the builder gives its root; both come from the same EffectTemplateNames
// constant. The atlas is captured by value, so the template keeps it alive after
// RegisterEffectTemplates returns.
void Register(engine::Scene& scene, const char* name, Builder builder, const Atlas& atlas) {
  scene.RegisterTemplate(engine::Template{
      name, [builder, atlas](engine::Scene& target, engine::GameObject* parent) {
        engine::GameObject* root = builder(target, parent, atlas);
        // Last step on purpose: enabling earlier would start effects such as FlagEffect with empty
        // sprite fields, and they would play nothing.
        root->SetActive(true);
        return root;
      }});
}

}  // namespace

void RegisterEffectTemplates(engine::Scene& scene) {
  Atlas atlas = ui::UIAtlas::Load("UI");
  if (!atlas) atlas = ui::UIAtlas::CreateBuiltin();  // every effect sprite then shows as missing
  Register(scene, EffectTemplateNames::TileOpen, BuildTileOpen, atlas);
  Register(scene, EffectTemplateNames::Flag, BuildFlag, atlas);
  Register(scene, EffectTemplateNames::FlagWBT, BuildFlagWBT, atlas);
  Register(scene, EffectTemplateNames::Touch, BuildTouch, atlas);
  Register(scene, EffectTemplateNames::UndoPosition, BuildUndoPosition, atlas);
  Register(scene, EffectTemplateNames::HintSpin, BuildHintSpin, atlas);
  Register(scene, EffectTemplateNames::HintResult, BuildHintResult, atlas);
  Register(scene, EffectTemplateNames::MineCollect, BuildMineCollect, atlas);
  Register(scene, EffectTemplateNames::StarCollect, BuildStarCollect, atlas);
  Register(scene, EffectTemplateNames::MineFirework, BuildMineFirework, atlas);
}

}  // namespace animation
