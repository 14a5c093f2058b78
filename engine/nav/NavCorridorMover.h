#pragma once
// Moves a path corridor's position as dtPathCorridor::movePosition does, cheaply when the move
// stays inside the corridor's first polygon (most steps of a walk).

class dtNavMesh;
class dtNavMeshQuery;
class dtPathCorridor;
class dtQueryFilter;
typedef unsigned int dtPolyRef;

namespace Engine {

/// movePosition searches the polygons around the move and merges what it crossed into the
/// path. A move that ends inside the first polygon crosses nothing: the result is the end point
/// at the polygon's height and the path stays as it was, so that case is computed directly, with
/// the same Detour calls on the same values as movePosition makes (bit for bit the same result).
/// Every other move goes to movePosition.
class NavCorridorMover {
public:
    /// `maxPath`: the corridors' path capacity (their `init` size).
    explicit NavCorridorMover(int maxPath) : _maxPath(maxPath) {}

    /// Failed: movePosition failed (the first polygon is gone, or a point is not finite);
    /// Inside: the move ended in the first polygon and the path is unchanged; Crossed: any other.
    enum class Outcome { Failed, Inside, Crossed };

    /// Moves `corridor` towards `to` (x, y, z). `keepPath` false: the corridor is then reset to
    /// its first polygon at the new position, as an agent without a target keeps it.
    Outcome Move(dtPathCorridor& corridor, const float* to, const dtNavMesh& nav,
                 dtNavMeshQuery& query, const dtQueryFilter& filter, bool keepPath = true);

private:
    bool MoveInsideFirstPoly(dtPathCorridor& corridor, const float* to, const dtNavMesh& nav,
                             const dtNavMeshQuery& query, bool keepPath);

    int _maxPath;
};

}  // namespace Engine
