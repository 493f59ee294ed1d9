// tidewander: the app.
#include "host/AppRunner.h"
#include "platform/video.h"

#include <CLI/CLI.hpp>

#include <cstdio>

// Turns the command line into run options and hands them to RunApp, whose result becomes the exit
// status. CLI11 checks flags and files first; the bit rate and screen size arrive as text and are
// parsed here, and a bad value ends the process with status 2 before the app starts.
int main(int argc, char** argv) {
    CLI::App cli{"Tidewander: an educational ocean app"};
    host::RunOptions options;
    bool headless = false;
    std::string size;
    bool windowed = false;
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_flag("--window", windowed, "Open a window even when no display variable is set")->excludes("--headless");
    cli.add_option("--size", size, "Screen size, WxH (default 1280x720)");
    cli.add_option("--frames", options.frames, "Stop after this many frames");
    cli.add_option("--script", options.scriptFile, "Drive input from a JSON script")->check(CLI::ExistingFile);
    cli.add_option("--capture", options.captureFolder, "Write screenshots into this folder");
    cli.add_option("--capture-every", options.captureEvery, "A screenshot every N frames (needs --capture)");
    cli.add_option("--scene", options.scene, "Start from this scene (e.g. KitDemo) instead of the app's first one");
    cli.add_flag("--deny", options.denyPermissions, "Refuse the camera and photo-gallery permission requests");
    cli.add_option("--camera", options.cameraDevice, "AR camera device, e.g. /dev/video0");
    cli.add_option("--camera-file", options.cameraFile, "Play this video file as the AR camera")
        ->check(CLI::ExistingFile)
        ->excludes("--camera");
    std::string maxBitrate;
    cli.add_option("--max-bitrate", maxBitrate,
                   "Highest HLS variant the video player picks, in bits a second (k and M allowed, e.g. 800k)");
    cli.add_flag("--fail-on-error", options.failOnError, "Exit with status 1 when any error line was logged");
    // This macro returns from main itself on a parse error or after printing the help.
    CLI11_PARSE(cli, argc, argv);
    if (!maxBitrate.empty()) {
        double value = 0;
        char unit = 0, tail = 0;
        // The third field exists only to catch leftovers: "800k" reads two fields, while "800kb"
        // reads three and is refused.
        int read = std::sscanf(maxBitrate.c_str(), "%lf%c%c", &value, &unit, &tail);
        // A bare number counts as bits; "2M" gives 2 x 1e6 = 2000000, and an unknown unit gives 0,
        // which is refused below.
        const double scale = read == 1 ? 1 : unit == 'k' ? 1e3 : unit == 'M' ? 1e6 : 0;
        // Written as !(value > 0) so that NaN fails as well; the upper bound keeps the product
        // within the 64-bit integer range.
        if (read < 1 || read > 2 || scale == 0 || !(value > 0) || value * scale > 1e12) {
            std::fprintf(stderr, "--max-bitrate: expected bits a second, such as 800000, 800k or 2M\n");
            return 2;
        }
        video::SetMaxBitrate(static_cast<std::int64_t>(value * scale));
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        char tail = 0;
        // Exactly two fields must match, so "1280x720" passes and "1280x720p" does not.
        if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 || w > 16384 || h > 16384) {
            std::fprintf(stderr, "--size: expected WxH, such as 1280x720\n");
            return 2;
        }
        options.width = w;
        options.height = h;
    }
    if (options.captureEvery > 0 && options.captureFolder.empty()) {
        std::fprintf(stderr, "--capture-every needs --capture DIR\n");
        return 2;
    }
    // The two flags exclude each other, so at most one assignment runs; with neither, the default
    // host kind stays.
    if (headless) options.host = host::HostKind::Headless;
    if (windowed) options.host = host::HostKind::Window;
    return host::RunApp(options);
}
