/*
 * Turns styled runs into positioned pieces in three passes. The runs are first cut into measured
 * words, spaces and newlines, which are then gathered into lines, wrapping or splitting words that
 * do not fit. Next each line gets its height and baseline, and last the lines are aligned in the
 * box and neighbouring atoms of the same look are joined into pieces. The total height must be
 * known before the first line can be placed, hence the separate passes.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace deckstar {

namespace {

enum class AtomKind { Word, Space, Newline };

struct Atom {
    AtomKind Kind;
    std::string Text;
    Color AtomColor;
    TextStyle Style;
    float Width = 0.0f;
};

using Measure = std::function<float(std::string_view, const TextStyle&)>;

// "ab  cd" gives a word, one space atom of two spaces and a word. Scanning bytes is enough, since
// no byte inside a multi-byte UTF-8 character equals a space or newline.
std::vector<Atom> SplitAtoms(const std::vector<TextRun>& runs, const Measure& measure) {
    std::vector<Atom> atoms;
    for (const TextRun& run : runs) {
        const std::string& s = run.Text;
        std::size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                atoms.push_back({AtomKind::Newline, "", run.RunColor, run.Style});
                ++i;
                continue;
            }
            bool space = s[i] == ' ';
            std::size_t j = i;
            while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space) ++j;
            // A word continuing across a colour change stays one unbreakable unit of two atoms.
            atoms.push_back({space ? AtomKind::Space : AtomKind::Word, s.substr(i, j - i), run.RunColor, run.Style});
            i = j;
        }
    }
    for (Atom& a : atoms) {
        if (a.Kind != AtomKind::Newline) a.Width = measure(a.Text, a.Style);
    }
    return atoms;
}

struct Line {
    std::vector<Atom> Atoms;
    bool Wrapped = false;  // started by wrapping, so leading spaces are dropped
    float Width() const {
        float w = 0;
        for (const Atom& a : Atoms) w += a.Width;
        return w;
    }
    // Loops because spaces from different runs are separate atoms.
    void TrimTrailingSpace() {
        while (!Atoms.empty() && Atoms.back().Kind == AtomKind::Space) Atoms.pop_back();
    }
};

// Splits an over-long word so each part fits the width (at least one character per part).
std::vector<Atom> SplitWord(const Atom& word, float maxWidth, float firstRoom, const Measure& measure) {
    // With characters 10 wide, a first room of 20 and a full width of 30, "abcdefg" becomes "ab",
    // "cde" and "fg".
    std::vector<Atom> parts;
    std::string current;
    float room = firstRoom;
    std::size_t i = 0;
    while (i < word.Text.size()) {
        std::size_t n = TextLayout::CodePointLength(word.Text, i);
        std::string next = current + word.Text.substr(i, n);
        if (!current.empty() && measure(next, word.Style) > room) {
            parts.push_back({AtomKind::Word, current, word.AtomColor, word.Style, measure(current, word.Style)});
            current = word.Text.substr(i, n);
            room = maxWidth;
        } else {
            current = std::move(next);
        }
        i += n;
    }
    if (!current.empty()) parts.push_back({AtomKind::Word, current, word.AtomColor, word.Style, measure(current, word.Style)});
    return parts;
}

}  // namespace

// Needs i below the size. The lead byte gives the length (0xE2 means 3), but a sequence cut short
// or lacking continuation bytes counts as 1. The result is at least 1, so loops stepping by it
// advance.
std::size_t TextLayout::CodePointLength(std::string_view s, std::size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

TextLayoutResult TextLayout::Layout(const std::vector<TextRun>& runs, const TextMetrics& metrics,
                                    const TextLayoutOptions& options) {
    const Measure& measure = metrics.Width;
    std::vector<Atom> atoms = SplitAtoms(runs, measure);
    // Starting with one line keeps lines.back() valid and gives empty text a height of one line.
    std::vector<Line> lines(1);
    bool wrap = options.Wrap && options.BoxWidth > 0;

    // Words glued across colour changes are placed as a group.
    std::size_t i = 0;
    while (i < atoms.size()) {
        const Atom& a = atoms[i];
        if (a.Kind == AtomKind::Newline) {
            lines.back().TrimTrailingSpace();
            lines.emplace_back();
            ++i;
            continue;
        }
        if (a.Kind == AtomKind::Space) {
            // Spaces are added without a width test; if the next word wraps, they are trimmed.
            if (!lines.back().Wrapped || !lines.back().Atoms.empty()) lines.back().Atoms.push_back(a);
            ++i;
            continue;
        }
        std::size_t end = i;
        float groupWidth = 0;
        while (end < atoms.size() && atoms[end].Kind == AtomKind::Word) groupWidth += atoms[end++].Width;
        // In a box of 100, a line at 70 cannot take a group of 40, so the whole group moves down.
        if (wrap && lines.back().Width() + groupWidth > options.BoxWidth) {
            lines.back().TrimTrailingSpace();
            // A line left empty by the trim is reused, so no blank line appears above the word.
            if (!lines.back().Atoms.empty()) lines.emplace_back().Wrapped = true;
        }
        for (std::size_t k = i; k < end; ++k) {
            const Atom& w = atoms[k];
            float room = options.BoxWidth - lines.back().Width();
            // Reached only when the group is wider than the box. In a box of 100, two glued words
            // of 60 put the first on the line and split the second, starting in the remaining 40.
            if (wrap && w.Width > room) {
                std::vector<Atom> parts = SplitWord(w, options.BoxWidth, room, measure);
                for (std::size_t p = 0; p < parts.size(); ++p) {
                    // The first part stays on the current line unless even that is too wide for
                    // the rest of it.
                    if (p > 0 || (lines.back().Width() + parts[p].Width > options.BoxWidth && !lines.back().Atoms.empty())) {
                        lines.back().TrimTrailingSpace();
                        if (!lines.back().Atoms.empty()) lines.emplace_back().Wrapped = true;
                    }
                    lines.back().Atoms.push_back(parts[p]);
                }
            } else {
                lines.back().Atoms.push_back(w);
            }
        }
        i = end;
    }
    // Without wrapping, trailing spaces on the last line keep their width, so a caret after a
    // typed space stays within the measured text.
    if (wrap) lines.back().TrimTrailingSpace();

    // Each line is as tall as its tallest text; its pieces sit on one baseline.
    struct LineBox {
        float Height = 0.0f;
        float Ascent = 0.0f;
    };
    std::vector<LineBox> boxes(lines.size());
    TextLayoutResult result;
    result.LineCount = static_cast<int>(lines.size());
    for (std::size_t l = 0; l < lines.size(); ++l) {
        LineBox& box = boxes[l];
        if (lines[l].Atoms.empty()) {
            box.Height = metrics.LineHeight(options.BaseStyle);
            box.Ascent = metrics.Ascent(options.BaseStyle);
        }
        for (const Atom& a : lines[l].Atoms) {
            box.Height = std::max(box.Height, metrics.LineHeight(a.Style));
            box.Ascent = std::max(box.Ascent, metrics.Ascent(a.Style));
        }
        // Spacing changes the advance but not the ascent, so the first baseline keeps its distance
        // from the top of the text.
        box.Height *= options.LineSpacing;
        result.Height += box.Height;
    }
    // Negative when the text is taller than the box and not aligned to the top, so it then
    // overflows upwards too.
    float y = (options.BoxHeight - result.Height) * VerticalFractionFromTop(options.Align);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float width = lines[l].Width();
        result.Width = std::max(result.Width, width);
        float x = (options.BoxWidth - width) * HorizontalFraction(options.Align);
        for (const Atom& a : lines[l].Atoms) {
            TextPiece* last = result.Pieces.empty() ? nullptr : &result.Pieces.back();
            // Joining words and spaces of the same look lets a plain line come out as a single
            // piece.
            if (last && last->Line == static_cast<int>(l) && last->PieceColor == a.AtomColor && last->Style == a.Style) {
                last->Text += a.Text;
                last->Width += a.Width;
            } else {
                // Lowers smaller text onto the shared baseline: with ascents of 30 and 20, the
                // smaller piece starts 10 lower.
                float top = y + boxes[l].Ascent - metrics.Ascent(a.Style);
                result.Pieces.push_back({a.Text, a.AtomColor, a.Style, x, top, a.Width, static_cast<int>(l)});
            }
            x += a.Width;
        }
        y += boxes[l].Height;
    }
    return result;
}

}  // namespace deckstar
