/*
 * Finds how readable a scene's labels are by drawing them in altered colours and comparing the
 * pictures pixel by pixel. ReadLabels first turns the labels into pixel boxes and sorts them into
 * groups, then runs the game with two callbacks: one recolours a pass's labels before a draw, the
 * other keeps the picture and puts the colours back. Both count frames by the number of pictures
 * stored, so one picture must be added per frame. After the run, Read takes three pictures per
 * label and works out coverage, strength and contrast.
 */
#include "tests/game/Scenes/LabelContrast.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "engine/platform/SdlPlatform.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderView.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Scenes/GameArt.h"

namespace Testing {
namespace {

struct Box {
    int x0, y0, x1, y1;  // picture pixels, top-left origin, x1 and y1 past the end
    // The ends are exclusive, so boxes that merely share an edge, such as x 0..10 and x 10..20, do
    // not touch.
    bool Touches(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

struct Measured {
    Engine::Ref<Engine::TextLabel> label;
    std::string name;
    Box box;
    int ring = 2;  // pixels of surround read round the glyphs
    // Decides when and how the label is lit: group / 3 is its pass and group % 3 its colour
    // channel, so group 4 is lit in green in pass 1.
    int group = 0;
};

// What a label looked like before a white or black pass.
struct Saved {
    glm::vec4 color, outlineColor;
    float outline;
    bool gradient;
};

// Climbs at most three levels, the label's own object included, putting each parent's name in
// front.
std::string NameOf(const Engine::TextLabel& label) {
    std::string path;
    const Engine::GameObject* o = &label.gameObject();
    for (int depth = 0; o && depth < 3; ++depth, o = o->Parent())
        path = o->Name() + (path.empty() ? "" : "/" + path);
    return path + " \"" + label.Text() + "\"";
}

bool HasText(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c != ' ' && c != '\n'; });
}

// Undoes the sRGB curve for each channel before weighting, giving 0 for black and 1 for white;
// alpha is not read.
float Luminance(const std::uint8_t* rgb) {
    auto channel = [](std::uint8_t byte) {
        float v = static_cast<float>(byte) / 255.0f;
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(rgb[0]) + 0.7152f * channel(rgb[1]) + 0.0722f * channel(rgb[2]);
}

// Takes a copy because nth_element reorders it. The list must not be empty, and the position
// rounds down: of 8 values, q 0.9 gives index 6.
float Quantile(std::vector<float> values, float q) {
    auto at = values.begin() + static_cast<long>(q * static_cast<float>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// Each pixel's distance to the nearest one covered more than `none`, in thirds of a pixel (the
// 3-4 chamfer: within a few per cent of the straight-line distance).
std::vector<int> ChamferDistance(const std::vector<float>& cover, int w, int h, float none) {
    // Large enough to lose to real distances, yet far enough below the int limit that adding 3 or
    // 4 cannot overflow.
    constexpr int FAR = 1 << 28;
    std::vector<int> d(cover.size());
    for (std::size_t i = 0; i < cover.size(); ++i)
        d[i] = cover[i] > none ? 0 : FAR;
    auto at = [&](int x, int y) -> int& { return d[static_cast<std::size_t>(y * w + x)]; };
    // The first sweep carries distances down and rightwards from neighbours already visited; the
    // second runs backwards for the other directions. Two pixels across and one down costs 4 + 3 =
    // 7 thirds, about 2.33 pixels against a true 2.24.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int& v = at(x, y);
            if (x > 0) v = std::min(v, at(x - 1, y) + 3);
            if (y > 0) {
                v = std::min(v, at(x, y - 1) + 3);
                if (x > 0) v = std::min(v, at(x - 1, y - 1) + 4);
                if (x + 1 < w) v = std::min(v, at(x + 1, y - 1) + 4);
            }
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int& v = at(x, y);
            if (x + 1 < w) v = std::min(v, at(x + 1, y) + 3);
            if (y + 1 < h) {
                v = std::min(v, at(x, y + 1) + 3);
                if (x + 1 < w) v = std::min(v, at(x + 1, y + 1) + 4);
                if (x > 0) v = std::min(v, at(x - 1, y + 1) + 4);
            }
        }
    return d;
}

// Rows top first, as the picture files are.
Engine::PixelBuffer ReadBackBuffer(glm::ivec2 size) {
    Engine::PixelBuffer out(size.x, size.y);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.Bytes().data());
    // OpenGL hands over the bottom row first, while the label boxes count from the top.
    out.FlipRows();
    return out;
}

LabelReading Read(const Measured& m, const Engine::PixelBuffer& asIs,
                  const Engine::PixelBuffer& lit, const Engine::PixelBuffer& black) {
    LabelReading reading;
    reading.label = m.name;
    const int w = m.box.x1 - m.box.x0, h = m.box.y1 - m.box.y0;
    std::vector<float> cover(static_cast<std::size_t>(w * h));
    auto pixel = [](const Engine::PixelBuffer& p, int x, int y) {
        return &p.Bytes()[(static_cast<std::size_t>(y) * p.Width() + x) * 4];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Other groups of the same pass light other channels, so a neighbour overlapping this
            // box does not show up here.
            const int ch = m.group % 3;
            const float lighter = pixel(lit, m.box.x0 + x, m.box.y0 + y)[ch];
            const float darker = pixel(black, m.box.x0 + x, m.box.y0 + y)[ch];
            // What lies behind cancels out: half coverage over a background of 100 gives about 178
            // lit and 50 black, and 128 / 255 is about 0.5.
            cover[static_cast<std::size_t>(y * w + x)] =
                std::clamp((lighter - darker) / 255.0f, 0.0f, 1.0f);
        }
    reading.strength = *std::max_element(cover.begin(), cover.end());
    if (reading.strength < 0.5f) return reading;

    // Ink: the glyphs' fully covered pixels. Surround: uncovered pixels within `ring` of a glyph.
    constexpr float NONE = 0.03f;
    const std::vector<int> distance = ChamferDistance(cover, w, h, NONE);
    std::vector<float> ink, surround;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * w + x);
            const std::uint8_t* seen = pixel(asIs, m.box.x0 + x, m.box.y0 + y);
            // The bar follows the label's strength, so a label drawn at 0.6 counts as ink from
            // 0.54. Distances are in thirds, hence 3 * ring: a ring of 2 admits two straight steps
            // (6) but not a straight and a diagonal one (7).
            if (cover[i] >= 0.9f * reading.strength)
                ink.push_back(Luminance(seen));
            else if (cover[i] <= NONE && distance[i] <= 3 * m.ring)  // not a glyph's soft edge
                surround.push_back(Luminance(seen));
        }
    if (ink.size() < 8 || surround.size() < 8) return reading;
    reading.inkPixels = static_cast<int>(ink.size());
    // The medians settle which side is lighter; the contrast then uses each side's weak end. Light
    // ink at 0.60 against a surround at 0.08 gives 0.65 / 0.13 = 5.
    const bool lightInk = Quantile(ink, 0.5f) >= Quantile(surround, 0.5f);
    const float lighter = lightInk ? Quantile(ink, 0.1f) : Quantile(surround, 0.1f);
    const float darker = lightInk ? Quantile(surround, 0.9f) : Quantile(ink, 0.9f);
    // The two ends can cross when ink and surround overlap in brightness; max and min keep the
    // ratio at 1 or more.
    reading.contrast = (std::max(lighter, darker) + 0.05f) / (std::min(lighter, darker) + 0.05f);
    return reading;
}

// The root counts as under itself.
bool IsUnder(const Engine::GameObject& object, const Engine::GameObject* root) {
    for (const Engine::GameObject* o = &object; o; o = o->Parent())
        if (o == root) return true;
    return false;
}

}  // namespace

