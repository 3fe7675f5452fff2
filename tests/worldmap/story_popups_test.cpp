// The world map's story popups and the water: the letter's typing, its '^' breaks and the
// taps it ignores, its folding frames; the ending's steps and the tap it remembers; the
// credits' length in frames; the unlock popup's texts, colours and depths; the level select
// entries and what a pick does; the water's random drift and swell; and that each popup lays
// out inside the screen in landscape and portrait.

#include <gtest/gtest.h>

#include <any>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "animation/keyframe_curve.h"
#include "animation/transform_data.h"
#include "engine/blur_effect.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/layer_mask.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "support/scene_harness.h"
#include "ui/event_delegate.h"
#include "ui/localization.h"
#include "ui/ui_button.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_sprite.h"
#include "worldmap/ending_credit_popup.h"
#include "worldmap/ending_popup.h"
#include "worldmap/intro_letter_popup.h"
#include "worldmap/level_select_object.h"
#include "worldmap/level_select_popup.h"
#include "worldmap/map_water_suface_effect.h"
#include "worldmap/story_popup_templates.h"
#include "worldmap/unlock_popup.h"
#include "worldmap/user_data_manager.h"
#include "worldmap/world_map_manager.h"
#include "support/find_child.h"

namespace quillmap::testing {
namespace {

using engine::GameObject;
using engine::testing::HarnessOptions;
using engine::testing::SceneHarness;

// Short texts make the typing countable; the Japanese one checks that a character of several
// bytes appears whole.
constexpr const char* kTexts =
    "KEY,English,Japanese,Korean\n"
    "Letter_Desc_0,a^b,a^b,a^b\n"
    "Letter_Desc_1,\xE6\x97\xA5\xE6\x9C\xAC,x,x\n"
    "Letter_Desc_2,z,z,z\n"
    "ending_scene_news_01,news one,n,n\n"
    "ending_scene_news_02,news two,n,n\n"
    "ending_scene_news_03,news three,n,n\n"
    "ending_scene_ryu_01,ryu one,r,r\n"
    "ending_scene_ryu_02,ryu two,r,r\n"
    "ending_scene_ryu_03,ryu three,r,r\n"
    "LevelSelect_0,Easy,e,e\n"
    "LevelSelect_1,Hard,h,h\n"
    "LevelSelect_2,Crazy,c,c\n"
    "LevelSelect_Desc_0,easy desc,e,e\n"
    "LevelSelect_Desc_1,hard desc,h,h\n"
    "LevelSelect_Desc_2,crazy desc,c,c\n"
    "LevelSelect_Bt_0,Locked,l,l\n"
    "LevelSelect_Bt_1,Select,s,s\n"
    "LevelSelect_Bt_2,Playing,p,p\n"
    "ui_credits_01,Quillmap,q,q\n"
    "ui_credits_02,Thanks,t,t\n";

// Runs the click actions of a popup's button, as a tap on it would.
void Click(GameObject* popup, const std::string& buttonName) {
  // Runs the onClick list directly, without touch input or a hit test. A failed ASSERT here leaves
  // Click but not the calling test, which then carries on without the tap.
  GameObject* object = FindChild(popup, buttonName);
  ASSERT_NE(object, nullptr) << buttonName;
  auto* button = object->GetComponent<ui::UIButton>();
  ASSERT_NE(button, nullptr) << buttonName;
  ASSERT_FALSE(button->onClick.empty()) << buttonName;
  ui::EventDelegate::Execute(button->onClick);
}

// A closed popup can be destroyed, waiting for destruction or merely hidden, and the three count
// alike. The empty reference is tested first because the other two checks read the object. Callers
// pass a Ref, since a plain pointer could not tell that its object is gone.
bool Gone(const engine::Ref<GameObject>& object) {
  return !object || object->isPendingDestroy() || !object->activeSelf();
}

class StoryPopupsTest : public ::testing::Test {
 protected:
  // The harness is built in the initialiser list, so a derived fixture that needs another frame
  // time has to hand its options over here. SetUp would be too late.
  explicit StoryPopupsTest(HarnessOptions options = {}) : h(options) {}

  // The texts are loaded and the language chosen before a popup is opened. The templates are
  // registered in this test's own scene, where Open looks them up by name.
  void SetUp() override {
    ASSERT_TRUE(ui::Localization::LoadCsv(kTexts));
    ui::Localization::SetLanguage("English");
    popupParent = h.scene().CreateGameObject("Popup Parent");
    RegisterStoryPopupTemplates(h.scene());
  }
  // The localization is shared by the whole program, so the short test texts are dropped here lest
  // a later test read them.
  void TearDown() override { ui::Localization::Clear(); }

  // Makes a popup from its template under popupParent and steps one frame, so that it has started
  // before a caller sends InitPopup or taps. An unknown name fails the test and returns null,
  // which callers have to check before they use the result.
  GameObject* Open(const char* name) {
    const engine::Template* found = h.scene().GetTemplate(name);
    EXPECT_NE(found, nullptr) << name;
    if (found == nullptr) return nullptr;
    GameObject* popup = h.scene().Instantiate(*found, popupParent);
    h.Step();  // the popup starts
    return popup;
  }

  UserDataManager* AddProgress() {
    return h.scene().CreateGameObject("User Data")->AddComponent<UserDataManager>();
  }

  // A world map with just what the popups touch: the UI panel, the blur, the level button's
  // mark and the popup parent.
  WorldMapManager* AddWorldMap() {
    GameObject* object = h.scene().CreateGameObject("World Map");
    // The object stays inactive until the fields below are filled, so the world map does not wake
    // with its camera, panel or popup parent missing.
    object->SetActive(false);
    auto* worldMap = object->AddComponent<WorldMapManager>();
    GameObject* camera = h.scene().CreateGameObject("Main Camera");
    worldMap->mainCamera = camera->AddComponent<engine::Camera>();
    blur = camera->AddComponent<engine::BlurEffect>();
    worldMap->blurEffect = blur;
    worldMap->worldMapUi = h.scene().CreateGameObject("World Map UI")->AddComponent<ui::UIPanel>();
    newMark = h.scene().CreateGameObject("New Mark");
    newMark->SetActive(false);
    worldMap->newMarkObject = newMark;
    worldMap->popupParent = popupParent;
    object->SetActive(true);
    h.Step();
    return worldMap;
  }

