/*
 * Supplies the GLSL source for three programs: lit meshes, blob shadows and the overlay. A
 * complete shader is one header followed by one body, and the vertex and fragment bodies of a
 * program meet through matching out and in names. Attribute locations are fixed in the text, so
 * vertex layouts must follow them, and uniform names must match the ones the renderer sets.
 */
#pragma once

namespace engine::gl_shaders {

// Shader bodies that compile as GLSL 3.30 core and, with the ES header, as GLSL ES 3.00.
// ES fragments run at high precision (every ES 3.0 device has it): at medium precision
// thin geometry such as court lines loses its lighting.
inline constexpr const char* kDesktopHeader = "#version 330 core\n";
// GLSL ES gives fragment shaders no default float precision, so without the second line their
// float declarations would not compile.
inline constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\n";

inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// The light direction is the way light travels, hence the minus sign: a normal of (0, 1, 0) under
// light (0, -1, 0) gives a diffuse of 1. Lighting scales only rgb, so alpha stays that of colour
// times texture.
inline constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec2 uTextureOffset;
uniform vec2 uTextureScale;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uUnlit;
out vec4 fragColor;
void main() {
    vec2 uv = vUv * uTextureScale + uTextureOffset;
    // Mesh coordinates run up from the bottom; pictures are stored from the top.
    vec4 base = uColor * texture(uTexture, vec2(uv.x, 1.0 - uv.y));
    if (uUnlit != 0) {
        fragColor = base;
        return;
    }
    // Lit by the mesh's own normals whichever way its triangles wind.
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    fragColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse), base.a);
}
)";

inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uViewProjection;
uniform vec3 uCenter;
uniform float uRadius;
out vec2 vLocal;
void main() {
    vLocal = aCorner;
    gl_Position = uViewProjection * vec4(uCenter + vec3(aCorner.x, 0.0, aCorner.y) * uRadius, 1.0);
}
)";

// Full opacity out to r = 0.45, half at 0.725, nothing from 1.0 on, so the corners of the shadow's
// square do not show.
inline constexpr const char* kShadowFragment = R"(
in vec2 vLocal;
uniform float uOpacity;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    fragColor = vec4(0.0, 0.0, 0.0, uOpacity * (1.0 - smoothstep(0.45, 1.0, r)));
}
)";

// Maps pixels to clip space with y up: on a 1920 wide screen x = 0 gives -1, 960 gives 0 and 1920
// gives 1.
inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// No flip of v here, unlike the lit shader, because overlay coordinates already count texture rows
// from the top.
inline constexpr const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace engine::gl_shaders
