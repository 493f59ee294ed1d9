#pragma once
// The ffmpeg command-line tool fed raw frames through its standard input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace scene_video {

class FfmpegPipe {
public:
    FfmpegPipe() = default;
    ~FfmpegPipe();
    FfmpegPipe(const FfmpegPipe&) = delete;
    FfmpegPipe& operator=(const FfmpegPipe&) = delete;

    // Starts `arguments` (the program first, reading "-" as its input) without a shell.
    bool Start(std::vector<std::string> arguments);
    // False once the tool has gone (its error output says why).
    bool Write(const std::uint8_t* bytes, std::size_t size);
    // Ends the input and waits; whether the tool succeeded.
    bool Finish();

private:
    int input_ = -1;
    int pid_ = -1;
};

}  // namespace scene_video
