/*
 * Keeps a picture as one tightly packed byte array, four bytes a pixel and row after row, and
 * builds, copies, shrinks, loads, saves and measures it. Single pixels and blits must lie inside
 * the picture or they throw, while the measuring functions clamp their region to it instead. Near
 * and Hue build the tests that Fraction then runs on each pixel of a region. The stb PNG code is
 * compiled into this source file with static linkage, so its symbols cannot clash with another
 * copy in the program.
 */
#include "engine/render/PixelBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace Engine {

PixelRect PixelRect::Fractions(int width, int height, float fx0, float fy0, float fx1, float fy1) {
    // Edges are rounded rather than widths, so two rectangles that share a fraction share an edge:
    // at width 5, 0 to 0.5 gives columns 0 to 3 and 0.5 to 1 gives 3 to 5, with no gap or overlap.
    auto at = [](int size, float f) {
        return static_cast<int>(std::lround(static_cast<double>(size) * f));
    };
    return {at(width, fx0), at(height, fy0), at(width, fx1), at(height, fy1)};
}

PixelBuffer::PixelBuffer(int width, int height, Pixel fill) : _width(width), _height(height) {
    if (width < 0 || height < 0) throw ArgumentError("PixelBuffer: negative size");
    // Both sides are widened before multiplying, so a large picture does not overflow int. A side
    // of 0 is accepted and leaves no bytes.
    _bytes.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (fill != Pixel(0))  // resizing cleared them already
        for (std::size_t i = 0; i < _bytes.size(); i += 4)
            std::memcpy(&_bytes[i], &fill, 4);
}

