// Sprite painting and atlas packing, baked fonts and text layout, and pictures in memory and on
// disk.

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/WorkerPool.h"
#include "engine/render/Font.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpritePainter.h"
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

// Sprites painted by Pack on worker threads land exactly as the same pictures added painted.
TEST(SpriteAtlas, PaintsDeferredSpritesAsIfAddedPaintedAndReportsTheirFaults) {
    auto picture = [](int i) {
        return PixelBuffer(10 + i, 30 - i / 2, PixelBuffer::Pixel(i, 2 * i, 255 - i, 255));
    };
    Engine::SpriteAtlas painted, deferred, pooled;
    for (int i = 0; i < 24; ++i) {
        const std::string name = "sprite" + std::to_string(i);
        painted.Add(name, picture(i), glm::vec4(i % 3));
        deferred.Add(
            name, [=] { return picture(i); }, glm::vec4(i % 3));
        pooled.Add(
            name, [=] { return picture(i); }, glm::vec4(i % 3));
    }
    painted.Pack();
    deferred.Pack();
    Engine::WorkerPool workers(3);
    pooled.Pack(4096, false, &workers);
    EXPECT_EQ(deferred.Pixels().Bytes(), painted.Pixels().Bytes());
    EXPECT_EQ(pooled.Pixels().Bytes(), painted.Pixels().Bytes());
    EXPECT_EQ(deferred.Find("sprite5")->size, painted.Find("sprite5")->size);
    EXPECT_EQ(deferred.Find("sprite5")->border, painted.Find("sprite5")->border);

    // A name is refused at once; what the painting shows is checked when it is done, and of
    // several faults the first sprite's (in name order) is the one reported.
    EXPECT_THROW(deferred.Add("sprite1", [] { return PixelBuffer(4, 4); }), Engine::ArgumentError);
    EXPECT_THROW(deferred.Add("none", Engine::SpriteAtlas::Painter()), Engine::ArgumentError);
    Engine::SpriteAtlas faulty;
    faulty.Add(
        "b_tight", [] { return PixelBuffer(10, 10); }, glm::vec4(6, 0, 6, 0));
    faulty.Add("a_empty", [] { return PixelBuffer(); });
    faulty.Add("c_throws", []() -> PixelBuffer { throw Engine::DataError("c failed"); });
    try {
        faulty.Pack();
        ADD_FAILURE() << "Pack took faulty sprites";
    } catch (const Engine::ArgumentError& e) {
        EXPECT_NE(std::string(e.what()).find("'a_empty' has no pixels"), std::string::npos);
    }
}

// Painting skips the pixels outside a shape's box: every shape, and every way of combining them,
// must paint exactly what the same distance painted over the whole picture paints.
TEST(SpritePainter, ShapesPaintTheSamePixelsAsWithoutTheirBoxes) {
    using P = Engine::SpritePainter;
    const P::Shape dot = P::Circle({20, 24}, 9.5f);
    const P::Shape bar = P::RoundBox({30, 8}, {60, 20}, 5);
    const P::Shape line = P::Segment({8, 50}, {56, 40}, 3.2f);
    const P::Shape wedge = P::Polygon({{40, 30}, {62, 60}, {30, 62}});
    const std::pair<const char*, P::Shape> cases[] = {
        {"circle", dot},
        {"round box", bar},
        {"segment", line},
        {"polygon", wedge},
        {"round box rounder than it is wide", P::RoundBox({4, 4}, {12, 40}, 7)},
        {"union", P::Union(dot, line)},
        {"subtract", P::Subtract(bar, dot)},
        {"intersect", P::Intersect(wedge, line)},
        // Boxes apart, shapes within a pixel of each other: the overlap is faintly lit.
        {"intersect of neighbours",
         P::Intersect(P::Circle({20.1f, 20.5f}, 5), P::Circle({30.7f, 20.5f}, 5))},
        {"grow", P::Grow(line, 4.5f)},
        {"shrink", P::Grow(bar, -2.0f)},
        {"outline", P::Outline(P::Union(bar, wedge), 2.5f)},
        {"past the edge", P::Circle({-3, 30}, 8)},
        // Large enough that whole tiles lie inside, outside and across the edges.
        {"large polygon", P::Polygon({{2, 3}, {62, 7}, {33, 62}})},
        {"large ring", P::Outline(P::Circle({32, 32}, 22), 6)},
        {"large box with a hole",
         P::Subtract(P::RoundBox({1, 1}, {63, 63}, 9), P::Circle({30, 34}, 11))},
        {"large grown union", P::Grow(P::Union(P::Segment({6, 6}, {58, 50}, 6), wedge), 3)},
    };
    for (const auto& [name, shape] : cases) {
        P bounded(64, 64), whole(64, 64);
        bounded.Fill(shape, glm::vec4(0.9f, 0.4f, 0.2f, 0.8f));
        whole.Fill(P::Shape(P::Shape::Distance(shape)), glm::vec4(0.9f, 0.4f, 0.2f, 0.8f));
        bounded.FillVertical(shape, glm::vec4(1), glm::vec4(0, 0, 1, 1), 10, 50);
        whole.FillVertical(P::Shape(P::Shape::Distance(shape)), glm::vec4(1), glm::vec4(0, 0, 1, 1),
                           10, 50);
        EXPECT_EQ(bounded.ToPixels().Bytes(), whole.ToPixels().Bytes()) << name;
        EXPECT_GT(bounded.ToPixels().Fraction([](PixelBuffer::Pixel p) { return p.w > 0; }), 0.0)
            << name << " painted nothing";
    }
}