  // Collects the live popups of one type. A destroyed child stays in the list until the next step,
  // so those pending destruction are skipped together with the hidden ones; otherwise a popup that
  // has just closed would still be counted.
  template <typename T>
  std::vector<T*> OpenPopups() {
    std::vector<T*> found;
    for (GameObject* child : popupParent->children()) {
      if (child->isPendingDestroy() || !child->activeSelf()) continue;
      if (T* popup = child->GetComponent<T>()) found.push_back(popup);
    }
    return found;
  }

  // The harness holds the scene in which the other members live. The Refs become empty when their
  // object is destroyed, while popupParent is a plain pointer and relies on the object staying.
  SceneHarness h;
  GameObject* popupParent = nullptr;
  engine::Ref<engine::BlurEffect> blur;
  engine::Ref<GameObject> newMark;
};

// ---- The intro letter ----

// At 100 frames per second the 0.05 s and 0.06 s steps can be timed to a frame.
class IntroLetterTest : public StoryPopupsTest {
 protected:
  // The third option is the frame time. At 30 frames per second a frame lasts 0.033 s, so steps of
  // 0.05 s and 0.06 s would both take two frames and could not be told apart.
  IntroLetterTest() : StoryPopupsTest(HarnessOptions{1280, 800, 0.01, 1, ""}) {}

  void SetUp() override {
    StoryPopupsTest::SetUp();
    root = Open(WorldMapPopupTemplateNames::IntroLetter);
    ASSERT_NE(root.get(), nullptr);
    letter = root->GetComponent<IntroLetterPopup>();
    ASSERT_NE(letter, nullptr);
    // The tests read labels 0 to 3 without checking the index, so fewer than four must stop them
    // here.
    ASSERT_GE(letter->labels.size(), 4u);
  }

  std::string Text(std::size_t label) const { return letter->labels[label]->text(); }

  // Steps until the label's text changes; the seconds it took, or -1.
  double SecondsUntilTextChanges(std::size_t label, double limit = 1) {
    // Compares against the text at the time of the call and counts frames of 0.01 s, 100 of them
    // for the default limit. The -1 for no change lies far from the expected 0.05, so a letter
    // that has stopped typing fails the caller's check.
    const std::string before = Text(label);
    for (int frame = 1; frame <= static_cast<int>(limit / 0.01); ++frame) {
      h.Step();
      if (Text(label) != before) return frame * 0.01;
    }
    return -1;
  }

  // The letter belongs to root and goes with it. A test that closes the popup has to ask
  // Gone(root) before it reads through the plain pointer again.
  engine::Ref<GameObject> root;
  IntroLetterPopup* letter = nullptr;
};

TEST(IntroLetterSteps, CaretsBecomeLineBreaksAndCharactersStayWhole) {
  // A step is the whole text shown so far, not the character added, so a label can take it as it
  // stands. The break is a step of its own, which makes three steps of "a^b".
  EXPECT_EQ(IntroLetterPopup::TypedSteps("a^b"), (std::vector<std::string>{"a", "a\n", "a\nb"}));
  // Two characters of three bytes make two steps, not six. A step that ended inside a character
  // would put broken UTF-8 on the label.
  EXPECT_EQ(IntroLetterPopup::TypedSteps("\xE6\x97\xA5\xE6\x9C\xAC"),
            (std::vector<std::string>{"\xE6\x97\xA5", "\xE6\x97\xA5\xE6\x9C\xAC"}));
  EXPECT_TRUE(IntroLetterPopup::TypedSteps("").empty());
  // A cut-off character is typed as far as it goes rather than read past the end.
  EXPECT_EQ(IntroLetterPopup::TypedSteps("a\xE6\x97"), (std::vector<std::string>{"a", "a\xE6\x97"}));
}

TEST_F(IntroLetterTest, WaitsForATapThenTypesEachTextACharacterEveryFiftiethOfASecond) {
  h.StepSeconds(1);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Text(i), "") << i;
  // The texts are already loaded before the tap, so the blank labels above mean that the letter is
  // waiting and not that its texts are missing.
  EXPECT_EQ(letter->strs, (std::vector<std::string>{"a^b", "\xE6\x97\xA5\xE6\x9C\xAC", "z"}));

