#pragma once
// Measures, over the rendered pixels, how well each label on the screen reads: its ink against
// what is drawn right round its glyphs (an outline, a plate, or the picture behind).
//
// The scene is drawn offscreen several times in one window with the game standing still (a
// negligible time step): once as it is, then, for each group of labels whose boxes do not touch,
// once with those labels lit in one colour channel (three groups a pass, one per channel) and
// once in plain black (no outline, no gradient). Where the two differ in the group's channel is
// exactly where its glyphs cover, and by how much (their coverage times their opacity), whatever
// lies behind. From the picture as it is, the glyphs' fully covered pixels give the ink and the
// pixels just outside them give the surround.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Scene.h"
#include "support/TestRuntime.h"

namespace Testing {

struct LabelReading {
    /// Its place under the canvas and its text: "Card/Amount \"+10\"".
    std::string label;
    /// The WCAG ratio of the ink against its surround: the darker tenth of a light ink's pixels
    /// against the lighter tenth of the surround's (or the other way round for dark ink).
    float contrast = 0.0f;
    /// How strongly the glyphs are drawn, 0..1: below 1 under a dimming or a fade.
    float strength = 0.0f;
    int inkPixels = 0;
};

/// Draws `scene` (already in the state to look at) offscreen at `size` and reads every label
/// that is active, has text and lies at least partly in the picture. Ends the runtime (the
/// window back end quits it), so measure once per runtime. A label drawn at under half
/// strength, or too small to have fully covered pixels, is read with `inkPixels` 0. With
/// `under`, only the labels in that object's subtree are read.
std::vector<LabelReading> ReadLabels(TestRuntime& rt, Engine::Scene& scene, glm::ivec2 size,
                                     const Engine::GameObject* under = nullptr);

}  // namespace Testing
