// The visual effects as the board and the popups use them: taken from the pool by template,
// played once per enabling, and back in the pool (or not) when their time is up.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "animation/auto_destory_effect.h"
#include "animation/effect_templates.h"
#include "animation/flag_effect.h"
#include "animation/hint_before_effect.h"
#include "animation/hint_effect.h"
#include "animation/mine_collect_effect.h"
#include "animation/mine_firework_effect.h"
#include "animation/star_collect_effect.h"
#include "animation/ticket_use_effect.h"
#include "animation/tile_open_effect.h"
#include "engine/transform.h"
#include "shell/object_pool.h"
#include "support/scene_harness.h"
#include "ui/ui_sprite.h"

namespace animation::testing {
namespace {

using engine::testing::SceneHarness;
using quillmap::ObjectPool;
namespace names = animation;

// Drives the effects through a scene that moves only when a test steps it, so times are counted in
// stepped seconds or frames. The object pool is static and outlives any single test, so it is
// emptied before and after each one; idle counts therefore begin at zero. Tests spawn by template
// name, step the scene, and read the effect's sprites or its pool state.
class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest() {
    ObjectPool::Clear();
    RegisterEffectTemplates(h.scene());
    h.Step();
  }
  // This body runs before the member h is destroyed, so the pool lets go of its objects while
  // their scene still exists.
  ~EffectsTest() override { ObjectPool::Clear(); }

  // EXPECT_NE records an unknown name but does not stop the test, so the null template is checked
  // again before it is dereferenced and null is returned.
  engine::GameObject* Spawn(const char* templateName) {
    const engine::Template* templ = h.scene().GetTemplate(templateName);
    EXPECT_NE(templ, nullptr) << templateName;
    return templ != nullptr ? ObjectPool::Instantiate(*templ) : nullptr;
  }
  // The count must be exactly 1, so an object that was switched off but not returned fails, and so
  // does one pooled twice. This holds while a test has only one object of that name.
  static bool Pooled(engine::GameObject* object) {
    return !object->activeSelf() && ObjectPool::IdleCount(object->name()) == 1;
  }
  static float Scale(const engine::Ref<ui::UISprite>& sprite) {
    return sprite->transform()->localScale().x;
  }

