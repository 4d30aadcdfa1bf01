/*
 * Exercises PNG encoding and decoding, texture reads and sampling, sprite atlas tables, font
 * glyphs, text layout and UTF-8 decoding. Pictures and tables are built in memory; one round trip
 * goes through a temporary folder, and the font tests share a font loaded once for their suite.
 * The refusal tests turn log printing off and count captured entries, so a loader must both return
 * nothing and log once for each bad input.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Log.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Png.h"
#include "engine/render/SpriteAtlas.h"
#include "support/TempFolder.h"

namespace {

using engine::Image;
using engine::Pixel;

TEST(PngTest, RoundTripKeepsPremultipliedPixels) {
    Image image(3, 1);
    image.At(0, 0) = {255, 0, 0, 255};
    image.At(1, 0) = {60, 30, 0, 120};  // translucent: stored straight, read back premultiplied
    image.At(2, 0) = {0, 0, 0, 0};
    testing_support::TempFolder folder;
    const auto path = folder.Path() / "roundtrip.png";
    ASSERT_TRUE(engine::SavePng(path.string(), image));
    auto back = engine::LoadPng(path.string());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width(), 3);
    EXPECT_EQ(back->At(0, 0), image.At(0, 0));
    // Equality can be exact although 8-bit storage rounds. Straight red is 60 * 255 / 120 = 127.5;
    // stored as 127 or 128 it multiplies back to 59.8 or 60.2, and both round to 60.
    EXPECT_EQ(back->At(1, 0), image.At(1, 0));
    EXPECT_EQ(back->At(2, 0), image.At(2, 0));
}

TEST(PngTest, GarbageAndMissingFilesAreRefusedAndLogged) {
    // Printing is a global switch, so it has to be turned back on at the end. The checks in
    // between are EXPECTs, which do not leave the function early on failure.
    engine::Log::SetPrinting(false);
    engine::LogCapture log;
    std::vector<uint8_t> garbage(64, 7);
    EXPECT_FALSE(engine::DecodePng(garbage));
    auto truncated = engine::EncodePng(Image(8, 8, {1, 2, 3, 255}));
    // Half the file still begins with a valid signature and header, so the refusal has to come
    // from the missing rest and not from the first check, which the garbage bytes already fail.
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(engine::DecodePng(truncated));
    EXPECT_FALSE(engine::LoadPng("/nonexistent/zorbly.png"));
    // One entry per refusal: garbage, truncated data, missing file.
    EXPECT_EQ(log.Entries().size(), 3u);
    engine::Log::SetPrinting(true);
}

TEST(TextureTest, OpaqueTextureReadsTranslucentPixelsOverBlack) {
    Image source(2, 1, {100, 0, 0, 100});
    engine::Texture rgb(2, 1, engine::TextureFormat::RGB24), rgba(2, 1);
    rgb.ReadPixels(source, {0, 0, 2, 1}, 0, 0);
    rgba.ReadPixels(source, {0, 0, 2, 1}, 0, 0);
    // Premultiplied red over black keeps its value, 100 + 0 * 155 / 255 = 100, while the format
    // without alpha makes the pixel opaque. The RGBA texture keeps alpha 100.
    EXPECT_EQ(rgb.Pixels().At(1, 0), (Pixel{100, 0, 0, 255}));
    EXPECT_EQ(rgba.Pixels().At(1, 0), (Pixel{100, 0, 0, 100}));
}

TEST(SpriteAtlasTest, TableNamesRectanglesPivotsAndBorders) {
    auto texture = std::make_shared<engine::Texture>(Image(64, 32));
    auto atlas = engine::SpriteAtlas::FromTable("Game", texture, R"({"pixelsPerUnit": 50, "sprites": [
        {"name": "T_4_1", "rect": [0, 0, 16, 32]},
        {"name": "panel", "rect": [16, 0, 48, 32], "pivot": [0, 1], "border": [4, 5, 6, 7]}]})");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->SpriteCount(), 2u);
    auto panel = atlas->GetSprite("panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Rect(), (engine::RectI{16, 0, 48, 32}));
    EXPECT_EQ(panel->Pivot(), (engine::Vec2{0, 1}));
    EXPECT_EQ(panel->Border(), (engine::SpriteBorder{4, 5, 6, 7}));
    // The scale is given once for the whole table, yet each sprite reports it.
    EXPECT_EQ(panel->PixelsPerUnit(), 50);
    // Compares pointers: the sprite has to share the atlas's texture, not hold a copy.
    EXPECT_EQ(panel->GetTexture(), texture);
    // This entry names no pivot, so it gets the centre.
    EXPECT_EQ(atlas->GetSprite("T_4_1")->Pivot(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(atlas->GetSprite("btn_missing"), nullptr);
}

TEST(SpriteAtlasTest, MalformedTablesGiveNoAtlas) {
    engine::Log::SetPrinting(false);
    engine::LogCapture log;
    auto texture = std::make_shared<engine::Texture>(Image(4, 4));
    EXPECT_FALSE(engine::SpriteAtlas::FromTable("a", texture, "{not json"));
    // Each table parses as JSON but carries one bad value: a rectangle with two numbers, a height
    // too large for any integer type, one above the 32-bit maximum of 2147483647, a fractional
    // coordinate, and a scale that is text.
    const char* badTables[] = {
        R"({"sprites": [{"name": "x", "rect": [0, 0]}]})",
        R"({"sprites": [{"name": "x", "rect": [0, 0, 4, 55555555555555555555555555555555516]}]})",
        R"({"sprites": [{"name": "x", "rect": [0, 0, 4, 3000000000]}]})",
        R"({"sprites": [{"name": "x", "rect": [0, 0.5, 4, 4]}]})",
        R"({"pixelsPerUnit": "many", "sprites": [{"name": "x", "rect": [0, 0, 4, 4]}]})",
    };
    for (const char* table : badTables)
        EXPECT_FALSE(engine::SpriteAtlas::FromTable("b", texture, table)) << table;
    EXPECT_FALSE(engine::SpriteAtlas::Load("/nonexistent/Game.atlas"));
    // One entry for the text that does not parse, one for the missing file and one for each of the
    // five tables, 7 in all.
    EXPECT_EQ(log.Entries().size(), 2u + std::size(badTables));
    engine::Log::SetPrinting(true);
}

TEST(TextureTest, SpanSamplingMatchesSingleSamplesEverywhere) {
    // The vector path and its tail must give what Sample gives, inside, on and beyond the edges.
    Image image(5, 3);
    // Every texel gets its own colour, so a read from the wrong one shows. The largest value is
    // 200 and the smallest blue is 200 - 30 * 4 = 80, so nothing wraps in a byte.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.At(x, y) = {uint8_t(40 * x), uint8_t(80 * y), uint8_t(200 - 30 * x), 255};
    engine::Texture texture(std::move(image));
    std::vector<float> us, vs;
    // u runs from -0.3 to about 1.25 and v from 1.2 down to about -0.1, so both cross both edges
    // of the texture. The odd count of 43 leaves a remainder after any even vector width.
    for (int i = 0; i < 43; ++i) us.push_back(-0.3f + i * 0.037f), vs.push_back(1.2f - i * 0.031f);
    std::vector<Pixel> span(us.size());
    texture.SampleSpan(us.data(), vs.data(), int(us.size()), span.data());
    for (size_t i = 0; i < us.size(); ++i) ASSERT_EQ(span[i], texture.Sample(us[i], vs[i])) << i;
}

TEST(TextureTest, StretchedCopiesFollowChangesToThePixels) {
    engine::Texture texture(Image(2, 2, {255, 0, 0, 255}));
    Image target(4, 4);
    engine::Draw2D draw(target);
    draw.DrawImage(texture, {0, 0, 2, 2}, engine::RectF{0, 0, 4, 4});
    EXPECT_EQ(target.At(1, 1), (Pixel{255, 0, 0, 255}));
    // The next draw asks for the same source and size as the first. A stretched copy kept from
    // then would still be red, so the write through Pixels() has to make it stale.
    texture.Pixels().Fill({0, 0, 255, 255});
    draw.DrawImage(texture, {0, 0, 2, 2}, engine::RectF{0, 0, 4, 4});
    EXPECT_EQ(target.At(1, 1), (Pixel{0, 0, 255, 255}));
}

// Loads the default font once, before the first test of the suite. The pointer is static because
// SetUpTestSuite runs without a fixture object.
class FontTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { font_ = engine::Font::LoadDefault(); }
    static std::shared_ptr<engine::Font> font_;
};
std::shared_ptr<engine::Font> FontTest::font_;

TEST_F(FontTest, LatinAndChineseBothRenderThroughTheFallback) {
    ASSERT_TRUE(font_);
    EXPECT_TRUE(font_->HasGlyph(U'A'));
    EXPECT_FALSE(font_->HasGlyph(U'行'));  // DejaVu has no CJK; the fallback draws it
    EXPECT_GT(font_->GetGlyph(U'行', 24).width, 10);
    // Guards the advance between glyphs: if one digit measures 10, two must measure more than 19.
    EXPECT_GT(font_->MeasureWidth(U"11", 20), font_->MeasureWidth(U"1", 20) * 1.9f);
}

TEST_F(FontTest, TextIsAlignedInsideItsBox) {
    // Returns the first and last columns holding any ink. A blank picture gives {width, -1}, here
    // {200, -1}, which fails both the left and the right check below instead of passing unnoticed.
    auto inkColumns = [](const Image& image) {
        int first = image.Width(), last = -1;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                if (image.At(x, y).a > 0) first = std::min(first, x), last = std::max(last, x);
        return std::pair{first, last};
    };
    auto draw = [&](engine::TextAlign align) {
        Image target(200, 40);
        engine::Draw2D draw2d(target);
        draw2d.DrawText(*font_, "Level 12", {0, 0, 200, 40}, {.size = 20, .align = align});
        return inkColumns(target);
    };
    auto [leftFirst, leftLast] = draw(engine::TextAlign::MiddleLeft);
    auto [centreFirst, centreLast] = draw(engine::TextAlign::MiddleCenter);
    auto [rightFirst, rightLast] = draw(engine::TextAlign::MiddleRight);
    EXPECT_LE(leftFirst, 3);
    EXPECT_GE(rightLast, 196);
    // Compares the two margins: centreFirst columns lie left of the ink and 199 - centreLast right
    // of it. Ink from 60 to 138 would leave 60 and 61, well within the tolerance of 3.
    EXPECT_NEAR(centreFirst, 200 - 1 - centreLast, 3);
    EXPECT_EQ(leftLast - leftFirst, rightLast - rightFirst);
}

TEST_F(FontTest, WrappingBreaksAtSpacesAndInsideUnspacedText) {
    // The limit is one pixel more than "tap the" needs, so the third word must wrap. The space at
    // the break belongs to neither line.
    auto lines = engine::LayoutText(*font_, U"tap the arrow", 20, font_->MeasureWidth(U"tap the", 20) + 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, U"tap the");
    EXPECT_EQ(lines[1].text, U"arrow");
    // Six characters without a space, two to a line, make three lines, so breaks must also be
    // possible between characters.
    auto chinese = engine::LayoutText(*font_, U"行列不能小于", 20, font_->MeasureWidth(U"行列", 20) + 1);
    EXPECT_EQ(chinese.size(), 3u);
    EXPECT_EQ(engine::LayoutText(*font_, U"a\nb", 20, 0).size(), 2u);
}

TEST(Utf8Test, DecodesMultiByteSequencesAndReplacesBrokenOnes) {
    // One, two, three and four byte sequences in turn: ten bytes become four code points.
    EXPECT_EQ(engine::DecodeUtf8("a\xC3\xA9\xE8\xA1\x8C\xF0\x9F\x98\x80"), U"aé行😀");
    // A three-byte sequence cut after two bytes gives one replacement character per leftover byte.
    EXPECT_EQ(engine::DecodeUtf8("\xE8\xA1"), U"\uFFFD\uFFFD");
}

}  // namespace
