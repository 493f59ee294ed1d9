/*
 * Compiles a vertex and a fragment source, links them and caches where the uniforms live. Build
 * stops at the first step that fails and hands back that step's log, and the locations are read
 * only once the link has succeeded.
 */
#include "host/GlProgram.h"

namespace host {
namespace {

// Indexed by Uniform, so the order must match the enum entry for entry; a name out of place would
// send values to the wrong uniform without any error.
constexpr std::array<const char*, static_cast<std::size_t>(Uniform::Count)> kNames = {
    "uModel", "uViewProjection", "uNormalMatrix", "uCameraPosition",
    "uColor", "uMainTex", "uMainTexST", "uOpacity", "uCutoff",
    "uEmissionColor", "uGlossiness",
    "uAmbient", "uLightCount", "uLightMask", "uLightPosition", "uLightDirection", "uLightColor",
    "uLightParams",
    "uFogMode", "uFogColor", "uFogParams",
    "uDistortion", "uSourceRect",
    "uInverseViewProjection", "uSkyZenith", "uSkyHorizon", "uSkyGround",
};

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& vertexSource, const std::string& fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // This only marks the shaders for deletion: GL keeps them while they are attached, so they go
    // away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    // For an array uniform the plain name gives the location of element 0, where an array upload
    // starts.
    for (std::size_t i = 0; i < kNames.size(); ++i) locations_[i] = glGetUniformLocation(id_, kNames[i]);
    return true;
}

}  // namespace host
