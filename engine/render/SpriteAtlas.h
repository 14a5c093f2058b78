#pragma once
// Named interface sprites packed into one picture, so the whole interface draws from one texture.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/PixelBuffer.h"

namespace Engine {

class WorkerPool;

struct Sprite {
    /// Texture coordinates (0..1, v down) of the sprite's corners in the packed picture.
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    /// Pixels.
    glm::ivec2 size{0};
    glm::ivec2 offset{0};
    /// Nine-slice borders in pixels: left, bottom, right, top; zero stretches the whole sprite.
    glm::vec4 border{0.0f};
};

class SpriteAtlas {
public:
    /// The name drawn for an Image without a sprite: a plain white square.
    static constexpr const char* WHITE = "white";

    SpriteAtlas();

    /// Paints one sprite: premultiplied RGBA. Called once, possibly on a worker thread, so it
    /// must touch nothing shared.
    using Painter = std::function<PixelBuffer()>;

    /// Adds premultiplied RGBA art under `name`; throws ArgumentError on a duplicate name, an
    /// empty picture or borders that do not fit. Pack() must run again before drawing.
    void Add(const std::string& name, PixelBuffer pixels, glm::vec4 border = glm::vec4(0.0f));
    /// Adds art that Pack() paints, several sprites at a time on the machine's cores; the same
    /// checks then apply (a duplicate name is refused at once).
    void Add(const std::string& name, Painter painter, glm::vec4 border = glm::vec4(0.0f));
    bool Contains(const std::string& name) const { return _entries.count(name) != 0; }
    /// Places every sprite; throws SetupError when they do not fit in `maxSize` squared. With
    /// `mipmaps`, also makes the picture's smaller levels (PixelBuffer::HalfSize down to 1 x 1).
    /// Waiting painters run on `workers` when given, else on up to eight threads of its own.
    void Pack(int maxSize = 4096, bool mipmaps = false, WorkerPool* workers = nullptr);

    /// Null when absent or before Pack().
    const Sprite* Find(const std::string& name) const;
    const PixelBuffer& Pixels() const { return _pixels; }
    /// Levels 1, 2, ... of the last Pack(mipmaps = true); empty otherwise.
    const std::vector<PixelBuffer>& Mipmaps() const { return _mipmaps; }
    std::vector<std::string> Names() const;
    /// Changes on every Pack(), so a texture knows to upload again.
    std::uint64_t Version() const { return _version; }

private:
    struct Entry {
        PixelBuffer pixels;
        Sprite sprite;
        Painter painter;  // until painted
        bool placed = false;
    };
    /// Runs the painters still waiting and checks what they painted.
    void PaintPending(WorkerPool* workers);
    std::map<std::string, Entry> _entries;
    PixelBuffer _pixels;
    std::vector<PixelBuffer> _mipmaps;
    std::uint64_t _version = 0;
};

}  // namespace Engine