  Click(root.get(), "Letter");
  h.Step();
  EXPECT_TRUE(letter->bAni);
  EXPECT_EQ(Text(0), "a");
  // The tolerance is one frame of 0.01 s and a little for rounding, because a change can be seen
  // only on a frame boundary.
  EXPECT_NEAR(SecondsUntilTextChanges(0), 0.05, 0.011);
  EXPECT_EQ(Text(0), "a\n");
  EXPECT_NEAR(SecondsUntilTextChanges(0), 0.05, 0.011);
  EXPECT_EQ(Text(0), "a\nb");
  // The next label begins one ordinary interval after the last character of the one before, with
  // no extra pause between texts.
  EXPECT_NEAR(SecondsUntilTextChanges(1), 0.05, 0.011);
  EXPECT_EQ(Text(1), "\xE6\x97\xA5");
  // Two characters remain, the second of this text and the "z" of the next, due after about 0.05 s
  // and 0.10 s, so 0.2 s covers both.
  h.StepSeconds(0.2);
  EXPECT_EQ(Text(1), "\xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_EQ(Text(2), "z");
  // There are three texts for four labels, so the last label stays blank even when the typing is
  // done.
  EXPECT_EQ(Text(3), "");
  EXPECT_FALSE(letter->bAni);
}

TEST_F(IntroLetterTest, ATapWhileTypingShowsTheRestAtOnceAndTheNextOneFolds) {
  Click(root.get(), "Letter");
  h.Step();
  ASSERT_TRUE(letter->bAni);
  ASSERT_EQ(Text(0), "a");
  Click(root.get(), "Letter");  // during the typing
  // bNext is the mark for folding. Had the tap been stored there too, the letter would fold as
  // soon as the typing ended, before the player could read it.
  EXPECT_FALSE(letter->bNext) << "that tap is not also the one that folds the letter";
  // Slightly more than one interval of 0.05 s is enough for the waiting routine to wake and show
  // the rest. At the normal pace the five remaining steps would need 0.25 s.
  h.StepSeconds(0.06);
  EXPECT_EQ(Text(0), "a\nb");
  EXPECT_EQ(Text(1), "\xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_EQ(Text(2), "z");
  EXPECT_FALSE(letter->bAni);
  // The writing is all there: the fold waits for a tap of its own.
  h.StepSeconds(2);
  // The two seconds just passed are longer than a whole fold, about 9 * 0.06 + 0.53 = 1.07 s, so a
  // fold started by the earlier tap would have closed the letter by now.
  EXPECT_EQ(letter->letterBackGround->spriteName(), "intro_letter01");
  EXPECT_FALSE(Gone(root));
  // A tap on the dimmer around the letter counts too.
  Click(root.get(), "Dim");
  h.StepSeconds(0.2);
  EXPECT_NE(letter->letterBackGround->spriteName(), "intro_letter01");
}

TEST_F(IntroLetterTest, ACueInvitesTheFirstTapAndGoesWithIt) {
  ASSERT_TRUE(letter->cueLabel);
  EXPECT_TRUE(letter->cueLabel->gameObject()->activeInHierarchy()) << "the paper is blank until a tap";
  // The key is compared and not the text, because the short test texts have no row for it. The
  // test with the game's own texts checks that it has a translation.
  EXPECT_EQ(letter->cueLabel->localizationKey(), "ui_letter_tap_to_read");
  h.StepSeconds(1);
  EXPECT_TRUE(letter->cueLabel->gameObject()->activeInHierarchy());
  Click(root.get(), "Letter");
  h.Step();
  EXPECT_FALSE(letter->cueLabel->gameObject()->activeInHierarchy());
}

// The game's own letter, typed to its end in every language: each text keeps one size from
// its first character to its last (a label that shrinks its text once the last line no longer
// fits would jump to a smaller size as the typing ends).
TEST(IntroLetterTyping, EveryTextKeepsOneSizeWhileItTypes) {
  // A frame lasts as long as one typing interval, so the sizes are sampled about once per
  // character, and a long letter does not need thousands of frames.
  SceneHarness h(HarnessOptions{1280, 800, IntroLetterPopup::TYPE_INTERVAL, 1, ""});
  ASSERT_TRUE(ui::Localization::Load());
  GameObject* parent = h.scene().CreateGameObject("Popup Parent");
  RegisterStoryPopupTemplates(h.scene());
  for (const char* language : {"English", "Japanese", "Korean"}) {
    SCOPED_TRACE(language);
    // The language is set before the popup is made, so that the letter picks up its texts in it.
    // That is why a new popup is built for each round.
    ui::Localization::SetLanguage(language);
    GameObject* root = h.scene().Instantiate(*h.scene().GetTemplate(WorldMapPopupTemplateNames::IntroLetter), parent);
    h.Step();
    auto* letter = root->GetComponent<IntroLetterPopup>();
    ASSERT_NE(letter, nullptr);
    ASSERT_FALSE(letter->cueLabel->processedText().empty());
    EXPECT_NE(letter->cueLabel->processedText(), "ui_letter_tap_to_read");
    letter->OnNextButtonClicked();
    std::vector<float> lineHeights[IntroLetterPopup::TEXT_COUNT];
    // The first pass runs whatever bAni says, as the typing may not have begun before a step. The
    // limit of 2000 frames ends the loop if it never finishes, and the check below then fails.
    for (int frame = 0; frame < 2000 && (letter->bAni || frame == 0); ++frame) {
      h.Step();
      for (int i = 0; i < IntroLetterPopup::TEXT_COUNT; ++i) {
        ui::UILabel* label = letter->labels[static_cast<std::size_t>(i)].get();
        const int lines = label->lineCount();
        // A label that has not begun has no lines, and dividing by them would give no usable
        // height.
        if (label->text().empty() || lines == 0) continue;
        // The printed height grows with the number of lines, so it is divided by them: 60 over two
        // lines and 90 over three both give 30. A label that shrinks its text gives a lower figure
        // and so spreads the two extremes apart.
        lineHeights[i].push_back(label->printedSize().y / static_cast<float>(lines));
      }
    }
    ASSERT_FALSE(letter->bAni) << "the letter finished typing";
    for (int i = 0; i < IntroLetterPopup::TEXT_COUNT; ++i) {
      SCOPED_TRACE(i);
      ASSERT_FALSE(lineHeights[i].empty());
      const auto [low, high] = std::minmax_element(lineHeights[i].begin(), lineHeights[i].end());
      EXPECT_NEAR(*low, *high, 0.01f);
    }
    // The finished popup is hidden, destroyed and stepped away, so that the next language begins
    // with an empty parent.
    root->SetActive(false);
    h.scene().Destroy(root);
    h.Step();
  }
  ui::Localization::Clear();
}

TEST_F(IntroLetterTest, FoldsThroughTenFramesHidingTheLinesBottomUpThenCloses) {
  Click(root.get(), "Letter");
  // The short texts make 3 + 2 + 1 = 6 steps, about 0.3 s, so the typing is over after one second
  // and the next tap folds the letter instead of completing it.
  h.StepSeconds(1);
  ASSERT_FALSE(letter->bAni);
  Click(root.get(), "Letter");

  struct Change {
    std::string frame;
    int step;  // in 0.01 s frames since the tap
    std::vector<bool> shown;
  };
  // Gets an entry whenever the picture or the set of visible labels changes. The count of ten
  // below therefore also proves that both change in the same frame: a label hidden one frame late
  // would add an eleventh entry.
  std::vector<Change> changes;
  std::string lastFrame;
  std::vector<bool> lastShown;
  int closedAt = -1;
  // The 200 steps are 2 s, well above the 1.07 s a fold takes, so a letter that does not close
  // ends the loop with closedAt still at -1.
  for (int step = 1; step <= 200 && closedAt < 0; ++step) {
    h.Step();
    // This comes before the labels are read, because after closing they may no longer exist.
    if (Gone(root)) {
      closedAt = step;
      break;
    }
    std::vector<bool> shown;
    for (std::size_t i = 0; i < 4; ++i) shown.push_back(letter->labels[i]->gameObject()->activeSelf());
    const std::string frame = letter->letterBackGround->spriteName();
    if (frame != lastFrame || shown != lastShown) changes.push_back({frame, step, shown});
    lastFrame = frame;
    lastShown = shown;
  }
  ASSERT_EQ(changes.size(), 10u);
  // The first two pictures keep the four lines. The third hides label 3, the fourth label 2, and
  // so on until the sixth shows none, so writing does not hang over paper that is already folded.
  const std::vector<std::vector<bool>> expectedShown = {
      {true, true, true, true},   {true, true, true, true},    {true, true, true, false},
      {true, true, false, false}, {true, false, false, false}, {false, false, false, false},
      {false, false, false, false}, {false, false, false, false}, {false, false, false, false},
      {false, false, false, false}};
  for (std::size_t k = 0; k < changes.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k + 1));
    // The number is appended to a fixed "intro_letter0", so the tenth picture is "intro_letter010"
    // and not "intro_letter10".
    EXPECT_EQ(changes[k].frame, "intro_letter0" + std::to_string(k + 1));
    EXPECT_EQ(changes[k].shown, expectedShown[k]);
    if (k > 0) {
      EXPECT_NEAR((changes[k].step - changes[k - 1].step) * 0.01, 0.06, 0.011);
    }
  }
  ASSERT_GT(closedAt, 0) << "the letter closes itself";
  // The last picture stays for about half a second, far longer than the 0.06 s of the others. Two
  // frames of tolerance allow for the wait and for the removal.
  EXPECT_NEAR((closedAt - changes.back().step) * 0.01, 0.53, 0.021);
}

TEST_F(IntroLetterTest, TheCloseButtonRemovesItAtOnce) {
  Click(root.get(), "Letter");
  // Three frames are 0.03 s, less than one typing interval, so the close button is pressed while
  // the letter is still typing.
  h.Step(3);
  Click(root.get(), "CloseButton");
  h.Step();
  // An empty reference is stricter than Gone: the popup has to be destroyed, not merely hidden.
  EXPECT_TRUE(!root);
}

// ---- The ending ----

class EndingTest : public StoryPopupsTest {
 protected:
  // The level goes to the popup as an int inside std::any, so a receiver has to unpack exactly an
  // int. The check on SendMessage makes sure that the message was taken. By then Open has already
  // let the popup start.
  EndingPopup* OpenEnding(int clearLv) {
    root = Open(WorldMapPopupTemplateNames::Ending);
    if (!root) return nullptr;
    EXPECT_TRUE(root->SendMessage("InitPopup", std::any(clearLv)));
    return root->GetComponent<EndingPopup>();
  }
  static bool Shown(const engine::Ref<ui::UISprite>& sprite) { return sprite && sprite->gameObject()->activeSelf(); }
  void Tap() { Click(root.get(), "NextButton"); }

