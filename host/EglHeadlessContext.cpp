/*
 * Brings up an OpenGL ES 3 context that has no surface, and takes it down again. Create goes from
 * the extension check through display, driver pinning and configuration to a current context, and
 * stops with a reason at the first step that fails. It stores the display and the context as soon
 * as each exists, so the destructor can release what a partly failed Create left behind.
 */
#include "host/EglHeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string_view>

namespace host {
namespace {

// Keeps the EGL vendor library and the driver it loaded mapped for the life of the process:
// terminating a display would unload them, orphaning the allocations they keep process-wide,
// and the next context would load them all over again.
void KeepDriverLoaded() {
    // Visits each object mapped into the process; returning 0 continues the walk. The driver is
    // mapped once the display is initialised, so this has to run after eglInitialize.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // The name can be null, which a string_view must not be built from.
            std::string_view path = info->dlpi_name ? info->dlpi_name : "";
            // RTLD_NOLOAD finds only what is already mapped, and RTLD_NODELETE pins it there. The
            // handle is not needed afterwards.
            if (path.find("_dri.so") != std::string_view::npos || path.find("libEGL_mesa") != std::string_view::npos ||
                path.find("libgallium") != std::string_view::npos)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

EglHeadlessContext::~EglHeadlessContext() {
    if (!display_) return;
    // A context that is still current would only be marked for deletion, so it is released from
    // the thread first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    eglTerminate(display_);  // stops the rasteriser's worker threads
    eglReleaseThread();
}

bool EglHeadlessContext::Create(std::string& error) {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // Client extensions are queried without a display, and the answer is null where EGL does not
    // support such a query.
    if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform";
        return false;
    }
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "EGL surfaceless display did not initialise";
        return false;
    }
    // Stored before the remaining steps so that the destructor terminates the display if one of
    // them fails.
    display_ = display;
    KeepDriverLoaded();
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "EGL refuses OpenGL ES";
        return false;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // Finding no configuration is not yet a failure: the context is then requested without one,
    // which drivers with configless contexts accept.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs == 0) config = nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = "no OpenGL ES 3 context";
        return false;
    }
    context_ = context;
    // With no surface there is no default framebuffer, so drawing has to go to a framebuffer
    // object.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = "the OpenGL ES 3 context cannot be made current without a surface";
        return false;
    }
    return true;
}

}  // namespace host
