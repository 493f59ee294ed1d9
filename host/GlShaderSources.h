#pragma once
// The GLSL ES 300 sources of the renderer's programs. Vertex attributes: 0 position,
// 1 normal, 2 uv, 3 colour.
namespace host::GlShaderSources {

// Object to clip space; world position, normal, uv and vertex colour to the fragment stage.
extern const char* const kMeshVertex;
// The same for many copies of one mesh in one draw: each instance's model matrix comes in
// attributes 4-7 and its normal matrix in 8-10.
extern const char* const kInstancedMeshVertex;
// Colour x texture (sampled through scale/offset) x vertex colour, alpha x opacity: unlit
// materials, sprites, lines and the interface.
extern const char* const kUnlitFragment;
// Ambient, up to four directional/point/spot lights (diffuse and a glossiness highlight),
// emission and fog.
extern const char* const kLitFragment;
// A full-screen triangle; uv from 0 to 1.
extern const char* const kScreenVertex;
// The sky behind a camera that clears to the skybox: a gradient by the view ray's height.
extern const char* const kSkyFragment;
// Barrel distortion of one eye's half of the stereo image.
extern const char* const kDistortionFragment;

}  // namespace host::GlShaderSources