// The atlas's smaller levels: each pixel the rounded mean of the 2 x 2 it covers.
TEST(SpriteAtlas, PacksItsMipmapsDownToOnePixel) {
    using Pixel = PixelBuffer::Pixel;
    PixelBuffer picture(4, 2);
    const Pixel values[] = {{0, 0, 0, 0},     {255, 0, 0, 255}, {10, 20, 30, 40}, {11, 21, 31, 41},
                            {255, 0, 0, 255}, {255, 0, 0, 255}, {10, 20, 30, 40}, {12, 22, 32, 42}};
    for (int i = 0; i < 8; ++i)
        picture.Set(i % 4, i / 4, values[i]);
    const PixelBuffer half = picture.HalfSize();
    ASSERT_EQ(half.Width(), 2);
    ASSERT_EQ(half.Height(), 1);
    EXPECT_EQ(half.At(0, 0), Pixel(191, 0, 0, 191));  // (0 + 3 x 255 + 2) / 4
    EXPECT_EQ(half.At(1, 0), Pixel(11, 21, 31, 41));  // 43 / 4 rounds to 11
    // An odd last column or row is averaged with itself.
    PixelBuffer odd(3, 1, Pixel(100, 100, 100, 100));
    odd.Set(2, 0, Pixel(8, 8, 8, 8));
    EXPECT_EQ(odd.HalfSize().Width(), 1);
    EXPECT_EQ(odd.HalfSize().At(0, 0), Pixel(100, 100, 100, 100));

    // Every size, against the definition (the inner pixels go four channels at a time).
    for (auto [w, h] : {std::pair{6, 4}, {7, 3}, {1, 5}, {5, 1}, {2, 2}, {9, 8}}) {
        PixelBuffer source(w, h);
        for (std::size_t i = 0; i < source.Bytes().size(); ++i)
            source.Bytes()[i] = static_cast<std::uint8_t>((i * 97 + i / 5 * 31) % 256);
        const PixelBuffer halved = source.HalfSize();
        ASSERT_EQ(halved.Width(), std::max(1, w / 2));
        ASSERT_EQ(halved.Height(), std::max(1, h / 2));
        for (int y = 0; y < halved.Height(); ++y)
            for (int x = 0; x < halved.Width(); ++x) {
                const int x0 = 2 * x, x1 = std::min(2 * x + 1, w - 1);
                const int y0 = 2 * y, y1 = std::min(2 * y + 1, h - 1);
                const glm::ivec4 sum =
                    glm::ivec4(source.At(x0, y0)) + glm::ivec4(source.At(x1, y0)) +
                    glm::ivec4(source.At(x0, y1)) + glm::ivec4(source.At(x1, y1));
                EXPECT_EQ(halved.At(x, y), Pixel((sum + 2) / 4)) << w << "x" << h << " at " << x;
            }
    }

    // The packed picture is as wide as a square but only as high as its sprites need, in steps
    // of 128 rows; its levels halve each side down to one pixel.
    Engine::SpriteAtlas atlas;
    atlas.Add("block", PixelBuffer(40, 30, Pixel(200, 100, 50, 255)));
    for (int i = 0; i < 6; ++i)
        atlas.Add("wide" + std::to_string(i), PixelBuffer(200, 50, Pixel(9, 9, 9, 255)));
    atlas.Pack(4096, true);
    EXPECT_EQ(atlas.Pixels().Width(), 512);
    EXPECT_EQ(atlas.Pixels().Height(), 256);
    EXPECT_LE(atlas.Find("wide0")->uvMax.y, 1.0f);
    EXPECT_FLOAT_EQ(atlas.Find("block")->uvMin.y * 256.0f,
                    static_cast<float>(atlas.Find("block")->offset.y) + 0.5f);
    const auto& levels = atlas.Mipmaps();
    ASSERT_FALSE(levels.empty());
    glm::ivec2 size(atlas.Pixels().Width(), atlas.Pixels().Height());
    for (const PixelBuffer& level : levels) {
        size = glm::max(size / 2, glm::ivec2(1));
        EXPECT_EQ(level.Width(), size.x);
        EXPECT_EQ(level.Height(), size.y);
    }
    EXPECT_EQ(size, glm::ivec2(1));
    EXPECT_EQ(levels.size(), 9u);  // 512 halves nine times
    atlas.Pack();
    EXPECT_TRUE(atlas.Mipmaps().empty());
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
    // A device that takes no byte: the write fails instead of being reported done.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_THROW(picture.SavePng("/dev/full"), Engine::DataError);
    }
    // Grey has no hue; dark colours are not "blue" however blue they are.
    EXPECT_FALSE(PixelBuffer::Hue(0, 360)({128, 128, 128, 255}));
    EXPECT_FALSE(PixelBuffer::Hue(200, 250)({0, 0, 30, 255}));
}

}  // namespace
