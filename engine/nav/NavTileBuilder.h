#pragma once
// Voxelises the walkable geometry over one tile into compressed tile-cache layers (Recast).

#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"

struct dtTileCacheCompressor;

namespace Engine {

/// One compressed layer, allocated with dtAlloc; the tile cache takes ownership when added.
struct NavTileLayerData {
    unsigned char* data = nullptr;
    int size = 0;
};

class NavTileBuilder {
public:
    NavTileBuilder(const NavBuildSettings& settings, const glm::vec3& origin);

    /// Tile edge, world units.
    float TileWorldSize() const { return _tileWorldSize; }
    /// Voxels added around a tile so that erosion and borders match its neighbours.
    int BorderCells() const { return _borderCells; }
    /// Tile column/row that contains a world point.
    glm::ivec2 TileOf(const glm::vec3& point) const;
    /// The tile's bounds grown by the border, in x-z (y is left open).
    void ExpandedTileBounds(int tx, int ty, glm::vec3& min, glm::vec3& max) const;

    /// Layers of tile (tx, ty) made from every ground box of `geometries` (rasterised first)
    /// with every wall footprint cut out. Empty when nothing walkable lies in the tile.
    std::vector<NavTileLayerData> Build(int tx, int ty,
                                        const std::vector<const NavGeometry*>& geometries,
                                        dtTileCacheCompressor& compressor) const;

private:
    NavBuildSettings _settings;
    glm::vec3 _origin;
    float _tileWorldSize;
    int _borderCells;
};

}  // namespace Engine
