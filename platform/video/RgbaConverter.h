#pragma once
// Turns decoded pictures into RGBA rows bottom-up, as textures keep them. A large picture is cut
// into horizontal bands converted at once on a few threads of the converter's own; the call
// returns when every band is done.
extern "C" {
struct AVFrame;
struct SwsContext;
}

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace video {

class RgbaConverter {
public:
    // `threads` bands at most (1: no threads of its own).
    explicit RgbaConverter(int threads);
    ~RgbaConverter();
    RgbaConverter(const RgbaConverter&) = delete;
    RgbaConverter& operator=(const RgbaConverter&) = delete;

    // Writes frame->width × frame->height × 4 bytes to `out`. False when the picture's format
    // cannot be converted.
    bool Convert(const AVFrame* frame, std::uint8_t* out);

private:
    struct Band {
        SwsContext* context = nullptr;
        int top = 0, height = 0;  // rows of the picture
    };
    bool Prepare(const AVFrame* frame);
    void ConvertBand(std::size_t index);
    void Work(std::size_t index);
    void FreeBands();

    std::vector<Band> bands_;
    int width_ = 0, height_ = 0, format_ = -1;
    const AVFrame* frame_ = nullptr;
    std::uint8_t* out_ = nullptr;

    std::mutex mutex_;
    std::condition_variable start_, done_;
    std::uint64_t job_ = 0;
    std::size_t pending_ = 0;
    bool quit_ = false;
    std::vector<std::thread> workers_;  // band i + 1 each
};

}  // namespace video
