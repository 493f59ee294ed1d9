#pragma once
// The worker behind a player: opens one file or address with FFmpeg, decodes its video into a
// bounded queue of RGBA frames (rows bottom-up) and its sound into an audio ring, seeks on
// request, and waits while the queue is full. Every member is called from the main thread;
// destroying the decoder interrupts any network wait and joins the worker. Given an HLS master
// playlist it opens the variant that fits the bitrate cap; it measures the throughput of its
// reads either way.
#include "platform/video.h"
#include "platform/video/AudioRing.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace video {

struct DecodedFrame {
    double time = 0;     // seconds from the video's start
    int generation = 0;  // the seek it belongs to
    std::vector<std::uint8_t> pixels;
};

class FfmpegDecoder {
public:
    // `followMaster`: read a master playlist's variants (off for a variant's own playlist).
    FfmpegDecoder(std::string url, int maxQueuedFrames, bool followMaster = true);
    ~FfmpegDecoder();
    FfmpegDecoder(const FfmpegDecoder&) = delete;
    FfmpegDecoder& operator=(const FfmpegDecoder&) = delete;

    struct Info {
        bool opened = false;
        bool failed = false;
        ErrorCode error = ErrorCode::None;
        double duration = 0;       // seconds
        double frameInterval = 1.0 / 30;
        int width = 0, height = 0;
        bool hasAudio = false;
        std::vector<StreamVariant> variants;  // of a master playlist, highest first
        int variant = -1;                     // the one opened
    };
    Info info() const;

    // Drops every frame from before, restarts decoding at `seconds` (the key frame before it;
    // with `exact`, frames before the time are skipped) and stamps new frames `generation`.
    void Seek(double seconds, bool exact, int generation);

    // The oldest queued frame of `generation` if its time is at most `until`; frames of other
    // generations are dropped on the way. Null when there is none.
    bool PopDue(int generation, double until, DecodedFrame& out);
    // The oldest queued frame of `generation`, whatever its time.
    bool PopFirst(int generation, DecodedFrame& out);
    bool HasFrame(int generation) const;
    // The time of the oldest queued frame of `generation`; infinity when there is none.
    double NextFrameTime(int generation) const;
    int queuedFrames() const;
    // The decoder has passed the last frame of `generation`.
    bool Ended(int generation) const;
    // Hands a frame's pixel buffer back for reuse.
    void Recycle(std::vector<std::uint8_t> pixels);

    const std::shared_ptr<AudioRing>& audio() const { return audio_; }
    // Frames decoded since the open (skipped ones after an exact seek included).
    std::int64_t framesDecoded() const;
    // Bits a second the reads have brought in (the time spent waiting for room not counted);
    // 0 until enough has been read to say.
    double throughput() const;

    // See FfmpegMediaPlayer::WaitUntilBuffered.
    bool WaitUntilIdle(std::chrono::milliseconds timeout) const;

private:
    struct Codecs;
    void Run();
    bool Open(Codecs& c);
    // The address to open: a master playlist's fitting variant, else the address itself.
    std::string FollowMaster(Codecs& c);
    // `last`: the stream has ended, so the window closes with what it has.
    void CountRead(std::int64_t bytes, double seconds, bool last = false);
    void DecodePacket(Codecs& c, bool flush, int streamIndex);
    void EmitVideo(Codecs& c);
    void EmitAudio(Codecs& c);
    bool WaitForRoom();                  // false when a quit or seek interrupts
    void FinishSeekRequest(Codecs& c);
    static int Interrupt(void* self);

    const std::string url_;
    const std::size_t maxFrames_;
    const bool followMaster_;
    std::shared_ptr<AudioRing> audio_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;               // the worker waits on it
    mutable std::condition_variable progress_;   // WaitUntilIdle waits on it
    bool quit_ = false;
    bool seekPending_ = false;
    double seekTarget_ = 0;
    bool seekExact_ = true;
    int requestedGeneration_ = 0;
    Info info_;
    std::deque<DecodedFrame> frames_;
    std::vector<std::vector<std::uint8_t>> spare_;
    int endedGeneration_ = -1;
    bool idle_ = false;
    std::int64_t framesDecoded_ = 0;
    std::int64_t windowBytes_ = 0;
    double windowSeconds_ = 0;
    std::chrono::steady_clock::time_point windowStart_;
    double throughput_ = 0;
    std::thread thread_;
};

}  // namespace video
