/*
 * Checks how text is shaped and then laid out in a frame: line breaks, tags, best fit, ellipsis,
 * caret positions and borrowed glyphs. Shaping and layout are separate steps, and the helpers run
 * both. Widths to test against are measured from the text itself, so the expectations hold
 * whatever the font's metrics are.
 */
#include "engine/ui/text/TextLayout.h"

namespace Engine {
namespace {

using testing::ElementsAre;

TextLayout LayOut(std::string_view text, const TextFrame& frame = {}, eFont font = eFont::Body) {
    return {ShapedText::Shape(text, font, frame.fontSize, true), frame};
}

float WidthOf(std::string_view text) { return LayOut(text).Size().x; }

// Cuts the lines out of the original text by their source offsets, so the results also show which
// characters a line covers. The space at which a line breaks belongs to neither line.
std::vector<std::string> LinesOf(std::string_view text, float width) {
    const TextLayout layout = LayOut(text, {.size = {width, TextFrame::kUnbounded}, .wrap = true});
    std::vector<std::string> lines;
    for (const TextLayout::Line& line : layout.Lines())
        lines.emplace_back(text.substr(line.source, line.sourceEnd - line.source));
    return lines;
}

TEST(TextLayout, BreaksBetweenWordsAndOnlyThenInsideThem) {
    EXPECT_THAT(LinesOf("first and ten", WidthOf("first and ten")), ElementsAre("first and ten"));
    // The frame is one letter too narrow, so the whole last word moves down.
    EXPECT_THAT(LinesOf("first and ten", WidthOf("first and te")), ElementsAre("first and", "ten"));
    EXPECT_THAT(LinesOf("two-point try", WidthOf("two-poin")), ElementsAre("two-", "point try"));
    // A hyphen ends a line only after a word; before a number it stays with its digits.
    EXPECT_THAT(LinesOf("gain -12", WidthOf("gain -1")), ElementsAre("gain", "-12"));
    EXPECT_THAT(LinesOf("ooooo", WidthOf("ooo") + 1), ElementsAre("ooo", "oo"));
    // Even without any width a line takes one character, so layout always moves forward.
    EXPECT_THAT(LinesOf("ab", 0), ElementsAre("a", "b"));
    EXPECT_THAT(LinesOf("a\n\nb\n", 100), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(LinesOf("", 100), ElementsAre(""));
}

TEST(TextLayout, KnownTagsStyleTheTextAndOthersAreShown) {
    // Four glyphs remain: a, b, c and the icon. The stray closing tag is swallowed, and 80 in
    // hexadecimal gives an alpha of 128 / 255.
    const auto glyphs = LayOut("a<color=#FF000080><b>b</b><size=32>c</size></color></i><icon=star>").Lines()[0].glyphs;
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_FALSE(glyphs[0].style.color);
    EXPECT_EQ(glyphs[1].style.color, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(glyphs[1].font->Id(), eFont::Bold);
    EXPECT_EQ(glyphs[2].style.scale, 2);
    EXPECT_EQ(glyphs[3].font->Id(), eFont::Icons);
    EXPECT_FALSE(glyphs[3].style.color);

    // Unknown, malformed or unfinished tags are plain text, with one glyph for each character.
    for (const std::string_view text : {"<x>", "1<2", "<color=#F>", "<size=big>", "<b"})
        EXPECT_EQ(LayOut(text).Lines()[0].glyphs.size(), text.size()) << text;
}

TEST(TextLayout, BestFitTakesTheLargestSizeThatKeepsWordsWhole) {
    // The width is that of the word at size 23 plus a little room, so 23 is the answer expected
    // between 10 and 40.
    TextFrame frame{
        .size = {LayOut("Touchdown", {.fontSize = 23}).Size().x + 1, 500}, .fontSize = 40, .minFontSize = 10};
    for (const bool wrap : {false, true}) {
        frame.wrap = wrap;
        EXPECT_EQ(LayOut("Touchdown", frame).FontSize(), 23);
    }
    // No size fits now, so the smallest allowed is used, although the word overflows or breaks.
    frame.size.x = 5;
    EXPECT_EQ(LayOut("Touchdown", frame).FontSize(), 10);
}

TEST(TextLayout, EllipsisKeepsWithinTheFrame) {
    const std::string_view text = "The quarterback drops back and looks deep for the end zone";
    // The first frame allows one line, the second is limited to two by its height, and the third
    // by its line count.
    for (const TextFrame& frame :
         {TextFrame{.size = {120, 45}, .ellipsis = true}, TextFrame{.size = {120, 45}, .wrap = true, .ellipsis = true},
          TextFrame{.size = {120, 500}, .wrap = true, .ellipsis = true, .maxLines = 2}}) {
        const TextLayout layout = LayOut(text, frame);
        EXPECT_TRUE(layout.IsTruncated());
        EXPECT_EQ(layout.Lines().size(), frame.wrap ? 2u : 1u);
        EXPECT_LE(layout.Size().x, 120.05f);
    }
    EXPECT_FALSE(LayOut("Snap", {.size = {120, 45}, .ellipsis = true}).IsTruncated());
}

TEST(TextLayout, CaretPositionsRoundTrip) {
    const TextLayout layout = LayOut("né b\ncd", {.size = {200, 100}, .alignment = {0.5f, 0.5f}});
    // Positions are byte offsets. 2 is left out because it falls inside the two bytes of é; 5 is
    // the end of the first line and 6 the start of the second.
    for (const std::size_t position : {0, 1, 3, 4, 5, 6, 7, 8})
        EXPECT_EQ(layout.SourceAt({layout.CaretX(position), layout.LineOf(position).baseline}), position);
}

TEST(TextLayout, HeadingsBorrowCharactersThatTheirFaceLacks) {
    // The last byte is not valid UTF-8, and shaping has to get through it. Glyph 0 is what a font
    // shows for a missing character, so another index means that the star was found in some face.
    const TextLayout layout = LayOut("A★\xFF", {}, eFont::Display);
    EXPECT_EQ(layout.Lines()[0].glyphs.at(0).font->Id(), eFont::Display);
    EXPECT_NE(layout.Lines()[0].glyphs.at(1).index, 0u);
}

TEST(TextLayout, TheSameTextShapedAgainFollowsItsFaceSpacingAndTags) {
    const auto widthOf = [](std::string_view text, eFont font, float spacing, float fontSize = 20) {
        return TextLayout(ShapedText::Shape(text, font, fontSize, true, spacing), {}).Size().x;
    };
    const float plain = widthOf("First down", eFont::Body, 0);
    EXPECT_EQ(widthOf("First down", eFont::Body, 0), plain);
    EXPECT_GT(widthOf("First down", eFont::Body, 0.1f), plain);
    EXPECT_NE(widthOf("First down", eFont::Bold, 0), plain);
    // A size tag counts relative to the size given to shaping: 40 / 20 doubles the text, while 40
    // / 40 leaves it as wide as the plain one. The same string must therefore not reuse a result
    // shaped for another size.
    EXPECT_GT(widthOf("<size=40>First down</size>", eFont::Body, 0, 20), plain);
    EXPECT_EQ(widthOf("<size=40>First down</size>", eFont::Body, 0, 40), plain);
}

}  // namespace
}  // namespace Engine