std::vector<LabelReading> ReadLabels(TestRuntime& rt, Engine::Scene& scene, glm::ivec2 size,
                                     const Engine::GameObject* under) {
    std::vector<Measured> labels;
    int groups = 0;
    for (Engine::TextLabel* label : scene.FindObjectsOfType<Engine::TextLabel>()) {
        const Engine::UiRect* rect = label->Rect();
        if (!label->IsActiveAndEnabled() || !rect || !HasText(label->Text())) continue;
        if (under && !IsUnder(label->gameObject(), under)) continue;
        const auto corners = rect->WorldCorners();
        glm::vec2 lo(corners[0]), hi(corners[0]);
        for (const auto& c : corners) {
            lo = glm::min(lo, glm::vec2(c));
            hi = glm::max(hi, glm::vec2(c));
        }
        // Canvas units to pixels, from the rectangle's drawn height.
        const float scale = rect->Size().y > 0.0f ? (hi.y - lo.y) / rect->Size().y : 1.0f;
        const float font = label->FontSize() * scale;
        Measured m{label, NameOf(*label), {}, 2, 0};
        // With an outline the ring stays narrower than the outline, so the surround is read from
        // it and not from what lies beyond.
        m.ring = label->OutlineWidth() > 0.0f
                     ? std::max(1, static_cast<int>(0.7f * label->OutlineWidth() * scale))
                     : std::max(2, static_cast<int>(std::lround(0.06f * font)));
        // Glyphs may reach past a tight rectangle.
        const float margin = 0.3f * font + static_cast<float>(m.ring) + 2.0f;
        // World y grows upwards and picture y downwards, so the top comes from hi.y: in a height
        // of 800, y 100..140 with a margin of 10 becomes rows 650..710.
        m.box = {std::max(0, static_cast<int>(lo.x - margin)),
                 std::max(0, static_cast<int>(size.y - hi.y - margin)),
                 std::min(size.x, static_cast<int>(hi.x + margin)),
                 std::min(size.y, static_cast<int>(size.y - lo.y + margin))};
        if (m.box.x1 <= m.box.x0 || m.box.y1 <= m.box.y0) continue;  // off the picture
        // The first group in which no other label's box touches this one.
        for (m.group = 0;; ++m.group)
            if (std::none_of(labels.begin(), labels.end(), [&](const Measured& o) {
                    // Labels of one group share a pass and a channel, so touching boxes would mix
                    // their glyphs. The search ends because at worst each earlier label holds its
                    // own group and the next is free.
                    return o.group == m.group && o.box.Touches(m.box);
                }))
                break;
        groups = std::max(groups, m.group + 1);
        labels.push_back(std::move(m));
    }

    // Frame 0 as it is; then three groups a pass, each in a colour channel of its own: group g in
    // frame 1 + 2 (g / 3) lit in channel g % 3 only, in frame 2 + 2 (g / 3) black.
    std::vector<Engine::PixelBuffer> pictures;
    std::vector<Saved> saved(labels.size());
    // Rounds up: 4 groups need 2 passes and so 5 frames; with no labels just frame 0 is drawn.
    const int passes = (groups + 2) / 3;
    // Valid from frame 1 on, as frame - 1 would wrap at 0. Frame 3 is pass 1 lit, frame 4 pass 1
    // black.
    auto passOf = [](std::size_t frame) {
        return std::pair{static_cast<int>(frame - 1) / 2, (frame - 1) % 2 == 0};
    };
    Engine::SdlOptions options;
    options.videoDriver = "offscreen";
    options.width = size.x;
    options.height = size.y;
    options.frames = 1 + 2 * static_cast<std::uint64_t>(passes);
    options.fixedDt = 1e-5f;  // the game stands still between the passes
    Korvane::Scenes::UseGameArt(options.renderer);
    // Right before each draw, after the frame's updates (which may restyle a label).
    options.view = [&](glm::ivec2 pixels) -> std::optional<Engine::RenderView> {
        const std::size_t frame = pictures.size();
        if (frame > 0) {
            const auto [pass, lit] = passOf(frame);
            for (std::size_t i = 0; i < labels.size(); ++i) {
                Engine::TextLabel* label = labels[i].label.Get();
                if (!label || labels[i].group / 3 != pass) continue;
                // Saved afresh before each recolouring, so a style changed by the frame's updates
                // is the one put back.
                saved[i] = {label->Color(), label->OutlineColor(), label->OutlineWidth(),
                            label->GradientEnabled()};
                // Keeping the label's own alpha lets a faded label show up as a lower strength.
                glm::vec4 colour(0.0f, 0.0f, 0.0f, saved[i].color.w);
                if (lit) colour[labels[i].group % 3] = 1.0f;
                label->SetColor(colour);
                label->SetGradientEnabled(false);
                // Without its outline, the label differs between lit and black just where the
                // glyphs' fill lies.
                label->SetOutline(0.0f, saved[i].outlineColor);
            }
        }
        return Engine::RenderView::FromMainCamera(pixels);
    };
    options.afterFrame = [&](const Engine::FrameStats&) {
        pictures.push_back(ReadBackBuffer(size));
        const std::size_t frame = pictures.size() - 1;
        if (frame == 0) return;
        // The same pass test as before the draw, so the styles put back are those saved for this
        // frame.
        const int pass = passOf(frame).first;
        for (std::size_t i = 0; i < labels.size(); ++i)
            if (Engine::TextLabel* label = labels[i].label.Get();
                label && labels[i].group / 3 == pass) {
                label->SetColor(saved[i].color);
                label->SetGradientEnabled(saved[i].gradient);
                label->SetOutline(saved[i].outline, saved[i].outlineColor);
            }
    };
    std::vector<LabelReading> readings;
    // The picture count is checked too, because the indexing below relies on it. A failed run
    // marks the test as failed and returns an empty list.
    if (Engine::SdlPlatform::Run(rt.runtime, options) != 0 || pictures.size() != options.frames) {
        ADD_FAILURE() << "the offscreen run failed";
        return readings;
    }
    if (const char* keep = std::getenv("KORVANE_KEEP_PICTURES")) {
        // Needs a running test for the name; a second call in the same test writes to the same
        // path.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');  // a parameterised test's name
        pictures[0].SavePng(std::filesystem::path(keep) / (name + ".png"));
    }
    for (const Measured& m : labels)
        readings.push_back(
            Read(m, pictures[0], pictures[1 + 2 * (m.group / 3)], pictures[2 + 2 * (m.group / 3)]));
    return readings;
}

}  // namespace Testing
