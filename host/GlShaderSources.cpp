/*
 * Holds the shader text, in which stages meet by matching names: the mesh vertex programs output
 * the four values both surface fragment shaders declare, and the screen triangle outputs the vUv
 * that the sky and distortion passes read. A renamed output or uniform must change in its
 * counterpart stage and in the code that sets it.
 */
#include "host/GlShaderSources.h"

#include <string>

namespace host::GlShaderSources {

// One body for both mesh vertex programs: the instanced one takes each instance's matrices
// from attributes instead of uniforms.
namespace {
// Carries no version line, since that must come first and the define has to follow it. A mat4
// attribute fills four slots and a mat3 three, hence 4-7 and 8-10. The view-projection and texture
// scale/offset remain uniforms, so all instances of a draw share them.
const std::string kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
#ifdef INSTANCED
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
#define MODEL aModel
#define NORMAL_MATRIX aNormalMatrix
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#define MODEL uModel
#define NORMAL_MATRIX uNormalMatrix
#endif
uniform mat4 uViewProjection;
uniform vec4 uMainTexST;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = MODEL * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = NORMAL_MATRIX * aNormal;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";
const std::string kMeshVertexSource = "#version 300 es\n" + kMeshVertexBody;
const std::string kInstancedMeshVertexSource = "#version 300 es\n#define INSTANCED\n" + kMeshVertexBody;
}  // namespace

// These point into the strings above, which must stay declared first because initialisation within
// a file follows declaration order.
const char* const kMeshVertex = kMeshVertexSource.c_str();
const char* const kInstancedMeshVertex = kInstancedMeshVertexSource.c_str();

// The cutoff tests alpha after opacity: 0.5 from the texture at opacity 0.5 gives 0.25, which a
// cutoff of 0.3 discards.
const char* const kUnlitFragment = R"(#version 300 es
precision mediump float;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform float uOpacity;
uniform float uCutoff;
out vec4 fragColor;
void main() {
    vec4 c = uColor * texture(uMainTex, vUv) * vColor;
    c.a *= uOpacity;
    if (c.a < uCutoff) discard;
    fragColor = c;
}
)";

// Bit i of uLightMask enables light i, so 5 selects lights 0 and 2. Light directions must arrive
// at unit length; they are not normalised here. Attenuation reaches zero at the range: at half of
// it, 0.75 / 7.25 is about 0.10. A spot with edge cosine 0.8 fades in up to 0.84. Linear fog from
// 10 to 50 keeps 30/40 of the surface colour at distance 20, and leaves alpha alone.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform float uOpacity;
uniform float uCutoff;
uniform vec4 uEmissionColor;
uniform float uGlossiness;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform int uLightMask;
uniform vec4 uLightPosition[4];   // w: 0 directional, 1 point, 2 spot
uniform vec3 uLightDirection[4];  // where the light shines
uniform vec3 uLightColor[4];      // colour x intensity
uniform vec2 uLightParams[4];     // range, cosine of the half cone
uniform int uFogMode;             // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec4 uFogColor;
uniform vec3 uFogParams;          // density, start, end
out vec4 fragColor;
void main() {
    vec4 albedo = uColor * texture(uMainTex, vUv) * vColor;
    albedo.a *= uOpacity;
    if (albedo.a < uCutoff) discard;
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec3 light = uAmbient;
    vec3 highlight = vec3(0.0);
    float shininess = mix(4.0, 128.0, uGlossiness);
    for (int i = 0; i < 4; ++i) {
        if (i >= uLightCount) break;
        if (((uLightMask >> i) & 1) == 0) continue;
        vec3 l;
        float attenuation = 1.0;
        if (uLightPosition[i].w == 0.0) {
            l = -uLightDirection[i];
        } else {
            vec3 d = uLightPosition[i].xyz - vWorldPosition;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            float x = clamp(dist / uLightParams[i].x, 0.0, 1.0);
            attenuation = (1.0 - x * x) / (1.0 + 25.0 * x * x);
            if (uLightPosition[i].w == 2.0) {
                float c = dot(-l, uLightDirection[i]);
                attenuation *= smoothstep(uLightParams[i].y, mix(uLightParams[i].y, 1.0, 0.2), c);
            }
        }
        float diffuse = max(dot(n, l), 0.0);
        light += uLightColor[i] * diffuse * attenuation;
        if (diffuse > 0.0)
            highlight += uLightColor[i] * attenuation * uGlossiness * 0.25 *
                         pow(max(dot(n, normalize(l + toEye)), 0.0), shininess);
    }
    vec3 rgb = albedo.rgb * light + highlight + uEmissionColor.rgb;
    if (uFogMode > 0) {
        float dist = length(uCameraPosition - vWorldPosition);
        float f;
        if (uFogMode == 1) f = (uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-4);
        else if (uFogMode == 2) f = exp(-uFogParams.x * dist);
        else f = exp(-(uFogParams.x * dist) * (uFogParams.x * dist));
        rgb = mix(uFogColor.rgb, rgb, clamp(f, 0.0, 1.0));
    }
    fragColor = vec4(rgb, albedo.a);
}
)";

// Vertex ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), so clip corners (-1,-1), (3,-1) and
// (-1,3) cover the screen without a diagonal seam.
const char* const kScreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Unprojects the pixel's far-plane point and subtracts the camera position to get the ray. The
// square root concentrates the change near the horizon: a height of 0.25 is already halfway to the
// zenith colour.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec4 uSkyZenith;
uniform vec4 uSkyHorizon;
uniform vec4 uSkyGround;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - uCameraPosition);
    float h = ray.y;
    vec4 c = h >= 0.0 ? mix(uSkyHorizon, uSkyZenith, sqrt(h)) : mix(uSkyHorizon, uSkyGround, sqrt(-h));
    fragColor = vec4(c.rgb, 1.0);
}
)";

// Scaling x by the aspect makes the distortion circular. Dividing by 1 + k1 + k2 fixes radius 1 in
// place: with k1 0.4, k2 0.1 and aspect 1, the centre scales by 0.67 and the corners by 1.47,
// which lands outside and turns black. That test runs before the source rectangle is applied, so
// one eye never samples beyond its own part.
const char* const kDistortionFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec3 uDistortion;   // k1, k2, the eye's aspect
uniform vec4 uSourceRect;   // the eye's part of the source: x, y, width, height (0..1)
out vec4 fragColor;
void main() {
    vec2 d = (vUv - 0.5) * 2.0;
    d.x *= uDistortion.z;
    float r2 = dot(d, d);
    float scale = (1.0 + uDistortion.x * r2 + uDistortion.y * r2 * r2) /
                  (1.0 + uDistortion.x + uDistortion.y);
    vec2 s = d * scale;
    s.x /= uDistortion.z;
    vec2 uv = s * 0.5 + 0.5;
    if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0)))) {
        fragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    fragColor = texture(uMainTex, uSourceRect.xy + uv * uSourceRect.zw);
}
)";

}  // namespace host::GlShaderSources