  engine::Ref<GameObject> root;
};

TEST_F(EndingTest, StepsThroughTheKeeperTheNewsAndTheWordsOfEachLevel) {
  struct Case {
    int clearLv;
    const char* news;
    const char* boss;
    const char* newsText;
    const char* bossText;
  };
  // For level 0 the keeper's later picture is also "ending_1", the one that opens the scene for
  // each level. The change of picture shows only in the rows for levels 1 and 2.
  const Case cases[] = {{0, "ending_news1", "ending_1", "news one", "ryu one"},
                        {1, "ending_news2", "ending_2", "news two", "ryu two"},
                        {2, "ending_news3", "ending_3", "news three", "ryu three"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.clearLv));
    EndingPopup* ending = OpenEnding(c.clearLv);
    ASSERT_NE(ending, nullptr);
    EXPECT_TRUE(ending->mNextButton->activeSelf());
    EXPECT_FALSE(ending->mCancelButton->activeSelf());
    // 1: the keeper's first picture, nothing else.
    EXPECT_TRUE(Shown(ending->bossSprite));
    EXPECT_EQ(ending->bossSprite->spriteName(), "ending_1");
    EXPECT_FALSE(Shown(ending->newsSprite));
    EXPECT_FALSE(Shown(ending->newsBackSprite));
    EXPECT_FALSE(Shown(ending->bossBackSprite));
    h.StepSeconds(2);
    EXPECT_FALSE(Shown(ending->newsSprite)) << "waits for a tap";

    // 2: the blank newspaper unfolds.
    Tap();
    h.Step();
    EXPECT_TRUE(Shown(ending->newsSprite));
    EXPECT_EQ(ending->newsSprite->spriteName(), "ending_news");
    // One frame after the tap the newspaper is visible but not yet at full height, which tells an
    // unfolding sheet from one that simply appears.
    EXPECT_LT(ending->newsSprite->transform()->localScale().y, 1);
    h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(ending->newsSprite->transform()->localScale().y, 1);
    EXPECT_FALSE(Shown(ending->newsBackSprite));

    // 3: the news.
    Tap();
    h.StepSeconds(0.5);
    EXPECT_EQ(ending->newsSprite->spriteName(), c.news);
    EXPECT_TRUE(Shown(ending->newsBackSprite));
    EXPECT_FLOAT_EQ(ending->newsBackSprite->transform()->localScale().x, 1);
    EXPECT_EQ(ending->newsLabel->text(), c.newsText);

    // 4: the keeper's words over this level's picture.
    Tap();
    h.StepSeconds(0.6);
    // The news goes by emptying the label and folding its background to zero width, so the scale
    // is checked here and not whether the object is active.
    EXPECT_EQ(ending->newsLabel->text(), "");
    EXPECT_FLOAT_EQ(ending->newsBackSprite->transform()->localScale().x, 0);
    EXPECT_EQ(ending->bossSprite->spriteName(), c.boss);
    EXPECT_FLOAT_EQ(ending->bossBackSprite->transform()->localScale().x, 1);
    EXPECT_EQ(ending->bossLabel->text(), c.bossText);

    // 5 and 6: the words go, and the next tap closes.
    Tap();
    h.StepSeconds(1.2);
    EXPECT_EQ(ending->bossLabel->text(), "");
    EXPECT_FLOAT_EQ(ending->bossBackSprite->transform()->localScale().x, 0);
    EXPECT_FALSE(Gone(root));
    Tap();
    h.Step();
    EXPECT_TRUE(Gone(root));
    // After closing, the popup may still be waiting for destruction. This step clears it before
    // the next level opens its own.
    h.Step();
  }
}

