// tidewander-scene-video: films the sample videos the stand-in server seeds from the app's
// own scenes, through the engine and the headless GL renderer.
#include "host/EglHeadlessContext.h"
#include "tools/scene-video/SceneVideo.h"

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"Films the sample videos (360-degree reef, flat whale) as mp4, adaptive HLS and captions."};
    std::string output = "Media";
    scene_video::SampleSet set;
    std::string sound;
    app.add_option("-o,--output", output, "folder to write the videos into");
    app.add_option("--seconds", set.seconds, "length of each video")->check(CLI::Range(0.5f, 600.f));
    app.add_option("--fps", set.framesPerSecond, "frames a second")->check(CLI::Range(1, 120));
    app.add_option("--scale", set.scale, "picture size against 2048x1024 and 1280x720")->check(CLI::Range(0.05f, 2.f));
    app.add_option("--sound", sound, "sound looped under the videos (default: silence)");
    CLI11_PARSE(app, argc, argv);
    set.sound = sound;

    host::EglHeadlessContext context;
    std::string error;
    if (!context.Create(error)) {
        // Not a failure of the build: the stand-in server seeds test patterns instead.
        std::printf("No headless GL (%s): no sample videos filmed\n", error.c_str());
        return 0;
    }
    if (!scene_video::WriteSampleSet(output, set)) {
        std::fprintf(stderr, "Cannot write the sample videos into %s\n", output.c_str());
        return 1;
    }
    std::printf("Wrote the sample videos into %s\n", output.c_str());
    return 0;
}
