/*
 * Holds the shader text that is compiled at run time for lit meshes, effects and the overlay.
 * Attribute locations are a contract with the code that sets up vertex arrays: the lit shader's 0
 * to 8 match GlMeshCache. Normals go through the inverse transpose of the model matrix so they
 * stay perpendicular under uneven scaling. The overlay maps pixels to clip space, so x = 270 on a
 * 540 wide screen gives 0, and flips v because the picture's top row is uploaded first.
 */
#pragma once
// GLSL 3.30 sources of the backend's three programs.

namespace engine::render_detail
{

/// Meshes, instanced: per-vertex position, normal, colour; per-instance model matrix, base colour
/// and emission (its alpha set = unlit).
inline constexpr const char* k_LitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iBaseColor;
layout(location = 8) in vec4 iEmission;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
void main()
{
    vec4 world = iModel * vec4(aPosition, 1.0);
    vNormal = transpose(inverse(mat3(iModel))) * aNormal;
    vColor = aColor * iBaseColor;
    vEmission = iEmission;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* k_LitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec4 fragColor;
// Soft shoulder above 0.75 so brightly lit pale surfaces keep their tint instead of clipping.
vec3 Shoulder(vec3 c)
{
    vec3 over = max(c - 0.75, 0.0);
    return min(c, 0.75) + 0.25 * (1.0 - exp(-over / 0.25));
}
void main()
{
    vec3 n = normalize(vNormal);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 lit = Shoulder(vColor.rgb * (ambient + uLightColor * diffuse));
    vec3 rgb = (vEmission.a > 0.5 ? vColor.rgb : lit) + vEmission.rgb;
    // Strong emission (lamps at many times their colour) is scaled back as a whole rather than
    // clipped per channel, so a bright green lamp stays green instead of turning white.
    float peak = max(rgb.r, max(rgb.g, rgb.b));
    if (peak > 1.0) rgb /= peak;
    fragColor = vec4(rgb, vColor.a);
}
)";

/// Lines, trails and particles: world-space position and colour.
inline constexpr const char* k_EffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main()
{
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Writes the interpolated colour without lighting or peak scaling; its alpha matters only through
// the blend state set for the draw.
inline constexpr const char* k_EffectFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

/// Overlay: pixel position (origin bottom-left), texture coordinate ((0, 0) = bottom-left of the
/// picture, whose rows are stored from the top), colour.
inline constexpr const char* k_OverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The vertex colour tints the texture, so a white texture gives plain coloured quads.
inline constexpr const char* k_OverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

} // namespace engine::render_detail
