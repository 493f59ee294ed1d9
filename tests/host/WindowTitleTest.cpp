// Runs under its own X server (xvfb-run, see CMakeLists.txt): the window's title reaches both
// of X's title properties as the text it is.
#include "host/WindowHost.h"

#include "tests/support/EngineTest.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace {

// A title property of the window as UTF-8 text, converted by Xlib from whatever encoding
// the property was written in.
std::string TitleProperty(Display* display, Window window, Atom property) {
    XTextProperty value{};
    if (!XGetTextProperty(display, window, &value, property) || !value.value) return "<none>";
    char** list = nullptr;
    int count = 0;
    std::string text = "<unconvertible>";
    if (Xutf8TextPropertyToTextList(display, &value, &list, &count) == Success && count > 0) text = list[0];
    if (list) XFreeStringList(list);
    XFree(value.value);
    return text;
}

class WindowTitle : public testing_support::EngineTest {};

TEST_F(WindowTitle, ReachesWmNameAndNetWmNameAsUtf8) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server";
    host::RunOptions options;
    options.width = 320;
    options.height = 240;
    host::HostCommands commands("");
    host::WindowHost window(*engine_, script_, commands, options);
    std::string error;
    ASSERT_TRUE(window.Open(error)) << error;

    const std::string title = "Tidewander \u2014 60 fps, frame 2.5 ms";
    window.SetTitle(title);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();  // the host makes its context current
    ASSERT_NE(sdlWindow, nullptr);
    ASSERT_TRUE(SDL_GetWindowWMInfo(sdlWindow, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* display = info.info.x11.display;
    EXPECT_EQ(TitleProperty(display, info.info.x11.window, XA_WM_NAME), title);
    EXPECT_EQ(TitleProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_NAME", False)), title);
}

}  // namespace
