/*
 * Shader texts that SceneRenderer compiles into its mesh, sky and shadow programs. Attribute
 * locations and uniform names are the contract with that class, so a change here needs the same
 * change there. Each text begins right at its opening parenthesis because #version must be on the
 * first line.
 */
#pragma once
// The GLSL ES 3.00 sources of the scene pass.

namespace Engine::SceneShaders {

// Locations 0 to 2 advance per vertex and 3 to 7 per instance. The normal skips the matrix's
// translation and is normalized in the fragment shader.
inline constexpr const char* MESH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vNormal = mat3(model) * aNormal;
    vColor = aColor * iColor;
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* MESH_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uUnlit;
out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, -uSunDirection), 0.0);
    // Sky light from above, a little less from below: shapes read even in shade.
    float sky = 0.8 + 0.2 * n.y;
    // A light rim on edges turned away from the camera lifts small figures off the ground.
    float facing = max(dot(n, normalize(uCameraPosition - vWorld)), 0.0);
    float rim = pow(1.0 - facing, 3.0) * 0.35;
    vec3 lit = vColor.rgb * (uAmbient * sky + uSunColor * sun) + vec3(rim) * vColor.rgb;
    oColor = vec4(mix(lit, vColor.rgb, uUnlit), vColor.w);
}
)";

// Vertices 0, 1 and 2 land on (-1,-1), (3,-1) and (-1,3), which covers the whole screen. vHeight
// is 0 at the bottom edge and 1 at the top.
inline constexpr const char* SKY_VERTEX = R"(#version 300 es
out float vHeight;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* SKY_FRAGMENT = R"(#version 300 es
precision mediump float;
in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 oColor;
void main() {
    oColor = vec4(mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0)), 1.0);
}
)";

// Lays the square flat in x and z. The lift of 0.02 keeps it from fighting for depth with ground
// at the centre's height.
inline constexpr const char* SHADOW_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterRadius;
layout(location = 2) in float iOpacity;
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vOpacity;
void main() {
    vLocal = aCorner;
    vOpacity = iOpacity;
    vec3 p = iCenterRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iCenterRadius.w;
    gl_Position = uViewProjection * vec4(p + vec3(0.0, 0.02, 0.0), 1.0);
}
)";

// Full opacity up to 0.35 of the radius, half at 0.675, none from 1.0 outward, so the square's
// corners are discarded.
inline constexpr const char* SHADOW_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in float vOpacity;
uniform vec3 uShadowColor;
out vec4 oColor;
void main() {
    float r = length(vLocal);
    float a = vOpacity * (1.0 - smoothstep(0.35, 1.0, r));
    if (a <= 0.0) discard;
    oColor = vec4(uShadowColor * a, a);
}
)";

}  // namespace Engine::SceneShaders