TEST_F(EndingTest, ATapDuringAScaleTweenIsRememberedOnce) {
  EndingPopup* ending = OpenEnding(0);
  ASSERT_NE(ending, nullptr);
  Tap();
  h.Step();
  ASSERT_TRUE(Shown(ending->newsSprite));
  // Two taps while the newspaper still unfolds count as one.
  Tap();
  Tap();
  int frames = 0;
  // The limit of 30 frames is one second, so a forgotten tap ends the loop and fails the checks
  // below instead of hanging the test.
  while (ending->newsSprite->spriteName() == "ending_news" && frames < 30) {
    h.Step();
    ++frames;
  }
  // The news follows right after the 0.15 s tween (5 frames at 30 per second), with no new tap.
  EXPECT_LE(frames, 6);
  EXPECT_EQ(ending->newsSprite->spriteName(), "ending_news1");
  // Two seconds give a second stored tap ample time to go on to the keeper's words. That they stay
  // empty shows that one tap at most is remembered.
  h.StepSeconds(2);
  EXPECT_EQ(ending->newsLabel->text(), "news one");
  EXPECT_EQ(ending->bossLabel->text(), "") << "the second tap was not kept";
}

TEST_F(EndingTest, ClosingWithoutAWorldMapOnlyRemovesThePopup) {
  EndingPopup* ending = OpenEnding(1);
  ASSERT_NE(ending, nullptr);
  // No world map was added to this scene, so closing has to cope with finding none.
  Click(root.get(), "CloseButton");
  h.Step();
  EXPECT_TRUE(!root);
}

TEST_F(EndingTest, ClosingShowsTheMapAgainAndGoesOnToTheUnlockOrTheCredits) {
  WorldMapManager* worldMap = AddWorldMap();
  struct Case {
    int level;
    bool credits;
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    worldMap->currentLevel = c.level;
    // The interface is hidden first, as it is behind the ending. Otherwise an alpha of 1
    // afterwards would not show that closing brought it back.
    worldMap->OffWorldMapUiAndBlur();
    EndingPopup* ending = OpenEnding(c.level);
    ASSERT_NE(ending, nullptr);
    // Five taps walk through the whole ending: newspaper, news, keeper's words, words gone, close.
    // The 1.2 s between them outlast the tweens, so no tap has to be remembered.
    for (int tap = 0; tap < 5; ++tap) {
      Tap();
      h.StepSeconds(1.2);
    }
    EXPECT_TRUE(Gone(root));
    h.Step();
    // Before the credits the map's interface stays hidden, and they bring it back when they end.
    // The unlock popup opens over the visible map.
    EXPECT_FLOAT_EQ(worldMap->WorldMapUiAlpha(), c.credits ? 0.0f : 1.0f);
    if (c.credits) {
      EXPECT_EQ(OpenPopups<EndingCreditPopup>().size(), 1u);
      EXPECT_TRUE(OpenPopups<UnlockPopup>().empty());
    } else {
      ASSERT_EQ(OpenPopups<UnlockPopup>().size(), 1u);
      // The unlock popup shows the level just opened, one above the one cleared: clearing 0 gives
      // "ui_level_back_1". Level 2 is the last and leads to the credits instead.
      EXPECT_EQ(OpenPopups<UnlockPopup>()[0]->paper->spriteName(), "ui_level_back_" + std::to_string(c.level + 1));
    }
    // The popup opened by this case has to go, or the next case would count it too. Destroyed
    // children leave the list at the following step, not during this loop.
    for (GameObject* child : popupParent->children()) h.scene().Destroy(child);
    h.Step();
  }
}

// ---- The credits ----

