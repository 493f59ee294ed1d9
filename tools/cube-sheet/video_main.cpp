// tidewander-cube-video: writes a video of the cube seen by a camera circling it, to play
// as the AR camera (tidewander --camera-file).
#include "tools/cube-sheet/CubeView.h"

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"Writes a video (MPEG-4) of the tracked cube seen by a camera circling it."};
    std::string output = "cube-orbit.mp4";
    cube_sheet::OrbitVideo video;
    app.add_option("output,-o,--output", output, "video file to write (default cube-orbit.mp4)");
    app.add_option("--seconds", video.seconds, "length")->check(CLI::Range(3.f, 600.f));
    CLI11_PARSE(app, argc, argv);
    if (!cube_sheet::WriteOrbitVideo(output, video)) {
        std::fprintf(stderr, "Cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("Wrote %s\n", output.c_str());
    return 0;
}
