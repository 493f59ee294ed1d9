#pragma once
// One linked GLSL ES 300 program and the locations of the uniforms the renderer sets, looked
// up once at link time so a draw never asks the driver by name.
#include <GLES3/gl3.h>

#include <array>
#include <string>

namespace host {

enum class Uniform {
    Model, ViewProjection, NormalMatrix, CameraPosition,
    Color, MainTex, MainTexST, Opacity, Cutoff,
    EmissionColor, Glossiness,
    Ambient, LightCount, LightMask, LightPosition, LightDirection, LightColor, LightParams,
    FogMode, FogColor, FogParams,
    Distortion, SourceRect,
    InverseViewProjection, SkyZenith, SkyHorizon, SkyGround,
    Count
};

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the driver's log in `error`.
    bool Build(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);

    GLuint id() const { return id_; }
    // -1 when the program has no such uniform (setting it is then a no-op in GL).
    GLint operator[](Uniform u) const { return locations_[static_cast<std::size_t>(u)]; }

private:
    GLuint id_ = 0;
    std::array<GLint, static_cast<std::size_t>(Uniform::Count)> locations_{};
};

}  // namespace host