TEST_F(StoryPopupsTest, TheCreditsRollForAboutSixHundredTwentyThreeFramesThenClose) {
  WorldMapManager* worldMap = AddWorldMap();
  worldMap->OffWorldMapUiAndBlur();
  const engine::Template* found = h.scene().GetTemplate(WorldMapPopupTemplateNames::EndingCredit);
  ASSERT_NE(found, nullptr);
  engine::Ref<GameObject> root = h.scene().Instantiate(*found, popupParent);
  auto* popup = root->GetComponent<EndingCreditPopup>();
  ASSERT_NE(popup, nullptr);
  h.Step();
  ASSERT_TRUE(popup->creditObj);
  EXPECT_FLOAT_EQ(popup->creditObj->transform()->localPosition().y, -280);
  EXPECT_FALSE(popup->cancelButton->activeSelf());

  int waitFrames = 0;
  int movingFrames = 0;
  int restFrames = 0;
  float lastY = -280;
  // The expected run is about 30 + 623 + 45 = 698 frames, so 1000 leaves room for a slow one and
  // still ends the loop if the credits do not close.
  for (int frame = 0; frame < 1000 && !Gone(root); ++frame) {
    h.Step();
    if (Gone(root)) break;
    const float y = popup->creditObj->transform()->localPosition().y;
    // Sorts the frames by movement: still frames before the first move are the wait, those after
    // it the rest. The text moves 3.5 per frame, so its speed depends on the frame rate and not on
    // the clock.
    if (y != lastY) {
      EXPECT_NEAR(y - lastY, 3.5f, 1e-3f);
      ++movingFrames;
    } else if (movingFrames == 0) {
      ++waitFrames;
    } else {
      ++restFrames;
    }
    lastY = y;
  }
  EXPECT_TRUE(Gone(root));
  EXPECT_NEAR(movingFrames, 623, 1);  // (1900 + 280) / 3.5
  EXPECT_NEAR(waitFrames, 30, 2);     // 1 s
  EXPECT_NEAR(restFrames, 45, 2);     // 1.5 s
  // 2180 / 3.5 is 622.86, so the text needs 623 moves and ends at -280 + 2180.5 = 1900.5. It
  // passes the goal by a fraction, which is why an exact 1900 is not asked for.
  EXPECT_GE(lastY, 1900);
  EXPECT_FLOAT_EQ(worldMap->WorldMapUiAlpha(), 1);
}

// ---- The unlock popup ----

TEST_F(StoryPopupsTest, TheUnlockPopupShowsTheLevelInItsColour) {
  struct Case {
    int level;
    engine::Color32 colour;
    const char* title;
    const char* desc;
  };
  const Case cases[] = {{0, {77, 89, 27, 255}, "Easy", "easy desc"},
                        {1, {134, 89, 12, 255}, "Hard", "hard desc"},
                        {2, {86, 74, 86, 255}, "Crazy", "crazy desc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    engine::Ref<GameObject> root = Open(WorldMapPopupTemplateNames::Unlock);
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->SendMessage("InitPopup", std::any(c.level)));
    auto* popup = root->GetComponent<UnlockPopup>();
    EXPECT_EQ(popup->paper->spriteName(), "ui_level_back_" + std::to_string(c.level));
    // A sprite name is just a string and can be set to anything. Looking it up proves that the
    // atlas really holds a picture of that name.
    EXPECT_NE(popup->paper->GetAtlasSprite(), nullptr);
    // The texts sit at 18, above the paper at 15, so they are drawn over it. Bringing the numbers
    // level would leave the drawing order open.
    EXPECT_EQ(popup->paper->depth(), 15);
    EXPECT_EQ(popup->title->depth(), 18);
    EXPECT_EQ(popup->desc->depth(), 18);
    EXPECT_EQ(popup->title->processedText(), c.title);
    EXPECT_EQ(popup->desc->processedText(), c.desc);
    EXPECT_EQ(popup->title->color().ToColor32(), c.colour);
    h.scene().Destroy(root.get());
    h.Step();
  }
}

TEST_F(StoryPopupsTest, ClosingTheUnlockPopupMarksTheLevelButton) {
  // The returned pointer is not needed: the popup is given nothing but the level and has to find
  // the world map, and through it the mark, by itself.
  AddWorldMap();
  engine::Ref<GameObject> root = Open(WorldMapPopupTemplateNames::Unlock);
  ASSERT_TRUE(root);
  root->SendMessage("InitPopup", std::any(1));
  EXPECT_FALSE(newMark->activeSelf());
  Click(root.get(), "OkButton");
  h.Step();
  EXPECT_TRUE(newMark->activeSelf());
  EXPECT_TRUE(Gone(root));
}

// ---- The level select popup ----

class LevelSelectTest : public StoryPopupsTest {
 protected:
  // Progress and world map are set up before the popup opens, because its entries are drawn from
  // the levels unlocked and the one being played. A change made after InitPopup would not be sure
  // to show.
  void SetUp() override {
    StoryPopupsTest::SetUp();
    progress = AddProgress();
    worldMap = AddWorldMap();
    // Easy is complete (Hard is open), Hard is being played, Crazy is locked.
    progress->UnLockNextLevel(1);
    worldMap->currentLevel = 1;
    root = Open(WorldMapPopupTemplateNames::LevelSelect);
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->SendMessage("InitPopup", std::any(1)));
    popup = root->GetComponent<LevelSelectPopup>();
    // The tests index the list by level from 0 to 2, so a missing entry must stop them here.
    ASSERT_EQ(popup->levelObjectList.size(), 3u);
  }

  UserDataManager* progress = nullptr;
  WorldMapManager* worldMap = nullptr;
  engine::Ref<GameObject> root;
  LevelSelectPopup* popup = nullptr;
};

