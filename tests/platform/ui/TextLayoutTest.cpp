#include <gtest/gtest.h>

#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"

namespace deckstar {
namespace {

// A fixed-width stand-in font: every code point is half the size wide (bold: 0.6), lines are
// the size apart and the baseline sits 0.75 sizes below the line's top.
TextMetrics Mono() {
    return {[](std::string_view s, const TextStyle& style) {
                float w = 0;
                for (std::size_t i = 0; i < s.size(); i += TextLayout::CodePointLength(s, i)) {
                    w += style.Size * (style.Bold ? 0.6f : 0.5f);
                }
                return w;
            },
            [](const TextStyle& style) { return style.Size; },
            [](const TextStyle& style) { return style.Size * 0.75f; }};
}

TextLayoutResult Lay(const std::string& text, float width, Alignment align = Alignment::UpperLeft, bool wrap = true) {
    TextLayoutOptions o;
    o.BoxWidth = width;
    o.BoxHeight = 100;
    o.Wrap = wrap;
    o.Align = align;
    o.BaseStyle = {false, 20};
    return TextLayout::Layout(RichText::Parse(text, Color::White(), o.BaseStyle), Mono(), o);
}

std::vector<std::string> Lines(const TextLayoutResult& r) {
    std::vector<std::string> lines(r.LineCount);
    for (const auto& p : r.Pieces) lines[p.Line] += p.Text;
    return lines;
}

TEST(TextLayoutTest, WrapsAtSpacesAndNewlines) {
    using L = std::vector<std::string>;
    EXPECT_EQ(Lines(Lay("one two three", 80)), (L{"one two", "three"}));
    EXPECT_EQ(Lines(Lay("one two three", 1000)), (L{"one two three"}));
    EXPECT_EQ(Lines(Lay("one\ntwo", 1000)), (L{"one", "two"}));
    EXPECT_EQ(Lines(Lay("abcdefghij", 40)), (L{"abcd", "efgh", "ij"}));
    EXPECT_EQ(Lines(Lay("one two three", 80, Alignment::UpperLeft, false)), (L{"one two three"}));
    EXPECT_EQ(Lines(Lay("  indented", 1000)), (L{"  indented"}));
    EXPECT_EQ(Lines(Lay("", 100)), (L{""}));
}

TEST(TextLayoutTest, WordSplitAcrossColoursStaysTogether) {
    auto r = Lay("ab <color=red>cd</color>ef", 50);
    ASSERT_EQ(Lines(r), (std::vector<std::string>{"ab", "cdef"}));
    ASSERT_EQ(r.Pieces.size(), 3u);
    EXPECT_EQ(r.Pieces[1].PieceColor, Color::Red());
    EXPECT_FLOAT_EQ(r.Pieces[1].X, 0);
    EXPECT_FLOAT_EQ(r.Pieces[2].X, 20);
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    auto centre = Lay("abcd", 100, Alignment::MiddleCenter);
    ASSERT_EQ(centre.Pieces.size(), 1u);
    EXPECT_FLOAT_EQ(centre.Pieces[0].X, 30);
    EXPECT_FLOAT_EQ(centre.Pieces[0].Y, 40);
    auto right = Lay("ab\nabcd", 100, Alignment::LowerRight);
    EXPECT_FLOAT_EQ(right.Pieces[0].X, 80);
    EXPECT_FLOAT_EQ(right.Pieces[0].Y, 60);
    EXPECT_FLOAT_EQ(right.Pieces[1].X, 60);
    EXPECT_FLOAT_EQ(right.Height, 40);
    EXPECT_FLOAT_EQ(right.Width, 40);
}

TEST(TextLayoutTest, SizedAndBoldRunsShareTheLineBaseline) {
    // "ab" at 20 (width 10 each), "CD" at 40 bold (24 each), "e" at 20.
    auto r = Lay("ab<size=40><b>CD</b></size>e\nf", 1000);
    ASSERT_EQ(r.Pieces.size(), 4u);
    EXPECT_EQ(r.Pieces[1].Style, (TextStyle{true, 40}));
    EXPECT_FLOAT_EQ(r.Pieces[1].X, 20);
    EXPECT_FLOAT_EQ(r.Pieces[2].X, 20 + 48);
    // The first line is as tall as its 40-unit text and its ascent is 30: the small pieces
    // (ascent 15) start 15 lower so that all three share the baseline.
    EXPECT_FLOAT_EQ(r.Pieces[1].Y, 0);
    EXPECT_FLOAT_EQ(r.Pieces[0].Y, 15);
    EXPECT_FLOAT_EQ(r.Pieces[2].Y, 15);
    EXPECT_FLOAT_EQ(r.Pieces[3].Y, 40);
    EXPECT_FLOAT_EQ(r.Height, 40 + 20);
    // Wrapping measures each word in its own style.
    EXPECT_EQ(Lines(Lay("aa <size=40>bb</size>", 50)), (std::vector<std::string>{"aa", "bb"}));
}

TEST(TextLayoutTest, SplitsUtf8OnlyBetweenCodePoints) {
    auto r = Lay("\xC3\xA9\xC3\xA9\xC3\xA9", 20);  // three two-byte characters
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"\xC3\xA9\xC3\xA9", "\xC3\xA9"}));
    EXPECT_EQ(TextLayout::CodePointLength("\xC3", 0), 1u);  // cut-off sequence
}

}  // namespace
}  // namespace deckstar
