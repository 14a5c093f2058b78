#pragma once
// Draws a RenderQueue with OpenGL ES 3.0: the sky gradient, instanced meshes lit by the sun and
// ambient light, and blob shadows.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/render/RenderQueue.h"
#include "engine/render/gl/GlProgram.h"

namespace Engine {

class RenderSettings;

struct SceneDrawStats {
    int drawCalls = 0;
    std::size_t instances = 0;
    std::size_t triangles = 0;
};

class SceneRenderer {
public:
    /// Needs a current GL context; throws SetupError when the shaders do not build. `cache`
    /// keeps the built programs between runs.
    explicit SceneRenderer(const GlProgramCache* cache = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Gathers the frame's instances into one block for upload; returns whether anything
    /// differs from the last prepared frame when `compare` (else true).
    bool Prepare(const RenderQueue& queue, bool compare);
    /// Clears and draws the prepared frame into the bound framebuffer's viewport.
    SceneDrawStats Draw(const RenderQueue& queue, const RenderView& view,
                        const RenderSettings& settings);

    /// Meshes kept on the GPU (released once unused for a while).
    std::size_t CachedMeshCount() const { return _meshes.size(); }

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> mesh;
        GLuint vao = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
        std::uint64_t lastUsed = 0;
    };
    GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    void Release(GpuMesh& gpu);
    void EvictUnused();
    void DrawSky(const RenderSettings& settings, SceneDrawStats& stats);
    void DrawShadows(const glm::mat4& viewProjection, const RenderSettings& settings,
                     SceneDrawStats& stats);

    /// One batch's place in the frame's instance block.
    struct BatchRange {
        const MeshBatch* batch = nullptr;
        std::uint64_t meshId = 0;
        bool unlit = false;
        bool transparent = false;
        std::size_t first = 0;
        std::size_t count = 0;
        bool operator==(const BatchRange& o) const {
            return meshId == o.meshId && unlit == o.unlit && transparent == o.transparent &&
                   first == o.first && count == o.count;
        }
    };
    struct ShadowInstance {
        glm::vec4 centerRadius;
        float opacity;
        bool operator==(const ShadowInstance&) const = default;
    };

    GlProgram _meshProgram;
    GlProgram _skyProgram;
    GlProgram _shadowProgram;
    // Uniform locations, looked up once: a lookup is a string search in the driver.
    GLint _meshViewProjection = -1, _sunDirection = -1, _sunColor = -1, _ambient = -1,
          _cameraPosition = -1, _unlit = -1;
    GLint _skyTop = -1, _skyBottom = -1;
    GLint _shadowViewProjection = -1, _shadowColor = -1;
    GLsizeiptr _shadowCapacity = 0;
    GLuint _instanceBuffer = 0;
    GLsizeiptr _instanceCapacity = 0;
    GLuint _skyVao = 0;
    GLuint _shadowVao = 0;
    GLuint _shadowQuad = 0;
    GLuint _shadowInstances = 0;
    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
    // This frame's instances, batch ranges and shadows, and the last frame's to compare with.
    std::vector<InstanceData> _staging, _previousStaging;
    std::vector<BatchRange> _ranges, _previousRanges;
    std::vector<ShadowInstance> _shadows, _previousShadows;
    std::vector<const MeshBatch*> _batches;
    std::uint64_t _frame = 0;
};

}  // namespace Engine