TEST_F(LevelSelectTest, EachEntryShowsWhetherItIsLockedOpenOrBeingPlayed) {
  struct Case {
    const char* state;
    const char* buttonSprite;
    const char* buttonText;
    bool white;
    bool enabled;
    bool locked;
    bool complete;
    const char* name;
  };
  // The position of a row is its level, so the rows have to stay in the order Easy, Hard, Crazy.
  const Case cases[] = {{"complete", "bt_select02", "Select", false, true, false, true, "Easy"},
                        {"current", "bt_select", "Playing", true, true, false, false, "Hard"},
                        {"locked", "bt_select02", "Locked", false, false, true, false, "Crazy"}};
  for (int level = 0; level < 3; ++level) {
    const Case& c = cases[level];
    SCOPED_TRACE(c.state);
    LevelSelectObject* entry = popup->levelObjectList[static_cast<std::size_t>(level)].get();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->level, level);
    EXPECT_EQ(entry->buttonImage->spriteName(), c.buttonSprite);
    EXPECT_NE(entry->buttonImage->GetAtlasSprite(), nullptr);
    EXPECT_EQ(entry->buttonLabel->processedText(), c.buttonText);
    // White marks the level being played. The comparison with c.white also fails when another
    // entry is white, and the branch below then asks for the entry's own grey.
    EXPECT_EQ(entry->buttonLabel->color() == engine::Color(1, 1, 1, 1), c.white);
    if (!c.white) {
      EXPECT_EQ(entry->buttonLabel->color(), entry->grayColor);
    }
    EXPECT_EQ(entry->button->isEnabled(), c.enabled);
    EXPECT_EQ(entry->lockObject->activeSelf(), c.locked);
    EXPECT_EQ(entry->completeImage->gameObject()->activeSelf(), c.complete);
    EXPECT_EQ(entry->background->spriteName(), "ui_level_back_" + std::to_string(level));
    EXPECT_EQ(entry->levelLabel->processedText(), c.name);
    // The name's colour is checked for the two open levels, which take it from the slot of their
    // own level in the list. For the locked one it is left unchecked.
    if (c.enabled) {
      EXPECT_EQ(entry->levelLabel->color(), entry->labelColorList[static_cast<std::size_t>(level)]);
    }
  }
  EXPECT_TRUE(blur->enabled()) << "the map blurs behind the popup";
}

TEST_F(LevelSelectTest, ChoosingTheCurrentLevelDoesNothingAndKeepsThePopupOpen) {
  // The entries have buttons of the same name, so the search starts inside "Level1". Starting from
  // the popup's root could press the button of another level.
  Click(FindChild(root.get(), "Level1"), "Button");
  h.Step();
  EXPECT_FALSE(Gone(root));
  EXPECT_EQ(worldMap->currentLevel, 1);
  EXPECT_EQ(popup->selectLevel, 1);
}

TEST_F(LevelSelectTest, ChoosingAnotherLevelChangesTheMapsLevelAndCloses) {
  GameObject* entry = FindChild(root.get(), "Level0");
  ASSERT_NE(entry, nullptr);
  // Level 0 is complete and can still be chosen, so finished levels stay open for play.
  Click(entry, "Button");
  h.Step();
  EXPECT_EQ(worldMap->currentLevel, 0);
  EXPECT_TRUE(Gone(root));
  EXPECT_FALSE(blur->enabled());
}

TEST_F(LevelSelectTest, CancelClosesWithoutAChange) {
  Click(root.get(), "CloseButton");
  h.Step();
  EXPECT_TRUE(Gone(root));
  EXPECT_EQ(worldMap->currentLevel, 1);
  // The blur came on with the popup and has to go with it when nothing was chosen as well, or the
  // map would stay blurred.
  EXPECT_FALSE(blur->enabled());
}

// ---- The water ----

TEST_F(StoryPopupsTest, TheWaterDriftsAndSwellsForRandomTimesWithinItsRanges) {
  GameObject* water = h.scene().CreateGameObject("Water");
  // The object is inactive while the curve is replaced, because the loops start when it is enabled
  // and the first ones would otherwise run on the default curve.
  water->SetActive(false);
  auto* effect = water->AddComponent<MapWaterSufaceEffect>();
  // A straight curve ends every loop on its target, so each loop's end can be read.
  effect->curve = animation::TransformData<>::linearCurve();
  water->SetActive(true);

  struct Loop {
    double start = 0;
    float end = 0;
  };
  std::vector<double> driftTimes;
  std::vector<double> swellTimes;
  std::vector<float> driftLengths;
  std::vector<float> swellEnds;
  double driftStart = 0;
  double swellStart = 0;
  float lastLength = 0;
  float lastScale = 1.2f;
  const double dt = 1.0 / 30.0;
  // Runs for 30 * 120 = 3600 frames, two minutes of water, so that enough random durations come
  // together to judge their range.
  for (int frame = 1; frame <= 30 * 120; ++frame) {
    h.Step();
    const double now = frame * dt;
    const float length = water->transform()->localPosition().Length();
    const float scale = water->transform()->localScale().x;
    // A loop restarts from rest: the drift from (0, 0, 0), the swell from 1.2.
    if (length < lastLength - 1) {
      // The restart shows one frame late, so the end of the finished loop is the length kept from
      // the frame before. The current length already belongs to the new loop.
      driftTimes.push_back(now - driftStart);
      driftLengths.push_back(lastLength);
      driftStart = now;
    }
    // The swell spans just 0.025 from rest to its highest point, so its restart needs a far finer
    // threshold than the drift, which falls back from 20.
    if (scale < lastScale - 0.001f) {
      swellTimes.push_back(now - swellStart);
      swellEnds.push_back(lastScale);
      swellStart = now;
    }
    EXPECT_LE(length, 20.001f);
    EXPECT_GE(scale, 1.2f - 1e-5f);
    EXPECT_LE(scale, 1.225f + 1e-5f);
    lastLength = length;
    lastScale = scale;
  }
  // Even if each drift took its longest 4 s, 120 s would hold 30 of them, and 20 swells of 6 s.
  // The limits of 25 and 18 leave room for the unfinished last loop and for frame rounding.
  ASSERT_GE(driftTimes.size(), 25u);
  ASSERT_GE(swellTimes.size(), 18u);
  for (double time : driftTimes) {
    // Two frames of slack on either side, since both the start and the end of a loop are seen on
    // whole frames.
    EXPECT_GE(time, 2 - 2 * dt);
    EXPECT_LE(time, 4 + 2 * dt);
  }
  // The distance is the same for each drift, so what varies from loop to loop is the time and not
  // how far the water goes.
  for (float length : driftLengths) EXPECT_NEAR(length, 20, 1e-3f);
  for (double time : swellTimes) {
    EXPECT_GE(time, 4 - 2 * dt);
    EXPECT_LE(time, 6 + 2 * dt);
  }
  for (float end : swellEnds) {
    // The swell's end is itself random, between 1.2225 and 1.225, unlike the fixed length of the
    // drift.
    EXPECT_GE(end, 1.2225f - 1e-5f);
    EXPECT_LE(end, 1.225f + 1e-5f);
  }
  // Random, not one fixed duration.
  EXPECT_GT(*std::max_element(driftTimes.begin(), driftTimes.end()) -
                *std::min_element(driftTimes.begin(), driftTimes.end()),
            0.5);
}

