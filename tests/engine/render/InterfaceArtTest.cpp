// Sprite atlas packing, baked fonts and text layout, and pictures in memory and on disk.

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/render/Font.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/UiArt.h"
#include "support/TestRuntime.h"

namespace {

using Engine::PixelBuffer;

const char* FONT = KORVANE_ASSETS_DIR "/fonts/DejaVuSans-Bold.ttf";

TEST(SpriteAtlas, PacksEverySpriteApartAndRejectsBadOnes) {
    Engine::SpriteAtlas atlas;
    Engine::UiArt::AddTo(atlas);
    for (int i = 0; i < 40; ++i)
        atlas.Add("block" + std::to_string(i),
                  PixelBuffer(20 + i * 3, 60 - i, PixelBuffer::Pixel(i, 0, 0, 255)));
    atlas.Pack();
    const auto names = atlas.Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Engine::Sprite* a = atlas.Find(names[i]);
        ASSERT_NE(a, nullptr) << names[i];
        EXPECT_GE(a->offset.x, 0);
        EXPECT_LE(a->offset.x + a->size.x, atlas.Pixels().Width());
        EXPECT_LE(a->offset.y + a->size.y, atlas.Pixels().Height());
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            const Engine::Sprite* b = atlas.Find(names[j]);
            bool apart =
                a->offset.x + a->size.x <= b->offset.x || b->offset.x + b->size.x <= a->offset.x ||
                a->offset.y + a->size.y <= b->offset.y || b->offset.y + b->size.y <= a->offset.y;
            EXPECT_TRUE(apart) << names[i] << " overlaps " << names[j];
        }
    }
    // Each sprite's pixels landed where its coordinates say.
    const Engine::Sprite* block = atlas.Find("block7");
    EXPECT_EQ(atlas.Pixels().At(block->offset.x + 1, block->offset.y + 1),
              PixelBuffer::Pixel(7, 0, 0, 255));
    EXPECT_NE(atlas.Find(Engine::SpriteAtlas::WHITE), nullptr);

    EXPECT_THROW(atlas.Add("block1", PixelBuffer(4, 4)), Engine::ArgumentError);
    EXPECT_THROW(atlas.Add("empty", PixelBuffer()), Engine::ArgumentError);
    EXPECT_THROW(atlas.Add("tight", PixelBuffer(10, 10), glm::vec4(6, 0, 6, 0)),
                 Engine::ArgumentError);
    Engine::SpriteAtlas small;
    small.Add("huge", PixelBuffer(300, 300));
    EXPECT_THROW(small.Pack(256), Engine::SetupError);
}

TEST(Font, LaysOutLinesWithAdvancesAndKerning) {
    Engine::Font font = Engine::Font::Load(FONT, 40.0f);
    EXPECT_FLOAT_EQ(font.PixelHeight(), 40.0f);
    const float a = font.LineWidths("A")[0];
    const float v = font.LineWidths("V")[0];
    EXPECT_GT(a, 10.0f);
    // "AV" is a kerned pair in this font: tighter than its letters side by side.
    EXPECT_LT(font.LineWidths("AV")[0], a + v);
    auto widths = font.LineWidths("AA\nA");
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_NEAR(widths[0], 2 * a + 0.0f, 1.5f);
    EXPECT_FLOAT_EQ(widths[1], a);
    auto glyphs = font.Layout("A\nA");
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[1].line, 1);
    EXPECT_GT(glyphs[1].topLeft.y, glyphs[0].topLeft.y + 35.0f);
    // A glyph the font lacks draws as '?'.
    EXPECT_EQ(&font.Find(U'\u4E00'), &font.Find(U'?'));
    EXPECT_THROW(Engine::Font::Load("/nonexistent/font.ttf"), Engine::DataError);
}

TEST(Font, WrapsAtSpacesToFitAWidthAndKeepsItsOwnBreaks) {
    Engine::Font font = Engine::Font::Load(FONT, 40.0f);
    const std::string text = "Upgrade Sandbags to level 9";
    const float width = font.LineWidths("Upgrade Sandbags")[0] + 1.0f;
    EXPECT_EQ(font.Wrap(text, width), "Upgrade Sandbags\nto level 9");
    EXPECT_EQ(font.Wrap(text, 1e6f), text);
    // A word wider than the line keeps a line of its own; given breaks stay where they are.
    EXPECT_EQ(font.Wrap("Buy Steel", 1.0f), "Buy\nSteel");
    EXPECT_EQ(font.Wrap("a\nb c", 1e6f), "a\nb c");
    EXPECT_EQ(font.Wrap("", 10.0f), "");
    for (float line : font.LineWidths(font.Wrap(text, width)))
        EXPECT_LE(line, width);
}

TEST(Font, DecodesUtf8AndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xC3", U"?"},            // cut short
        {"a\xFFz", U"a?z"},        // never valid
        {"\xE2\x28\xA1", U"?(?"},  // bad continuation
    };
    for (const Case& c : cases) {
        auto got = Engine::Font::DecodeUtf8(c.text);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected) << c.text;
    }
}

TEST(PixelBuffer, SavesAndLoadsPngsAndAnswersRegionQuestions) {
    Testing::TempDir dir;
    PixelBuffer picture(4, 3, PixelBuffer::Pixel(0, 0, 255, 255));
    picture.Set(0, 0, {255, 0, 0, 255});
    picture.Set(3, 2, {0, 255, 0, 255});
    picture.SavePng(dir.Path() / "p.png");
    PixelBuffer loaded = PixelBuffer::LoadPng(dir.Path() / "p.png");
    EXPECT_EQ(loaded.Bytes(), picture.Bytes());
    loaded.FlipRows();
    EXPECT_EQ(loaded.At(0, 2), PixelBuffer::Pixel(255, 0, 0, 255));
    EXPECT_EQ(picture.DistinctColors(), 3u);
    EXPECT_DOUBLE_EQ(picture.Fraction(PixelBuffer::Hue(200, 250)), 10.0 / 12.0);
    EXPECT_DOUBLE_EQ(picture.Fraction({0, 0, 1, 1}, PixelBuffer::Hue(350, 10)), 1.0);
    EXPECT_DOUBLE_EQ(picture.Fraction({10, 10, 20, 20}, PixelBuffer::Hue(0, 360)), 0.0);
    EXPECT_EQ(picture.MeanColor({0, 0, 2, 1}), glm::dvec3(127.5, 0, 127.5));
    auto bottom = Engine::PixelRect::Fractions(100, 200, 0, 0.9f, 1, 1);
    EXPECT_EQ(bottom.y0, 180);
    EXPECT_EQ(bottom.y1, 200);
    EXPECT_THROW(picture.At(4, 0), Engine::ArgumentError);
    EXPECT_THROW(picture.Blit(PixelBuffer(2, 2), 3, 0), Engine::ArgumentError);
    EXPECT_THROW(PixelBuffer::LoadPng(dir.Path() / "missing.png"), Engine::DataError);
    // Grey has no hue; dark colours are not "blue" however blue they are.
    EXPECT_FALSE(PixelBuffer::Hue(0, 360)({128, 128, 128, 255}));
    EXPECT_FALSE(PixelBuffer::Hue(200, 250)({0, 0, 30, 255}));
}

}  // namespace
