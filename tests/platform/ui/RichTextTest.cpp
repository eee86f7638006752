/*
 * Covers the parser that turns marked-up text into runs of one colour and style each, and the
 * colour parser it relies on for tag values. Well-formed tags vanish from the text and change the
 * runs between them, while markup that cannot be paired or read stays in the text. The tests
 * compare whole runs, so they also fix where runs split and where they merge. Colours and styles
 * start from the base values passed to the parser and return to them when tags close.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

namespace deckstar {
namespace {

const Color White = Color::White();
const Color Red{1, 0, 0, 1};
// The tag's alpha byte 80 is hexadecimal, 128 of 255, which is slightly more than a half.
const Color HalfGreen{0, 1, 0, 128.0f / 255.0f};

TEST(RichTextTest, ColourTagsSplitTheTextIntoRuns) {
    // The blanks between and after the tags lie outside both colours, so they form runs of their
    // own in the base colour.
    auto runs = RichText::Parse("<color=#FF0000FF>Hard</color> <color=#00FF0080>Short</color> ", White);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], (TextRun{"Hard", Red, {}}));
    EXPECT_EQ(runs[1], (TextRun{" ", White, {}}));
    EXPECT_EQ(runs[2], (TextRun{"Short", HalfGreen, {}}));
    EXPECT_EQ(runs[3], (TextRun{" ", White, {}}));
}

TEST(RichTextTest, NestedTagsRestoreTheOuterColour) {
    auto runs = RichText::Parse("a<color=red>b<color=#0000FF>c</color>d</color>e", White);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].Text, "a");
    EXPECT_EQ(runs[1], (TextRun{"b", Red, {}}));
    EXPECT_EQ(runs[2], (TextRun{"c", Color::Blue(), {}}));
    // Closing the inner tag goes back to the enclosing red, not to the base white.
    EXPECT_EQ(runs[3], (TextRun{"d", Red, {}}));
    EXPECT_EQ(runs[4], (TextRun{"e", White, {}}));
}

TEST(RichTextTest, TagAlphaMultipliesTheBaseAlpha) {
    auto runs = RichText::Parse("<color=#00FF0080>x</color>", Color(1, 1, 1, 0.5f));
    ASSERT_EQ(runs.size(), 1u);
    // A tag cannot make faded text more opaque: 0.5 times 128/255 gives about 0.25.
    EXPECT_FLOAT_EQ(runs[0].RunColor.a, 0.5f * 128.0f / 255.0f);
}

// Markup that does not pair up or cannot be read stays on screen as typed.
TEST(RichTextTest, MalformedMarkupIsPlainText) {
    struct Case {
        const char* Input;
        const char* Shown;
        int Coloured;  // runs not in the base colour
    };
    // Only the broken part stays literal. In the mixed cases a stray closing colour tag is shown
    // while the bold pair around it still works, and an extra "<" before a good tag is kept as a
    // character. With two openings and one closing tag, the closing one pairs with the inner
    // opening: the outer tag is shown as text and only "b" is coloured. Sizes 0 and 401 are both
    // refused, as are an empty value and one with a unit.
    const Case cases[] = {
        {"<color=#FF0000FF>open", "<color=#FF0000FF>open", 0},
        {"close</color>", "close</color>", 0},
        {"<color=#GG0000FF>bad</color>", "<color=#GG0000FF>bad</color>", 0},
        {"<color=#FF00>short</color>", "<color=#FF00>short</color>", 0},
        {"<i>italic</i>", "<i>italic</i>", 0},
        {"<b>bold", "<b>bold", 0},
        {"<size=0>tiny</size>", "<size=0>tiny</size>", 0},
        {"<size=12px>x</size>", "<size=12px>x</size>", 0},
        {"<size=>x</size>", "<size=>x</size>", 0},
        {"<size=401>x</size>", "<size=401>x</size>", 0},
        {"<b>x</color></b>", "x</color>", 0},
        {"<color=red", "<color=red", 0},
        {"<<color=red>x</color>", "<x", 1},
        {"<color=red>a</color></color>", "a</color>", 1},
        {"<color=red>a<color=blue>b</color>", "<color=red>ab", 1},
        {"", "", 0},
        {"<", "<", 0},
        {"<>", "<>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Input);
        auto runs = RichText::Parse(c.Input, White);
        std::string shown;
        int coloured = 0;
        for (const auto& r : runs) {
            shown += r.Text;
            if (!(r.RunColor == White)) ++coloured;
        }
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(coloured, c.Coloured);
        // Stripping has to make the same decisions as parsing, so that it yields exactly the
        // characters that would be shown.
        EXPECT_EQ(RichText::StripTags(c.Input), c.Shown);
    }
}

TEST(RichTextTest, BoldAndSizeTagsNestWithColour) {
    auto runs = RichText::Parse("a<b>b<size=40>c<color=red>d</color></size>e</b><size=12.5>f</size>", White, {false, 0});
    // Each change of bold, size or colour starts a run. Closing the size tag returns to the base
    // size 0 while bold stays on until its own tag closes.
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0], (TextRun{"a", White, {false, 0}}));
    EXPECT_EQ(runs[1], (TextRun{"b", White, {true, 0}}));
    EXPECT_EQ(runs[2], (TextRun{"c", White, {true, 40}}));
    EXPECT_EQ(runs[3], (TextRun{"d", Red, {true, 40}}));
    EXPECT_EQ(runs[4], (TextRun{"e", White, {true, 0}}));
    EXPECT_EQ(runs[5], (TextRun{"f", White, {false, 12.5f}}));
    // Tags of different kinds may interleave; each closes its own kind.
    auto crossed = RichText::Parse("<b>x<color=red>y</b>z</color>", White);
    // At the closing bold tag only the weight changes: "y" is red and bold, "z" is still red but
    // no longer bold.
    ASSERT_EQ(crossed.size(), 3u);
    EXPECT_EQ(crossed[1], (TextRun{"y", Red, {true, 0}}));
    EXPECT_EQ(crossed[2], (TextRun{"z", Red, {false, 0}}));
    // A bold base style stays bold inside and after the tags.
    auto base = RichText::Parse("<b>a</b>b", White, {true, 30});
    // With a bold base the tag changes nothing, so "a" and "b" have equal attributes and come out
    // as one run.
    ASSERT_EQ(base.size(), 1u);
    EXPECT_EQ(base[0], (TextRun{"ab", White, {true, 30}}));
}

TEST(RichTextTest, ParsesColourValues) {
    // Eight digits carry alpha and six mean opaque; hex digits and colour names may be in either
    // case. Other lengths, here five and ten digits, give no colour, and so do unknown names and
    // empty input.
    EXPECT_EQ(RichText::ParseColor("#FF000080"), Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(RichText::ParseColor("#00ff00"), Color(0, 1, 0, 1));
    EXPECT_EQ(RichText::ParseColor("Yellow"), Color::Yellow());
    EXPECT_FALSE(RichText::ParseColor("#12345"));
    EXPECT_FALSE(RichText::ParseColor("#1234567890"));
    EXPECT_FALSE(RichText::ParseColor("purpleish"));
    EXPECT_FALSE(RichText::ParseColor(""));
}

TEST(RichTextTest, QuotedColourValuesAreAccepted) {
    auto runs = RichText::Parse("<color=\"#FF0000FF\">x</color>", White);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (TextRun{"x", Red, {}}));
}

}  // namespace
}  // namespace deckstar
