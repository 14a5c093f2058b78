#include "engine/nav/NavTileCacheSupport.h"

#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstring>
#include <vector>

namespace Engine {

namespace {

/// Bump allocator for one tile build. Every block is padded so that the tile-cache builder's
/// read of one vertex past the end while removing a vertex stays inside our buffer.
class PaddedLinearAllocator : public dtTileCacheAlloc {
public:
    explicit PaddedLinearAllocator(std::size_t capacity) : _buffer(capacity) {}
    void reset() override {
        _top = 0;
        _overflow.clear();
    }
    void* alloc(const size_t size) override {
        const std::size_t padded = (size + PAD + 15) & ~std::size_t(15);
        if (_top + padded <= _buffer.size()) {
            void* p = _buffer.data() + _top;
            _top += padded;
            return p;
        }
        // Rare very large tiles: fall back to the heap, freed at the next reset.
        _overflow.emplace_back(padded);
        return _overflow.back().data();
    }
    void free(void* /*ptr*/) override {}

private:
    static constexpr std::size_t PAD = 64;
    std::vector<unsigned char> _buffer;
    std::vector<std::vector<unsigned char>> _overflow;
    std::size_t _top = 0;
};

/// Layers are small and short-lived; storing them uncompressed keeps rebuilds cheap.
class CopyCompressor : public dtTileCacheCompressor {
public:
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                        unsigned char* buffer, const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

/// Detour only walks polygons with a non-zero flag.
class WalkableFlags : public dtTileCacheMeshProcess {
public:
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
            polyFlags[i] = NavTileCacheSupport::WALK_FLAG;
        }
    }
};

}  // namespace

struct NavTileCacheSupport::Parts {
    PaddedLinearAllocator allocator{1 << 20};
    CopyCompressor compressor;
    WalkableFlags meshProcess;
};

NavTileCacheSupport::NavTileCacheSupport() : _parts(std::make_unique<Parts>()) {}
NavTileCacheSupport::~NavTileCacheSupport() = default;

dtTileCacheAlloc& NavTileCacheSupport::Allocator() {
    return _parts->allocator;
}
dtTileCacheCompressor& NavTileCacheSupport::Compressor() {
    return _parts->compressor;
}
dtTileCacheMeshProcess& NavTileCacheSupport::MeshProcess() {
    return _parts->meshProcess;
}

}  // namespace Engine
