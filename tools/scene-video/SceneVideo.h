#pragma once
// Films the running engine's scene into an H.264 + AAC mp4 through the ffmpeg tool, frame by
// frame on the engine clock: all around a point (a cube-map capture per frame, turned
// equirectangular) or through a camera. Needs a backend that draws.
#include "platform/engine.h"

#include <filesystem>

namespace scene_video {

struct VideoShape {
    int width = 0, height = 0;
    int framesPerSecond = 30;
    float seconds = 0;
    // A sound looped under the whole video; silence when there is none.
    std::filesystem::path sound;
};

// Cube faces a quarter of the picture's width: as many pixels per degree as the picture has.
bool FilmAllAround(const engine::Vector3& eye, const VideoShape& shape, const std::filesystem::path& mp4);
bool FilmThroughCamera(engine::Camera& camera, const VideoShape& shape, const std::filesystem::path& mp4);

// The sample set the stand-in server seeds, into `folder`: "Sample_360" (the reef, 2:1) and
// "Sample_Flat" (the turning whale, 16:9), each as mp4, adaptive HLS and WebVTT captions.
// `scale` shrinks the pictures (1: 2048x1024 and 1280x720). Each film runs in an engine of
// its own on the current GL context.
struct SampleSet {
    float seconds = 20;
    int framesPerSecond = 30;
    float scale = 1;
    std::filesystem::path sound;
};
bool WriteSampleSet(const std::filesystem::path& folder, const SampleSet& set);

}  // namespace scene_video