  SceneHarness h;
};

// How long each self-returning effect stays out before it is back in its pool.
TEST_F(EffectsTest, SelfReturningEffectsGoBackToThePoolInTime) {
  // Both times are in seconds from spawning: the effect must still be out at stillOut and be back
  // in its pool by back.
  struct Case {
    const char* templ;
    double stillOut;
    double back;
  };
  const Case cases[] = {
      {EffectTemplateNames::TileOpen, 0.25, 0.4},
      {EffectTemplateNames::Flag, 0.45, 0.55},
      {EffectTemplateNames::FlagWBT, 0.45, 0.55},
      {EffectTemplateNames::Touch, 0.3, 0.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templ);
    engine::GameObject* effect = Spawn(c.templ);
    ASSERT_NE(effect, nullptr);
    h.StepSeconds(c.stillOut);
    EXPECT_TRUE(effect->activeSelf());
    // Steps only the remainder, so the total is back: for TileOpen 0.25 + 0.15 = 0.4 s, and the
    // return must fall between the two checks.
    h.StepSeconds(c.back - c.stillOut);
    EXPECT_TRUE(Pooled(effect));
    // Taken again, the same object plays again from the start.
    EXPECT_EQ(Spawn(c.templ), effect);
    EXPECT_TRUE(effect->activeSelf());
    // The whole time is stepped again from zero, so an effect whose clock did not restart on its
    // second enabling would not pass both checks around this line.
    h.StepSeconds(c.back);
    EXPECT_TRUE(Pooled(effect));
  }
}

TEST_F(EffectsTest, TileOpenChipRisesSpinsAndShrinks) {
  engine::GameObject* effect = Spawn(EffectTemplateNames::TileOpen);
  auto* open = effect->GetComponent<TileOpenEffect>();
  ASSERT_NE(open, nullptr);
  // Late in the flight but before the return: the chip is near its full height while its scale has
  // already dropped below 0.9.
  h.StepSeconds(0.28);
  const engine::Transform* chip = open->spriteTarget->transform();
  EXPECT_NEAR(chip->localPosition().y, TileOpenEffect::kRiseHeight, 8.0f);
  // The spin may go either way, as SpinAngle can flip its sign, so only the size of the angle is
  // checked.
  EXPECT_GE(std::abs(chip->localEulerAngles().z), 200.0f);
  EXPECT_LT(chip->localScale().x, 0.9f);
  EXPECT_GE(chip->localScale().x, 0.3f - 1e-4f);
  EXPECT_LE(std::abs(open->horMoveObject->transform()->localPosition().x), 100.0f);
}

TEST(TileOpenEffectTest, OnlyAnEvenWholeNumberSpinsTheOtherWay) {
  struct Case {
    float r;
    float angle;
  };
  // 300 and 250 are even whole numbers and flip; 301 is odd and does not. The fractions guard
  // against conversion to int: 300.5 cut to 300, or 349.999 rounded to 350, would wrongly flip.
  for (const Case& c : {Case{300, -300}, Case{250, -250}, Case{301, 301}, Case{300.5f, 300.5f},
                        Case{349.999f, 349.999f}}) {
    EXPECT_FLOAT_EQ(TileOpenEffect::SpinAngle(c.r), c.angle) << c.r;
  }
}

TEST_F(EffectsTest, FlagRingsGrowToTheirSize) {
  engine::GameObject* plain = Spawn(EffectTemplateNames::Flag);
  engine::GameObject* wide = Spawn(EffectTemplateNames::FlagWBT);
  auto* flag = plain->GetComponent<FlagEffect>();
  auto* wbt = wide->GetComponent<FlagEffectWBT>();
  h.StepSeconds(0.34);
  // The plain ring and both flags are done; the wider ring runs 0.1 s longer.
  EXPECT_FLOAT_EQ(Scale(flag->spriteTarget), 2.0f);
  EXPECT_FLOAT_EQ(Scale(flag->spriteFlag), 1.0f);
  EXPECT_FLOAT_EQ(flag->spriteFlag->alpha(), 0.0f);
  EXPECT_FLOAT_EQ(wbt->spriteFlag->transform()->localPosition().y, 0.0f);
  EXPECT_LT(Scale(wbt->spriteTarget), 3.0f);
  EXPECT_GT(wbt->spriteTarget->alpha(), 0.0f);
  // 0.34 + 0.1 = 0.44 s, enough for the wider ring to finish yet short of the 0.45 s at which both
  // effects are known to be still out.
  h.StepSeconds(0.1);
  EXPECT_FLOAT_EQ(Scale(wbt->spriteTarget), 3.0f);
  EXPECT_FLOAT_EQ(wbt->spriteTarget->alpha(), 0.0f);
  EXPECT_FLOAT_EQ(wbt->spriteAfterTarget1->alpha(), 0.5f) << "never animated";
}

TEST_F(EffectsTest, PopInsGrowToARandomSizeAndStay) {
  for (const char* templ : {EffectTemplateNames::MineCollect, EffectTemplateNames::StarCollect}) {
    SCOPED_TRACE(templ);
    engine::GameObject* effect = Spawn(templ);
    auto* mine = effect->GetComponent<MineCollectEffect>();
    auto* star = effect->GetComponent<StarCollectEffect>();
    // Each template carries one of the two components, so whichever lookup is not null supplies
    // the sprite.
    const engine::Ref<ui::UISprite> sprite = mine != nullptr ? mine->spriteMine : star->spriteStar;
    h.Step();
    // One frame in, the scale is still well below 0.5, the smallest final size, which shows that
    // the sprite grows rather than appearing at full size.
    EXPECT_LT(Scale(sprite), 0.2f);
    h.StepSeconds(0.5);
    EXPECT_GE(Scale(sprite), 0.5f);
    EXPECT_LE(Scale(sprite), 1.2f);
    EXPECT_TRUE(effect->activeSelf()) << "returned by its user";
  }
}

TEST_F(EffectsTest, HintSpinTurns73StepsThenReturns) {
  engine::GameObject* effect = Spawn(EffectTemplateNames::HintSpin);
  auto* spin = effect->GetComponent<HintBeforeEffect>();
  // The turning is counted from this call, so no frame is stepped between spawning and it.
  spin->DoSpine();
  h.Step(73);
  EXPECT_TRUE(effect->activeSelf());
  // Leaves two frames for the return after the last turn, so it may come on frame 74 or 75.
  h.Step(2);
  EXPECT_TRUE(Pooled(effect));
  // 730 degrees each way.
  const float spun = spin->spinObject->transform()->localEulerAngles().z;
  const float found = spin->findObject->transform()->localEulerAngles().z;
  // 73 steps of 10 degrees make 730, two full turns and 10 more. The remainder gives 10 whether
  // the angle is stored as 730 or wrapped to 10, and -10 for -730 or 350.
  EXPECT_NEAR(std::remainder(spun, 360.0f), 10.0f, 1e-3f);
  EXPECT_NEAR(std::remainder(found, 360.0f), -10.0f, 1e-3f);
  EXPECT_EQ(spin->eAngle, (engine::Vector3{0, 0, -10}));
}

TEST_F(EffectsTest, HintResultShowsMineOrEmptyCell) {
  engine::GameObject* effect = Spawn(EffectTemplateNames::HintResult);
  auto* hint = effect->GetComponent<HintEffect>();
  // The same object is switched both ways and back, so neither picture may stick from an earlier
  // call.
  for (bool mine : {true, false, true}) {
    hint->SetHintImage(mine);
    EXPECT_EQ(hint->targetImage->spriteName(), mine ? "block_mine" : "block_0");
  }
  h.StepSeconds(2.0);
  EXPECT_TRUE(effect->activeSelf()) << "stays until the hint is left";
}

TEST_F(EffectsTest, FireworkRisesBurstsAndStartsOver) {
  engine::GameObject* effect = Spawn(EffectTemplateNames::MineFirework);
  auto* firework = effect->GetComponent<MineFireworkEffect>();
  // A one-second flight makes the steps below plain fractions of it.
  firework->animationTime = 1.0f;
  EXPECT_FALSE(firework->particleFirework->activeSelf());
  firework->PlayEffect();
  h.StepSeconds(0.5);
  EXPECT_FALSE(firework->particleFirework->activeSelf());
  EXPECT_FLOAT_EQ(firework->spriteMine->alpha(), 1.0f);
  // Again while it runs: back to the start.
  firework->PlayEffect();
  h.Step();
  EXPECT_LT(effect->transform()->localPosition().y, firework->startPos.y + 20.0f);
  // About 0.93 s into the second run but over 1.4 s since the first call, so a first run left
  // going would already have burst here.
  h.StepSeconds(0.9);
  EXPECT_FALSE(firework->particleFirework->activeSelf());
  h.StepSeconds(0.2);
  EXPECT_TRUE(firework->particleFirework->activeSelf());
  EXPECT_FLOAT_EQ(firework->spriteMine->alpha(), 0.0f);
  EXPECT_EQ(effect->transform()->localPosition(), firework->explosionPos);
  // Switching the effect off must hide the particles too, or the next use would begin with the
  // burst showing.
  effect->SetActive(false);
  EXPECT_FALSE(firework->particleFirework->activeSelf());
}

TEST_F(EffectsTest, TicketEffectReturnsWhenSwitchedOff) {
  // Built by hand here, with the root named like the template because the idle count is looked up
  // by that name.
  engine::Template ticket{"Effect_Ticket", [](engine::Scene& scene, engine::GameObject* parent) {
                            engine::GameObject* root = scene.CreateGameObject("Effect_Ticket", parent);
                            root->AddComponent<TicketUseEffect>();
                            return root;
                          }};
  engine::GameObject* effect = ObjectPool::Instantiate(ticket);
  h.Step();
  effect->SetActive(false);
  EXPECT_TRUE(Pooled(effect));
  EXPECT_EQ(ObjectPool::Instantiate(ticket), effect);
  effect->SetActive(false);
  // Still 1 after the second return: taking the object out removed it from the idle ones, and it
  // was not added twice.
  EXPECT_EQ(ObjectPool::IdleCount("Effect_Ticket"), 1u);
}

TEST_F(EffectsTest, AutoReturnWithoutAPoolDestroys) {
  engine::GameObject* loose = h.scene().CreateGameObject("NotPooled");
  // Switched off before the component is added, so the duration is already set when the object is
  // enabled with it.
  loose->SetActive(false);
  loose->AddComponent<AutoDestoryEffect>()->duration = 0.2f;
  loose->SetActive(true);
  // The Ref turns false once the object is destroyed, which a raw pointer could not show.
  const engine::Ref<engine::GameObject> watch = loose;
  h.StepSeconds(0.1);
  EXPECT_TRUE(watch);
  h.StepSeconds(0.2);
  EXPECT_FALSE(watch);
}

}  // namespace
}  // namespace animation::testing
