/*
 * Draws a frame's meshes, sky and blob shadows in two steps that share the member vectors. Prepare
 * flattens the queue into one instance block plus a range per batch, and can tell whether these
 * match the frame before. Draw then clears, paints the sky, uploads the block and walks the
 * ranges, putting the shadows between opaque and transparent batches. The ranges point at the
 * queue's batches, so those must stay alive and unchanged from Prepare until Draw is done. GPU
 * copies of meshes are cached by mesh id and evicted at the end of Draw.
 */
#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/FrameProfile.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SceneShaders.h"

namespace Engine {

namespace {
// Meshes nobody drew for this many frames leave the GPU.
constexpr std::uint64_t EVICT_AFTER_FRAMES = 120;

// GL takes a byte offset into the bound buffer through a pointer parameter, hence the cast.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}
}  // namespace

SceneRenderer::SceneRenderer(const GlProgramCache* cache)
    : _meshProgram("mesh", SceneShaders::MESH_VERTEX, SceneShaders::MESH_FRAGMENT, cache),
      _skyProgram("sky", SceneShaders::SKY_VERTEX, SceneShaders::SKY_FRAGMENT, cache),
      _shadowProgram("blob shadow", SceneShaders::SHADOW_VERTEX, SceneShaders::SHADOW_FRAGMENT,
                     cache) {
    _meshViewProjection = _meshProgram.Uniform("uViewProjection");
    _sunDirection = _meshProgram.Uniform("uSunDirection");
    _sunColor = _meshProgram.Uniform("uSunColor");
    _ambient = _meshProgram.Uniform("uAmbient");
    _cameraPosition = _meshProgram.Uniform("uCameraPosition");
    _unlit = _meshProgram.Uniform("uUnlit");
    _skyTop = _skyProgram.Uniform("uTop");
    _skyBottom = _skyProgram.Uniform("uBottom");
    _shadowViewProjection = _shadowProgram.Uniform("uViewProjection");
    _shadowColor = _shadowProgram.Uniform("uShadowColor");
    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_skyVao);

    // Two triangles covering the square from -1 to 1; each shadow instance places and sizes this
    // same quad.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &_shadowVao);
    glGenBuffers(1, &_shadowQuad);
    glGenBuffers(1, &_shadowInstances);
    glBindVertexArray(_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    glBindBuffer(GL_ARRAY_BUFFER, _shadowInstances);
    glEnableVertexAttribArray(1);
    // Location 1 reads the four floats of centerRadius, the struct's first member: centre in xyz,
    // radius in w. The divisor of 1 advances it once per shadow instead of once per corner.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), Offset(0));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance),
                          Offset(offsetof(ShadowInstance, opacity)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    CheckGl("SceneRenderer setup");
}

// Deletes GL objects, so the context they were made in must still be current.
SceneRenderer::~SceneRenderer() {
    for (auto& [id, gpu] : _meshes)
        Release(gpu);
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteVertexArrays(1, &_skyVao);
    glDeleteVertexArrays(1, &_shadowVao);
    glDeleteBuffers(1, &_shadowQuad);
    glDeleteBuffers(1, &_shadowInstances);
}

void SceneRenderer::Release(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
}

// Returns the cached GPU copy for the mesh's id, filling it on first sight, and stamps it with the
// current frame so that EvictUnused keeps it. A cached mesh is not uploaded again, so new geometry
// needs a new id. The reference survives later insertions, because unordered_map does not move its
// elements when it rehashes.
SceneRenderer::GpuMesh& SceneRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
    auto [it, added] = _meshes.try_emplace(mesh->Id());
    GpuMesh& gpu = it->second;
    gpu.lastUsed = _frame;
    if (!added) return gpu;
    // The cache holds a weak pointer, so it does not keep the CPU mesh alive.
    gpu.mesh = mesh;
    gpu.indexCount = static_cast<GLsizei>(mesh->Indices().size());
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(MeshVertex)),
                 mesh->Vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, color)));
    // The index buffer binding is stored in the vertex array, so it has to be made while gpu.vao
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint32_t)),
                 mesh->Indices().data(), GL_STATIC_DRAW);
    // The instance attributes come from the shared instance buffer, re-pointed per draw.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Locations 3 to 6 take the columns of the model matrix and 7 the colour, each advancing once
    // per instance. Their pointers depend on the batch and are set in Draw.
    for (GLuint i = 3; i <= 7; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    // Leaves no vertex array bound after a first upload, which is why Draw binds gpu.vao after
    // this call.
    glBindVertexArray(0);
    return gpu;
}

