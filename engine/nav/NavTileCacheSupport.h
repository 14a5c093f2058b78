#pragma once
// The pieces a Detour tile cache needs from its owner: memory, layer storage, polygon flags.

#include <memory>

struct dtTileCacheAlloc;
struct dtTileCacheCompressor;
struct dtTileCacheMeshProcess;

namespace Engine {

class NavTileCacheSupport {
public:
    /// The polygon flag every walkable polygon carries (Detour skips polygons without flags).
    static constexpr unsigned short WALK_FLAG = 1;

    NavTileCacheSupport();
    ~NavTileCacheSupport();
    NavTileCacheSupport(const NavTileCacheSupport&) = delete;
    NavTileCacheSupport& operator=(const NavTileCacheSupport&) = delete;

    dtTileCacheAlloc& Allocator();
    dtTileCacheCompressor& Compressor();
    dtTileCacheMeshProcess& MeshProcess();

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
};

}  // namespace Engine
