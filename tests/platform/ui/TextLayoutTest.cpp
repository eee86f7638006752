#include <gtest/gtest.h>

#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"

namespace deckstar {
namespace {

// Every code point is 10 units wide.
float Mono(std::string_view s) {
    float w = 0;
    for (std::size_t i = 0; i < s.size(); i += TextLayout::CodePointLength(s, i)) w += 10;
    return w;
}

TextLayoutResult Lay(const std::string& text, float width, Alignment align = Alignment::UpperLeft, bool wrap = true) {
    TextLayoutOptions o;
    o.BoxWidth = width;
    o.BoxHeight = 100;
    o.LineHeight = 20;
    o.Wrap = wrap;
    o.Align = align;
    return TextLayout::Layout(RichText::Parse(text, Color::White()), Mono, o);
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

TEST(TextLayoutTest, SplitsUtf8OnlyBetweenCodePoints) {
    auto r = Lay("\xC3\xA9\xC3\xA9\xC3\xA9", 20);  // three two-byte characters
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"\xC3\xA9\xC3\xA9", "\xC3\xA9"}));
    EXPECT_EQ(TextLayout::CodePointLength("\xC3", 0), 1u);  // cut-off sequence
}

}  // namespace
}  // namespace deckstar