PixelBuffer::Pixel PixelBuffer::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        throw ArgumentError(
            Format("PixelBuffer::At: ({0}, {1}) is outside {2}x{3}", x, y, _width, _height));
    // Rows have no padding, so in a picture 4 wide the pixel (1, 2) starts at byte (2 * 4 + 1) * 4
    // = 36.
    const std::uint8_t* p = &_bytes[(static_cast<std::size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void PixelBuffer::Set(int x, int y, Pixel p) {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        throw ArgumentError(
            Format("PixelBuffer::Set: ({0}, {1}) is outside {2}x{3}", x, y, _width, _height));
    std::uint8_t* d = &_bytes[(static_cast<std::size_t>(y) * _width + x) * 4];
    d[0] = p.x;
    d[1] = p.y;
    d[2] = p.z;
    d[3] = p.w;
}

// Overwrites the target pixels, alpha included, without blending. The whole source has to fit, and
// the check comes before the first row is copied, so a throw leaves the picture unchanged.
void PixelBuffer::Blit(const PixelBuffer& source, int x, int y) {
    if (x < 0 || y < 0 || x + source._width > _width || y + source._height > _height)
        throw ArgumentError(Format("PixelBuffer::Blit: {0}x{1} at ({2}, {3}) leaves {4}x{5}",
                                   source._width, source._height, x, y, _width, _height));
    const std::size_t row = static_cast<std::size_t>(source._width) * 4;
    for (int r = 0; r < source._height; ++r)
        std::memcpy(&_bytes[(static_cast<std::size_t>(y + r) * _width + x) * 4],
                    &source._bytes[static_cast<std::size_t>(r) * row], row);
}

void PixelBuffer::FlipRows() {
    const std::size_t row = static_cast<std::size_t>(_width) * 4;
    // Swaps rows from the outside in and in place; with 5 rows, 0 trades with 4 and 1 with 3, and
    // the middle row stays.
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(_bytes.begin() + static_cast<std::ptrdiff_t>(top * row),
                         _bytes.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         _bytes.begin() + static_cast<std::ptrdiff_t>(bottom * row));
}

PixelBuffer PixelBuffer::HalfSize() const {
    // An odd last column or row is dropped (5 becomes 2), but a side never shrinks below 1.
    PixelBuffer out(std::max(1, _width / 2), std::max(1, _height / 2));
    const std::size_t row = static_cast<std::size_t>(_width) * 4;
    for (int y = 0; y < out._height; ++y) {
        // The clamp matters for a picture one row high: top and bottom are then the same row,
        // which is averaged with itself.
        const std::uint8_t* top =
            &_bytes[static_cast<std::size_t>(std::min(2 * y, _height - 1)) * row];
        const std::uint8_t* bottom =
            &_bytes[static_cast<std::size_t>(std::min(2 * y + 1, _height - 1)) * row];
        std::uint8_t* d = &out._bytes[static_cast<std::size_t>(y) * out._width * 4];
        // Where the 2 x 2 lies inside: the four channels of a pixel at once, two in each half of
        // a word (four bytes and the rounding add up to at most 1022 in a 16-bit lane).
        const int inside = std::min(out._width, _width / 2);
        for (int x = 0; x < inside; ++x, d += 4) {
            std::uint32_t p[4];
            std::memcpy(&p[0], top + 8 * x, 4);
            std::memcpy(&p[1], top + 8 * x + 4, 4);
            std::memcpy(&p[2], bottom + 8 * x, 4);
            std::memcpy(&p[3], bottom + 8 * x + 4, 4);
            constexpr std::uint32_t LANES = 0x00FF00FF, ROUNDING = 0x00020002;
            std::uint32_t even = ROUNDING, odd = ROUNDING;
            for (std::uint32_t v : p) {
                // Bytes 0 and 2 are summed here and bytes 1 and 3 below, each with 8 spare bits
                // above it for the carry. Since every byte is treated alike, the machine's byte
                // order does not change the result.
                even += v & LANES;
                odd += (v >> 8) & LANES;
            }
            // The shift pushes the upper lane's two lowest bits into the lower lane, and the mask
            // removes them. Channel values 1, 2, 2, 2 add up to 7, plus 2 for rounding is 9, and 9
            // >> 2 gives 2.
            const std::uint32_t mean = ((even >> 2) & LANES) | (((odd >> 2) & LANES) << 8);
            std::memcpy(d, &mean, 4);
        }
        // Runs only when the source is less than two pixels wide, where left and right clamp to
        // the same column; the rounding matches the fast path.
        for (int x = inside; x < out._width; ++x) {
            const std::size_t left = static_cast<std::size_t>(std::min(2 * x, _width - 1)) * 4;
            const std::size_t right = static_cast<std::size_t>(std::min(2 * x + 1, _width - 1)) * 4;
            for (std::size_t c = 0; c < 4; ++c)
                *d++ = static_cast<std::uint8_t>(
                    (top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) /
                    4);
        }
    }
    return out;
}

PixelBuffer PixelBuffer::LoadPng(const std::filesystem::path& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand any PNG to four channels, so the data is exactly as long as the
    // buffer it is copied into; `channels` receives the file's own count and is not used.
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!data)
        throw DataError(Format("{0}: cannot read the PNG ({1})", path.string(),
                               stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
    PixelBuffer out(w, h);
    std::memcpy(out._bytes.data(), data, out._bytes.size());
    stbi_image_free(data);
    return out;
}

void PixelBuffer::SavePng(const std::filesystem::path& path) const {
    if (Empty()) throw DataError(Format("{0}: cannot write an empty picture", path.string()));
    // Encoded in memory and written here: stb's own file writer ignores write errors, so a full
    // disk would leave a cut-off picture reported as written.
    std::vector<unsigned char> png;
    // The encoder may hand over its output in several pieces, so each is added to the end.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        auto& out = *static_cast<std::vector<unsigned char>*>(context);
        out.insert(out.end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, _width, _height, 4, _bytes.data(), _width * 4))
        throw DataError(Format("{0}: cannot encode the PNG", path.string()));
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file)
        throw DataError(
            Format("{0}: cannot write the PNG ({1})", path.string(), std::strerror(errno)));
    // Flushing brings out errors of writes still held in the stream's buffer.
    const bool written =
        std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    // Saved before fclose, which may change errno. The file is closed even after a failed write,
    // and the message then reports the write's error rather than the close's.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        throw DataError(Format("{0}: cannot write the PNG ({1})", path.string(),
                               std::strerror(written ? errno : writeError)));
}

