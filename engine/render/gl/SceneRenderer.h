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

    /// Clears and draws into the bound framebuffer's viewport.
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
    void DrawShadows(const RenderQueue& queue, const glm::mat4& viewProjection,
                     const RenderSettings& settings, SceneDrawStats& stats);

    GlProgram _meshProgram;
    GlProgram _skyProgram;
    GlProgram _shadowProgram;
    GLuint _instanceBuffer = 0;
    GLsizeiptr _instanceCapacity = 0;
    GLuint _skyVao = 0;
    GLuint _shadowVao = 0;
    GLuint _shadowQuad = 0;
    GLuint _shadowInstances = 0;
    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
    std::vector<InstanceData> _staging;
    std::uint64_t _frame = 0;
};

}  // namespace Engine
