/*
 * Checks how a label breaks text into lines, fits it to its box, colours it and follows the
 * current language. Expected sizes are built from the measured glyph advance and line height, so
 * no pixel widths are fixed here. Line queries are made straight after a setter, while box sizes
 * and draw calls are read after a frame step.
 */
#include <gtest/gtest.h>

#include "ui/localization.h"
#include "ui/ui_label.h"
#include "ui_test_scene.h"

namespace {

// On the null platform every glyph is a box of one advance; the layout rules are what count.
struct LabelScene : uitest::UiScene {
  ui::UILabel* Label(const std::string& text, int width, int height) {
    auto* label = Child(panel->gameObject(), "Label")->AddComponent<ui::UILabel>();
    label->SetFontSize(20);
    label->SetDimensions(width, height);
    label->SetText(text);
    return label;
  }
  float Advance() {
    auto face = ui::UIFont::Get("", 20);
    const ui::UIFont::Glyph* glyph = face->GetGlyph(U'a');
    return glyph != nullptr ? glyph->advance : 0;
  }
};

TEST(LabelTest, WrapsEnglishAtWordsAndCjkAtCharacters) {
  LabelScene ui;
  float advance = ui.Advance();
  ASSERT_GT(advance, 0);
  // Ten advances hold "the quick" (nine characters) but not "the quick brown" (fifteen), so the
  // break falls after "quick".
  ui::UILabel* label = ui.Label("the quick brown fox", static_cast<int>(advance * 10), 400);
  label->SetOverflowMethod(ui::UILabel::Overflow::ResizeHeight);
  EXPECT_EQ(label->printedLines(), (std::vector<std::string>{"the quick", "brown fox"}));
  label->SetText("世界の国で遊ぶ");
  // Six advances hold three wide glyphs, so seven characters split 3, 3 and 1 even though there is
  // no space to break at.
  label->SetWidth(static_cast<int>(advance * 6));  // wide glyphs take two advances
  EXPECT_EQ(label->printedLines(), (std::vector<std::string>{"世界の", "国で遊", "ぶ"}));
  ui.harness.Step();
  // ResizeHeight grows the box to the lines.
  auto face = ui::UIFont::Get("", 20);
  EXPECT_EQ(label->height(), 3 * face->metrics().lineHeight);
}

TEST(LabelTest, OverflowRules) {
  LabelScene ui;
  float advance = ui.Advance();
  auto face = ui::UIFont::Get("", 20);
  int lineHeight = face->metrics().lineHeight;
  ASSERT_GT(lineHeight, 0);

  // "one two" needs seven advances and the box has five, so each word takes its own line. The box
  // is two lines high, which drops "three".
  ui::UILabel* label = ui.Label("one two three", static_cast<int>(advance * 5), lineHeight * 2);
  label->SetOverflowMethod(ui::UILabel::Overflow::ClampContent);
  EXPECT_EQ(label->printedLines(), (std::vector<std::string>{"one", "two"}));

  label->SetOverflowMethod(ui::UILabel::Overflow::ShrinkContent);
  EXPECT_EQ(label->lineCount(), 2);  // smaller type fits "one two" on a line
  // The half unit leaves room for rounding in the scaled size.
  EXPECT_LE(label->printedSize().y, static_cast<float>(lineHeight * 2) + 0.5f);

  label->SetOverflowMethod(ui::UILabel::Overflow::ResizeFreely);
  label->SetText("one\ntwo three");
  ui.harness.Step();
  EXPECT_EQ(label->printedLines(), (std::vector<std::string>{"one", "two three"}));
  // The widest line, "two three", has nine characters. The width is rounded up so that a
  // fractional advance does not cut the last glyph.
  EXPECT_EQ(label->width(), static_cast<int>(std::ceil(advance * 9)));
  EXPECT_EQ(label->height(), lineHeight * 2);
}

TEST(LabelTest, MarkupColoursTheGlyphs) {
  LabelScene ui;
  ui::UILabel* label = ui.Label("3 / [FFF441]12[-]", 400, 40);
  label->SetColor(engine::Color{1, 1, 1, 0.5f});
  ui.harness.Step();
  const auto& calls = ui.panel->drawCalls();
  ASSERT_EQ(calls.size(), 1u) << ui.panel->widgets().size() << " " << label->printedLines().size();
  // "3", "/", "1", "2" have glyphs; the spaces draw nothing.
  ASSERT_EQ(calls[0].verts.size(), 16u);
  // Each glyph has four vertices, so 0 starts "3", 8 starts "1" and 12 starts "2". Text outside
  // the tag keeps the label's white; inside it green is F4 and blue 41. The tag has no alpha, so
  // the label's 0.5 still applies.
  EXPECT_FLOAT_EQ(calls[0].verts[0].b, 1);
  EXPECT_FLOAT_EQ(calls[0].verts[8].b, 0x41 / 255.0f);
  EXPECT_FLOAT_EQ(calls[0].verts[12].g, 0xF4 / 255.0f);
  EXPECT_FLOAT_EQ(calls[0].verts[12].a, 0.5f);
  EXPECT_EQ(calls[0].texture, ui::UIFont::Get("", 20)->texture());
}

TEST(LabelTest, ALocalisedLabelFollowsTheLanguage) {
  LabelScene ui;
  ASSERT_TRUE(ui::Localization::LoadCsv("KEY,English,Japanese\nGreeting,Hello,こんにちは\n"));
  ui::UILabel* label = ui.Label("", 400, 40);
  label->SetLocalizationKey("Greeting");
  ui.harness.Step();
  EXPECT_EQ(label->printedLines(), (std::vector<std::string>{"Hello"}));
  size_t before = ui.panel->drawCalls()[0].verts.size();
  // Five glyphs of four vertices each.
  EXPECT_EQ(before, 20u);

  // Nothing is set on the label itself here: the language switch alone must make it refill, and it
  // is the one widget counted as changed.
  ui::Localization::SetLanguage("Japanese");
  ui.harness.Step();
  EXPECT_EQ(label->printedLines(), (std::vector<std::string>{"こんにちは"}));
  EXPECT_EQ(ui.panel->lastChangedWidgetCount(), 1);

  label->SetLocalizationKey("Missing_Key");
  EXPECT_EQ(label->processedText(), "Missing_Key");
  // The table is static and outlives the scene, so it is emptied for the tests that run after this
  // one.
  ui::Localization::Clear();
}

}  // namespace