// The share is taken of the clamped area, not the one asked for: columns -2 to 3 count as 0 to 3.
// The far edges are exclusive, and a region with nothing inside the picture gives 0.
double PixelBuffer::Fraction(const PixelRect& region, const Predicate& match) const {
    int x0 = std::clamp(region.x0, 0, _width), x1 = std::clamp(region.x1, 0, _width);
    int y0 = std::clamp(region.y0, 0, _height), y1 = std::clamp(region.y1, 0, _height);
    if (x1 <= x0 || y1 <= y0) return 0.0;
    std::size_t hits = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (match(At(x, y))) ++hits;
    return static_cast<double>(hits) / (static_cast<double>(x1 - x0) * (y1 - y0));
}

double PixelBuffer::Fraction(const Predicate& match) const {
    return Fraction({0, 0, _width, _height}, match);
}

// Channels stay in 0 to 255 and alpha is ignored, without weighting. An empty region gives black,
// which a caller cannot tell from a truly black one.
glm::dvec3 PixelBuffer::MeanColor(const PixelRect& region) const {
    int x0 = std::clamp(region.x0, 0, _width), x1 = std::clamp(region.x1, 0, _width);
    int y0 = std::clamp(region.y0, 0, _height), y1 = std::clamp(region.y1, 0, _height);
    if (x1 <= x0 || y1 <= y0) return glm::dvec3(0.0);
    glm::dvec3 sum(0.0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            sum += glm::dvec3(glm::u8vec3(At(x, y)));
    return sum / (static_cast<double>(x1 - x0) * (y1 - y0));
}

// Alpha is left out of the key, so pixels differing only in alpha count as one colour.
std::size_t PixelBuffer::DistinctColors() const {
    std::unordered_set<std::uint32_t> seen;
    for (std::size_t i = 0; i < _bytes.size(); i += 4)
        seen.insert(static_cast<std::uint32_t>(_bytes[i]) << 16 |
                    static_cast<std::uint32_t>(_bytes[i + 1]) << 8 | _bytes[i + 2]);
    return seen.size();
}

// Straight-line distance in 0 to 255 units, limit included: (103, 104, 100) is 5 away from (100,
// 100, 100) and matches at tolerance 5. The values are captured by copy, so the predicate can
// outlive this call.
PixelBuffer::Predicate PixelBuffer::Near(glm::u8vec3 rgb, float tolerance) {
    return [rgb, tolerance](Pixel p) {
        return glm::distance(glm::vec3(glm::u8vec3(p)), glm::vec3(rgb)) <= tolerance;
    };
}

PixelBuffer::Predicate PixelBuffer::Hue(float minHue, float maxHue, float minSaturation,
                                        float minValue) {
    return [=](Pixel p) {
        glm::vec3 c = glm::vec3(glm::u8vec3(p)) / 255.0f;
        float mx = std::max({c.x, c.y, c.z});
        float mn = std::min({c.x, c.y, c.z});
        float delta = mx - mn;
        // Black is ruled out before the division by mx, and greys are rejected even at a minimum
        // saturation of 0 because they have no hue.
        if (mx < minValue || mx <= 0.0f || delta / mx < minSaturation || delta <= 0.0f)
            return false;
        float h;
        // With red largest the quotient runs from -1 to 1; adding 6 and wrapping keeps the angle
        // in 0 to 360. (255, 0, 51) gives -0.2, then 5.8, so 348 degrees.
        if (mx == c.x)
            h = 60.0f * std::fmod((c.y - c.z) / delta + 6.0f, 6.0f);
        else if (mx == c.y)
            h = 60.0f * ((c.z - c.x) / delta + 2.0f);
        else
            h = 60.0f * ((c.x - c.y) / delta + 4.0f);
        // A minimum above the maximum means a range through 0: 340 to 20 accepts both 348 and 10,
        // which suits reds.
        return minHue <= maxHue ? (h >= minHue && h <= maxHue) : (h >= minHue || h <= maxHue);
    };
}

}  // namespace Engine