TEST_F(StoryPopupsTest, TheWaterRestsWhileDisabledAndStartsAfreshWhenEnabled) {
  GameObject* water = h.scene().CreateGameObject("Water");
  auto* effect = water->AddComponent<MapWaterSufaceEffect>();
  h.StepSeconds(1);
  EXPECT_NE(water->transform()->localPosition().Length(), 0) << "the default curve drifts out";
  // Drift and swell run as separate routines, hence at least two.
  EXPECT_EQ(effect->runningRoutineCount() >= 2, true);
  water->SetActive(false);
  // The position is read after the object is disabled, so the comparison below does not depend on
  // what disabling does to it. It asks only that the water stands still from then on.
  const engine::Vector3 resting = water->transform()->localPosition();
  h.StepSeconds(1);
  EXPECT_EQ(water->transform()->localPosition(), resting);
  water->SetActive(true);
  h.Step();
  // One frame after enabling, a loop of at least 2 s has hardly left the origin. Going on with the
  // old drift could put the water far beyond 1.
  EXPECT_LT(water->transform()->localPosition().Length(), 1) << "a new loop starts from rest";
  EXPECT_GE(effect->runningRoutineCount(), 2);
}

// ---- Layout ----

// Every popup's pictures and buttons lie inside the screen, centred, in both orientations.
TEST_F(StoryPopupsTest, EveryPopupFitsTheScreenInLandscapeAndPortrait) {
  const int uiLayer = engine::LayerMask::NameToLayer("UI");
  GameObject* cameraObject = h.scene().CreateGameObject("UICamera");
  cameraObject->SetLayer(uiLayer);
  auto* uiCamera = cameraObject->AddComponent<engine::Camera>();
  uiCamera->orthographicSize = 1;
  // The mask is a bit per layer, so the layer's number is shifted into place. Using the number
  // itself would select other layers.
  uiCamera->cullingMask = 1 << uiLayer;
  GameObject* uiRoot = h.scene().CreateGameObject("UIRoot");
  uiRoot->SetLayer(uiLayer);
  uiRoot->AddComponent<ui::UIRoot>();
  // With false the popup parent keeps its local values and takes on the root's scale, instead of
  // being adjusted to stay where it was in the world.
  popupParent->SetParent(uiRoot, false);
  popupParent->SetLayerRecursively(uiLayer);

  // The credits are not in this list: their text travels from -280 to 1900 and is not meant to
  // rest inside the screen.
  const char* names[] = {WorldMapPopupTemplateNames::IntroLetter, WorldMapPopupTemplateNames::Ending,
                         WorldMapPopupTemplateNames::Unlock, WorldMapPopupTemplateNames::LevelSelect};
  struct Screen {
    int width, height;
  };
  for (Screen screen : {Screen{1280, 800}, Screen{1080, 1920}, Screen{800, 1280}}) {
    h.Resize(screen.width, screen.height);
    // The interface has to take in the new screen size before a popup is opened and measured,
    // which is what these steps are for.
    h.Step(2);
    for (const char* name : names) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(screen.width) + "x" + std::to_string(screen.height));
      engine::Ref<GameObject> root = Open(name);
      ASSERT_TRUE(root);
      root->SendMessage("InitPopup", std::any(1));
      h.Step(2);
      // The box is measured from the widgets under "Frame", so whatever a popup holds outside it
      // does not widen the result.
      GameObject* frame = FindChild(root.get(), "Frame");
      ASSERT_NE(frame, nullptr);
      // The limits start far on the wrong side, so the first corner replaces all four. Starting at
      // 0 would pull the box towards the screen's edge.
      float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
      for (ui::UIWidget* widget : frame->GetComponentsInChildren<ui::UIWidget>()) {
        const ui::Vector4 box = widget->localCorners();  // left, bottom, right, top
        // Two opposite corners are enough for the box as long as the widgets are not rotated. They
        // pass through the widget's transform and the camera, so the limits are in screen pixels.
        for (const engine::Vector3 corner : {engine::Vector3{box.x, box.y, 0}, engine::Vector3{box.z, box.w, 0}}) {
          const engine::Vector3 pixel = uiCamera->WorldToScreenPoint(widget->transform()->TransformPoint(corner));
          minX = std::min(minX, pixel.x);
          maxX = std::max(maxX, pixel.x);
          minY = std::min(minY, pixel.y);
          maxY = std::max(maxY, pixel.y);
        }
      }
      EXPECT_GE(minX, 0);
      EXPECT_LE(maxX, screen.width);
      EXPECT_GE(minY, 0);
      EXPECT_LE(maxY, screen.height);
      // The middle may be off by a twentieth of the width, which is 64 pixels at 1280.
      EXPECT_NEAR((minX + maxX) / 2, screen.width / 2.0f, screen.width * 0.05f);
      // Not shrunk to nothing either: the popup fills a good part of the shorter side.
      EXPECT_GT(maxX - minX, std::min(screen.width, screen.height) * 0.5f);
      h.scene().Destroy(root.get());
      h.Step();
    }
  }
}

}  // namespace
}  // namespace quillmap::testing
