#pragma once
// An OpenGL ES 3 context with no window and no display server: EGL's surfaceless platform
// (Mesa). The default EGL display would try X and fail, so the platform display is asked
// for by name.
#include <string>

namespace host {

class EglHeadlessContext {
public:
    EglHeadlessContext() = default;
    ~EglHeadlessContext();
    EglHeadlessContext(const EglHeadlessContext&) = delete;
    EglHeadlessContext& operator=(const EglHeadlessContext&) = delete;

    // Creates the context and makes it current; false with the reason when there is no
    // usable GL.
    bool Create(std::string& error);
    bool isCurrent() const { return context_ != nullptr; }

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace host
