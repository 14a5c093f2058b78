#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/WorkerPool.h"

namespace Engine {

namespace {
constexpr int PADDING = 2;
// The picture is as wide as a square would be but only as high as its shelves need, in steps
// of this many rows: each mipmap level then halves exactly down to 1/128 of the size, below
// which a sprite is smaller than a texel. Half the pixels to make and upload for the game's art.
constexpr int HEIGHT_STEP = 128;
}  // namespace

SpriteAtlas::SpriteAtlas() {
    Add(WHITE, PixelBuffer(8, 8, PixelBuffer::Pixel(255)));
}

namespace {

void CheckSprite(const std::string& name, const PixelBuffer& pixels, glm::vec4 border) {
    if (pixels.Empty()) throw ArgumentError("SpriteAtlas::Add: '" + name + "' has no pixels");
    if (glm::any(glm::lessThan(border, glm::vec4(0.0f))) ||
        border.x + border.z > static_cast<float>(pixels.Width()) ||
        border.y + border.w > static_cast<float>(pixels.Height()))
        throw ArgumentError("SpriteAtlas::Add: borders of '" + name + "' do not fit");
}

}  // namespace

void SpriteAtlas::Add(const std::string& name, PixelBuffer pixels, glm::vec4 border) {
    if (name.empty()) throw ArgumentError("SpriteAtlas::Add: empty sprite name");
    if (_entries.count(name)) throw ArgumentError("SpriteAtlas::Add: '" + name + "' twice");
    CheckSprite(name, pixels, border);
    Entry entry;
    entry.sprite.size = {pixels.Width(), pixels.Height()};
    entry.sprite.border = border;
    entry.pixels = std::move(pixels);
    _entries.emplace(name, std::move(entry));
}

void SpriteAtlas::Add(const std::string& name, Painter painter, glm::vec4 border) {
    if (name.empty()) throw ArgumentError("SpriteAtlas::Add: empty sprite name");
    if (_entries.count(name)) throw ArgumentError("SpriteAtlas::Add: '" + name + "' twice");
    if (!painter) throw ArgumentError("SpriteAtlas::Add: '" + name + "' has no painter");
    Entry entry;
    entry.sprite.border = border;
    entry.painter = std::move(painter);
    _entries.emplace(name, std::move(entry));
}

void SpriteAtlas::PaintPending(WorkerPool* workers) {
    std::vector<std::pair<const std::string*, Entry*>> pending;
    for (auto& [name, entry] : _entries)
        if (entry.painter) pending.emplace_back(&name, &entry);
    if (pending.empty()) return;
    // Each worker takes the next sprite; what a painter throws is kept with its sprite, and the
    // first in name order is the one reported, whichever thread met it first.
    std::vector<std::exception_ptr> errors(pending.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < pending.size();) {
            try {
                pending[i].second->pixels = pending[i].second->painter();
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    if (workers) {
        workers->Run(workers->Threads(), [&](int, int) { work(); });
    } else {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        work();  // a browser build without threads paints them in turn
#else
        const std::size_t count = std::min<std::size_t>(
            pending.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
        std::vector<std::thread> threads;
        for (std::size_t i = 1; i < count; ++i)
            threads.emplace_back(work);
        work();
        for (std::thread& t : threads)
            t.join();
#endif
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (errors[i]) std::rethrow_exception(errors[i]);
        Entry& entry = *pending[i].second;
        CheckSprite(*pending[i].first, entry.pixels, entry.sprite.border);
        entry.sprite.size = {entry.pixels.Width(), entry.pixels.Height()};
        entry.painter = nullptr;
    }
}

void SpriteAtlas::Pack(int maxSize, bool mipmaps, WorkerPool* workers) {
    PaintPending(workers);
    StartupTrace::Mark("art: sprites painted");
    // Shelves of sprites sorted tallest first: simple and tight enough for a few hundred sprites.
    std::vector<Entry*> order;
    for (auto& [name, entry] : _entries)
        order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        return a->sprite.size.y > b->sprite.size.y;
    });
    int width = 256, height = 0;
    for (;;) {
        int x = PADDING, y = PADDING, shelf = 0;
        bool fits = true;
        for (Entry* e : order) {
            if (e->sprite.size.x + 2 * PADDING > width) {
                fits = false;
                break;
            }
            if (x + e->sprite.size.x + PADDING > width) {
                x = PADDING;
                y += shelf + PADDING;
                shelf = 0;
            }
            e->sprite.offset = {x, y};
            x += e->sprite.size.x + PADDING;
            shelf = std::max(shelf, e->sprite.size.y);
        }
        height = y + shelf + PADDING;
        if (fits && height <= width) break;
        width *= 2;
        if (width > maxSize)
            throw SetupError(
                Format("SpriteAtlas: {0} sprites do not fit in {1}x{1}", _entries.size(), maxSize));
    }
    height = std::min(width, (height + HEIGHT_STEP - 1) / HEIGHT_STEP * HEIGHT_STEP);
    _pixels = PixelBuffer(width, height);
    const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
    for (Entry* e : order) {
        _pixels.Blit(e->pixels, e->sprite.offset.x, e->sprite.offset.y);
        // Half a texel in, so filtering never reaches the padding.
        glm::vec2 min = glm::vec2(e->sprite.offset) + 0.5f;
        glm::vec2 max = glm::vec2(e->sprite.offset + e->sprite.size) - 0.5f;
        e->sprite.uvMin = min / size;
        e->sprite.uvMax = max / size;
        e->placed = true;
    }
    _mipmaps.clear();
    if (mipmaps)
        for (const PixelBuffer* level = &_pixels; level->Width() > 1 || level->Height() > 1;
             level = &_mipmaps.back())
            _mipmaps.push_back(level->HalfSize());
    ++_version;
}

const Sprite* SpriteAtlas::Find(const std::string& name) const {
    auto it = _entries.find(name);
    return it != _entries.end() && it->second.placed ? &it->second.sprite : nullptr;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : _entries)
        out.push_back(name);
    return out;
}

}  // namespace Engine