void SceneRenderer::EvictUnused() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        // A mesh last used in frame 10 is kept through frame 130, where the difference is 120, and
        // released in frame 131. One whose CPU mesh has gone is released at once.
        if (it->second.mesh.expired() || _frame - it->second.lastUsed > EVICT_AFTER_FRAMES) {
            Release(it->second);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// Fills the viewport behind everything else: without depth test or depth writes, whatever follows
// draws over it. Draw turns both back on afterwards.
void SceneRenderer::DrawSky(const RenderSettings& settings, SceneDrawStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    _skyProgram.Use();
    glUniform3fv(_skyTop, 1, glm::value_ptr(settings.skyTop));
    glUniform3fv(_skyBottom, 1, glm::value_ptr(settings.skyBottom));
    // This vertex array has no attributes enabled, but one must be bound; the shader gets no
    // vertex data and has to work out the three corners itself.
    glBindVertexArray(_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

// Makes no GL calls itself. The comparison covers meshes, flags, instances and shadows; the sun,
// camera and settings go to Draw and take no part in it.
bool SceneRenderer::Prepare(const RenderQueue& queue, bool compare) {
    FrameProfile::Scope submission(FramePart::SceneSubmission);
    // Swapping keeps the last prepared frame for the comparison and reuses the memory of the one
    // before it.
    std::swap(_staging, _previousStaging);
    std::swap(_ranges, _previousRanges);
    std::swap(_shadows, _previousShadows);
    queue.Batches(_batches);
    // All instances of the frame go up in one buffer upload.
    _staging.clear();
    _ranges.clear();
    for (const MeshBatch* batch : _batches) {
        // The block's size before the append is the batch's first instance: batches of 3 and 5
        // instances get the ranges (0, 3) and (3, 5).
        _ranges.push_back({batch, batch->mesh->Id(), batch->unlit, batch->transparent,
                           _staging.size(), batch->instances.size()});
        _staging.insert(_staging.end(), batch->instances.begin(), batch->instances.end());
    }
    _shadows.clear();
    for (const ShadowBlob& blob : queue.Shadows())
        _shadows.push_back({glm::vec4(blob.center, blob.radius), blob.opacity});
    if (!compare) return true;
    auto same = [](const InstanceData& a, const InstanceData& b) {
        return a.model == b.model && a.color == b.color;
    };
    // The range comparison goes by mesh id and leaves out the batch pointer, so the previous
    // frame's pointers, which may be stale by now, are never followed. The four-iterator
    // std::equal also reports blocks of different length as unequal.
    return _ranges != _previousRanges || _shadows != _previousShadows ||
           !std::equal(_staging.begin(), _staging.end(), _previousStaging.begin(),
                       _previousStaging.end(), same);
}

SceneDrawStats SceneRenderer::Draw(const RenderQueue& queue, const RenderView& view,
                                   const RenderSettings& settings) {
    ++_frame;
    SceneDrawStats stats;
    glViewport(view.viewportOrigin.x, view.viewportOrigin.y, view.viewportSize.x,
               view.viewportSize.y);
    // glClear obeys the depth mask, so depth writes must be on for the depth buffer to be cleared.
    glDepthMask(GL_TRUE);
    // Only the picture's own part of the window: bars beside a letterboxed one stay as they are.
    glEnable(GL_SCISSOR_TEST);
    // The viewport does not limit glClear; the scissor box does.
    glScissor(view.viewportOrigin.x, view.viewportOrigin.y, view.viewportSize.x,
              view.viewportSize.y);
    glClearColor(settings.skyBottom.x, settings.skyBottom.y, settings.skyBottom.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    DrawSky(settings, stats);

    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    auto bytes = static_cast<GLsizeiptr>(_staging.size() * sizeof(InstanceData));
    // Reserves twice what is needed, so a block of 1000 bytes allocates 2000 and later frames up
    // to that size reuse the storage. The buffer never shrinks.
    if (bytes > _instanceCapacity) {
        _instanceCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, _instanceCapacity, nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _staging.data());

    const glm::mat4 viewProjection = view.projection * view.view;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The world is left-handed (x right, y up, z forward) and the meshes are wound
    // counter-clockwise about their outward normals, which a left-handed view shows clockwise.
    glFrontFace(GL_CW);
    _meshProgram.Use();
    glUniformMatrix4fv(_meshViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(_sunDirection, 1, glm::value_ptr(queue.Sun().direction));
    glUniform3fv(_sunColor, 1, glm::value_ptr(queue.Sun().color));
    glUniform3fv(_ambient, 1, glm::value_ptr(settings.ambient));
    // The fourth column of the inverted view matrix is the camera's position in the world.
    const glm::vec3 cameraPosition(glm::inverse(view.view)[3]);
    glUniform3fv(_cameraPosition, 1, glm::value_ptr(cameraPosition));

    bool shadowsDrawn = false;
    // Matches neither 0 nor 1, so the first batch always sets the uniform; later ones set it only
    // on a change. The value belongs to the mesh program and survives the switch to the shadow
    // program.
    float unlit = -1.0f;
    // Opaque batches must come before transparent ones: after the first transparent batch,
    // blending stays on and depth writes stay off for the rest of the loop.
    for (const BatchRange& range : _ranges) {
        const MeshBatch& batch = *range.batch;
        if (batch.transparent && !shadowsDrawn) {
            // Shadows lie on the opaque ground, under anything see-through.
            DrawShadows(viewProjection, settings, stats);
            shadowsDrawn = true;
            // DrawShadows may have switched program and turned blending off and depth writes on,
            // so the state for transparent meshes is set after it.
            _meshProgram.Use();
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        GpuMesh& gpu = Upload(batch.mesh);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        // OpenGL ES 3.0 has no draw call with a base instance, so the pointers are moved instead:
        // a range starting at instance 5 reads from 5 * sizeof(InstanceData) bytes on.
        const std::size_t base = range.first * sizeof(InstanceData);
        for (GLuint i = 0; i < 4; ++i)
            glVertexAttribPointer(
                3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                Offset(base + offsetof(InstanceData, model) + i * sizeof(glm::vec4)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              Offset(base + offsetof(InstanceData, color)));
        if (const float u = batch.unlit ? 1.0f : 0.0f; u != unlit) {
            glUniform1f(_unlit, u);
            unlit = u;
        }
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(range.count));
        ++stats.drawCalls;
        stats.instances += range.count;
        stats.triangles += range.count * batch.mesh->TriangleCount();
    }
    // With no transparent batch in the frame, the shadows are still to be drawn.
    if (!shadowsDrawn) DrawShadows(viewProjection, settings, stats);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    EvictUnused();
    CheckGlInDevelopment("SceneRenderer::Draw");
    return stats;
}

// Expects the depth test set up by Draw, so nearer opaque meshes hide the shadows. On return
// culling and depth writes are on and blending is off, as for opaque meshes; the shadow program
// stays in use.
void SceneRenderer::DrawShadows(const glm::mat4& viewProjection, const RenderSettings& settings,
                                SceneDrawStats& stats) {
    if (_shadows.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, _shadowInstances);
    auto bytes = static_cast<GLsizeiptr>(_shadows.size() * sizeof(ShadowInstance));
    if (bytes > _shadowCapacity) {
        _shadowCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, _shadowCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _shadows.data());
    _shadowProgram.Use();
    glUniformMatrix4fv(_shadowViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(_shadowColor, 1, glm::value_ptr(settings.shadowColor));
    glEnable(GL_BLEND);
    // Adds the source colour unscaled, so the shader's output counts as already multiplied by its
    // alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Overlapping shadows must not hide one another or the transparent meshes drawn after them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_shadowVao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_shadows.size()));
    ++stats.drawCalls;
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace Engine
