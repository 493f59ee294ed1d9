/*
 * Runs one background thread that opens a video and decodes it ahead of the player. The worker
 * takes a pending seek first, then waits for room, reads a packet and passes it to the matching
 * codec; pictures go to the frame queue and sound to the ring. A seek raises a flag that also
 * aborts a blocking read, and its generation number marks the frames that follow, so older ones
 * can be told apart. One mutex guards the state shared with the main thread; it must be free
 * during FFmpeg's input calls, because their interrupt callback locks it.
 */
#include "platform/video/FfmpegDecoder.h"

#include "platform/engine/Log.h"
#include "platform/video/RgbaConverter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>

namespace video {
namespace {

// Frames larger than this are refused: a hostile file must not make the queue take gigabytes.
constexpr int kMaxDimension = 8192;
// Sound decoded ahead of the clock, and how long the worker waits for it to drain.
constexpr double kAudioSeconds = 2.0;
constexpr auto kAudioPoll = std::chrono::milliseconds(5);
// Threads that convert one picture's bands to RGBA together.
constexpr unsigned kConverterThreads = 4;
// Network reads give up after this long without data (microseconds).
constexpr const char* kNetworkTimeout = "20000000";
// A master playlist larger than this is not one.
constexpr int kMaxPlaylistBytes = 1 << 20;
// The throughput is a running mean over windows of this much time spent reading (or this much
// data, or time passed), each weighing as much as all before it. The packets the open buffered
// come at no cost and lift the first window a little.
constexpr double kWindowSeconds = 0.5;
constexpr std::int64_t kWindowBytes = 2 << 20;
constexpr auto kWindowWallTime = std::chrono::seconds(1);

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The address without its query, which carries the signature of a signed address.
std::string LoggedName(const std::string& url) { return url.substr(0, url.find('?')); }

bool IsNetworkAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// The query is cut off first, so "a.m3u8?key=1" still counts as a playlist.
bool IsPlaylist(const std::string& url) { return url.substr(0, url.find('?')).ends_with(".m3u8"); }

// The caller frees the result after the open call, which takes out the entries it used and leaves
// the rest. A local path gives null, meaning no options.
AVDictionary* NetworkOptions(const std::string& url) {
    AVDictionary* options = nullptr;
    if (IsNetworkAddress(url)) {
        av_dict_set(&options, "rw_timeout", kNetworkTimeout, 0);
        av_dict_set(&options, "reconnect", "1", 0);
        av_dict_set(&options, "reconnect_on_network_error", "1", 0);
        av_dict_set(&options, "reconnect_delay_max", "4", 0);
    }
    return options;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

// The FFmpeg objects of one open video, released in any exit path.
struct FfmpegDecoder::Codecs {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    // hardware_concurrency may report 0, which the clamp raises to one thread. Six hardware
    // threads give 3, and sixteen give the limit of 4.
    RgbaConverter converter{static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, kConverterThreads))};
    SwrContext* resampler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int videoStream = -1;
    int audioStream = -1;
    double startTime = 0;  // seconds; times are reported relative to it
    int generation = 0;    // the seek being decoded
    double skipBefore = -1;  // an exact seek's target: earlier frames are not queued
    std::vector<float> samples;

    // Each of these calls accepts a null pointer, so an Open that stopped half way is released by
    // the same path.
    ~Codecs() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
    }
};

FfmpegDecoder::FfmpegDecoder(std::string url, int maxQueuedFrames, bool followMaster)
    : url_(std::move(url)),
      maxFrames_(static_cast<std::size_t>(std::clamp(maxQueuedFrames, 1, 64))),
      followMaster_(followMaster),
      audio_(std::make_shared<AudioRing>(kAudioSeconds)) {
    // The library's own lines would name signed addresses, signatures included.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    // Started in the constructor's body, when the mutex, queue and ring that Run uses at once have
    // all been built.
    thread_ = std::thread([this] { Run(); });
}

FfmpegDecoder::~FfmpegDecoder() {
    {
        // Setting the flag under the lock keeps the wake from falling between the worker's test of
        // it and its wait. The join must finish before any member is destroyed.
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

FfmpegDecoder::Info FfmpegDecoder::info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

std::int64_t FfmpegDecoder::framesDecoded() const {
    std::lock_guard lock(mutex_);
    return framesDecoded_;
}

double FfmpegDecoder::throughput() const {
    std::lock_guard lock(mutex_);
    return throughput_;
}

void FfmpegDecoder::CountRead(std::int64_t bytes, double seconds, bool last) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    // A window begins with its first bytes, not when the one before it closed.
    if (windowBytes_ == 0) windowStart_ = now;
    windowBytes_ += bytes;
    windowSeconds_ += seconds;
    // A fast link spends little time reading: its window closes on the clock instead.
    const bool longEnough = windowSeconds_ >= kWindowSeconds || windowBytes_ >= kWindowBytes ||
                            now - windowStart_ >= kWindowWallTime || last;
    // A window without bytes gives no measurement; the seconds gathered so far stay and count
    // towards the next one.
    if (!longEnough || windowBytes_ == 0) return;
    // 1000000 bytes in 0.5 s measure 16 Mbit/s; after an earlier mean of 8 Mbit/s the new mean is
    // 12. The lower bound on the time avoids a division by zero when the reads took no measurable
    // time.
    const double measured = static_cast<double>(windowBytes_) * 8 / std::max(windowSeconds_, 1e-6);
    throughput_ = throughput_ > 0 ? 0.5 * (throughput_ + measured) : measured;
    windowBytes_ = 0;
    windowSeconds_ = 0;
}

void FfmpegDecoder::Seek(double seconds, bool exact, int generation) {
    {
        std::lock_guard lock(mutex_);
        // Only the latest request is kept: a second seek before the worker gets to the first
        // simply overwrites it. From here on Interrupt also aborts a read in progress.
        seekPending_ = true;
        seekTarget_ = seconds;
        seekExact_ = exact;
        requestedGeneration_ = generation;
        for (auto& f : frames_) spare_.push_back(std::move(f.pixels));
        frames_.clear();
        // Cleared so that WaitUntilIdle does not take the rest before the seek for the seek's
        // completion.
        idle_ = false;
    }
    audio_->Clear();
    wake_.notify_all();
}

bool FfmpegDecoder::PopDue(int generation, double until, DecodedFrame& out) {
    std::lock_guard lock(mutex_);
    // Stale frames can only lie ahead of the current ones, so dropping from the front until the
    // generation matches is enough. Their buffers go back for reuse.
    while (!frames_.empty() && frames_.front().generation != generation) {
        spare_.push_back(std::move(frames_.front().pixels));
        frames_.pop_front();
    }
    if (frames_.empty() || frames_.front().time > until) return false;
    out = std::move(frames_.front());
    frames_.pop_front();
    idle_ = false;  // there is room again: the worker has work until it says otherwise
    wake_.notify_all();
    return true;
}

bool FfmpegDecoder::PopFirst(int generation, DecodedFrame& out) {
    // No frame time exceeds infinity, so only the generation decides.
    return PopDue(generation, std::numeric_limits<double>::infinity(), out);
}

bool FfmpegDecoder::HasFrame(int generation) const {
    std::lock_guard lock(mutex_);
    return std::any_of(frames_.begin(), frames_.end(),
                       [generation](const DecodedFrame& f) { return f.generation == generation; });
}

double FfmpegDecoder::NextFrameTime(int generation) const {
    std::lock_guard lock(mutex_);
    for (const auto& f : frames_)
        if (f.generation == generation) return f.time;
    return std::numeric_limits<double>::infinity();
}

int FfmpegDecoder::queuedFrames() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(frames_.size());
}

bool FfmpegDecoder::Ended(int generation) const {
    std::lock_guard lock(mutex_);
    // A pending seek hides an end reached before it, even while the worker has yet to pick the
    // seek up.
    return endedGeneration_ == generation && !seekPending_;
}

void FfmpegDecoder::Recycle(std::vector<std::uint8_t> pixels) {
    std::lock_guard lock(mutex_);
    // A buffer beyond the limit is not stored and is freed with the parameter.
    if (spare_.size() < maxFrames_ + 1 && !pixels.empty()) spare_.push_back(std::move(pixels));
}

bool FfmpegDecoder::WaitUntilIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Failure has to end the wait as well, because a worker whose open failed has left Run and
    // will not set idle_ again. On a timeout the result is false.
    return progress_.wait_for(lock, timeout, [this] {
        return idle_ || info_.failed || (!seekPending_ && endedGeneration_ == requestedGeneration_);
    });
}

int FfmpegDecoder::Interrupt(void* self) {
    auto* d = static_cast<FfmpegDecoder*>(self);
    std::lock_guard lock(d->mutex_);
    // FFmpeg calls this on the worker during blocking input, and a nonzero result aborts the
    // operation. A seek counts only once the video is open: before that, the abort would make the
    // open itself fail.
    return d->quit_ || (d->seekPending_ && d->info_.opened) ? 1 : 0;
}

std::string FfmpegDecoder::FollowMaster(Codecs& c) {
    // Every way out without a usable variant returns the original address, so a plain media
    // playlist is opened as it is.
    if (!followMaster_ || !IsPlaylist(url_)) return url_;
    AVIOContext* io = nullptr;
    AVDictionary* options = NetworkOptions(url_);
    int rc = avio_open2(&io, url_.c_str(), AVIO_FLAG_READ, &c.format->interrupt_callback, &options);
    av_dict_free(&options);
    if (rc < 0) return url_;  // the open that follows reports the failure
    std::string text;
    unsigned char buffer[16 * 1024];
    while (text.size() < kMaxPlaylistBytes) {
        int got = avio_read(io, buffer, sizeof buffer);
        // Zero or an error ends the reading; whatever has arrived by then is parsed.
        if (got <= 0) break;
        text.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(got));
    }
    avio_closep(&io);
    std::vector<StreamVariant> variants = ParseMasterPlaylist(text, url_);
    if (variants.empty()) return url_;
    const int pick = PickVariant(variants, 0, maxBitrate());
    // Copied out before the list is moved into info_ below.
    std::string chosen = variants[static_cast<std::size_t>(pick)].url;
    std::lock_guard lock(mutex_);
    info_.variants = std::move(variants);
    info_.variant = pick;
    return chosen;
}

bool FfmpegDecoder::Open(Codecs& c) {
    // Records the failure, wakes WaitUntilIdle and returns false, so that each check can return
    // its result directly. It takes the mutex itself and must be called without it.
    auto fail = [&](ErrorCode code, const std::string& why) {
        engine::Log::Error("Video {} cannot be played: {}", LoggedName(url_), why);
        std::lock_guard lock(mutex_);
        info_.failed = true;
        info_.error = code;
        progress_.notify_all();
        return false;
    };
    c.format = avformat_alloc_context();
    if (!c.format) return fail(ErrorCode::LoadFailed, "out of memory");
    // Set before the first network access, so that destroying the decoder can cut short a slow
    // open.
    c.format->interrupt_callback = {&FfmpegDecoder::Interrupt, this};
    const std::string url = FollowMaster(c);
    AVDictionary* options = NetworkOptions(url);
    int rc = avformat_open_input(&c.format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    // On failure avformat_open_input has already freed the context and set c.format to null, so
    // the destructor does not free it twice.
    if (rc < 0) return fail(ErrorCode::LoadFailed, ErrorText(rc));
    if ((rc = avformat_find_stream_info(c.format, nullptr)) < 0) return fail(ErrorCode::LoadFailed, ErrorText(rc));

    const AVCodec* videoCodec = nullptr;
    c.videoStream = av_find_best_stream(c.format, AVMEDIA_TYPE_VIDEO, -1, -1, &videoCodec, 0);
    if (c.videoStream < 0 || !videoCodec) return fail(ErrorCode::DecodeFailed, "no video stream it can decode");
    AVStream* vs = c.format->streams[c.videoStream];
    c.video = avcodec_alloc_context3(videoCodec);
    if (!c.video || avcodec_parameters_to_context(c.video, vs->codecpar) < 0)
        return fail(ErrorCode::DecodeFailed, "no usable video decoder");
    c.video->thread_count = 0;  // as many as the machine has
    // With frame threading the decoder holds back several pictures, which come out only as more
    // packets arrive or when it is drained at the end.
    c.video->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if ((rc = avcodec_open2(c.video, videoCodec, nullptr)) < 0) return fail(ErrorCode::DecodeFailed, ErrorText(rc));
    // The limit also bounds each RGBA buffer: 8192 x 8192 x 4 is 268435456 bytes. EmitVideo relies
    // on the size accepted here.
    if (c.video->width <= 0 || c.video->height <= 0 || c.video->width > kMaxDimension ||
        c.video->height > kMaxDimension)
        return fail(ErrorCode::DecodeFailed, "unsupported frame size");

    const AVCodec* audioCodec = nullptr;
    // Passing the video stream asks for sound from the same programme where the container groups
    // its streams.
    c.audioStream = av_find_best_stream(c.format, AVMEDIA_TYPE_AUDIO, -1, c.videoStream, &audioCodec, 0);
    if (c.audioStream >= 0 && audioCodec) {
        c.audio = avcodec_alloc_context3(audioCodec);
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        // The chain stops at the first step that fails. A complete one leaves a resampler that
        // turns the file's own format into the interleaved stereo floats at the ring's rate that
        // Push expects.
        bool ok = c.audio && avcodec_parameters_to_context(c.audio, c.format->streams[c.audioStream]->codecpar) >= 0 &&
                  avcodec_open2(c.audio, audioCodec, nullptr) >= 0 && c.audio->sample_rate > 0 &&
                  swr_alloc_set_opts2(&c.resampler, &stereo, AV_SAMPLE_FMT_FLT, AudioRing::kRate,
                                      &c.audio->ch_layout, c.audio->sample_fmt, c.audio->sample_rate, 0,
                                      nullptr) >= 0 &&
                  swr_init(c.resampler) >= 0;
        if (!ok) {
            engine::Log::Warning("Video {}: its sound cannot be decoded; playing without it", LoggedName(url_));
            // Freeing sets both pointers to null; the null c.audio is what marks the video as
            // silent from here on.
            avcodec_free_context(&c.audio);
            swr_free(&c.resampler);
        }
    }
    // Keeps the index in step with the codec: Run picks packets by index, and an audio packet
    // without a codec would reach DecodePacket with a null context.
    if (!c.audio) c.audioStream = -1;

    // Files need not begin at zero. With a start of 1.4 s, a picture stamped 1.4 s is reported at
    // 0, and FinishSeekRequest adds the 1.4 s back.
    c.startTime = c.format->start_time != AV_NOPTS_VALUE ? static_cast<double>(c.format->start_time) / AV_TIME_BASE : 0;
    std::lock_guard lock(mutex_);
    info_.opened = true;
    info_.width = c.video->width;
    info_.height = c.video->height;
    info_.hasAudio = c.audio != nullptr;
    // The container's duration comes first, in units of AV_TIME_BASE, then the stream's in its own
    // time base. With neither, the duration stays 0.
    if (c.format->duration != AV_NOPTS_VALUE && c.format->duration > 0)
        info_.duration = static_cast<double>(c.format->duration) / AV_TIME_BASE;
    else if (vs->duration != AV_NOPTS_VALUE && vs->duration > 0)
        info_.duration = static_cast<double>(vs->duration) * av_q2d(vs->time_base);
    AVRational rate = av_guess_frame_rate(c.format, vs, nullptr);
    // The rate is inverted to get seconds per frame: 25/1 becomes 0.04. An unknown rate leaves the
    // default of 1/30.
    if (rate.num > 0 && rate.den > 0) info_.frameInterval = av_q2d(av_inv_q(rate));
    return true;
}

void FfmpegDecoder::EmitVideo(Codecs& c) {
    AVFrame* f = c.frame;
    AVStream* vs = c.format->streams[c.videoStream];
    // The best-effort stamp can fill in for a missing presentation time. With a time base of
    // 1/90000, a stamp of 180000 is 2.0 s before the start time is taken off.
    std::int64_t stamp = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
    double time = stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp) * av_q2d(vs->time_base) - c.startTime : 0;
    const int w = c.video->width, h = c.video->height;
    {
        std::lock_guard lock(mutex_);
        ++framesDecoded_;
    }
    if (f->width != w || f->height != h) return;  // a mid-stream size change is not shown
    // Half a frame of slack keeps a picture whose stamp is rounded just below the target. At 25
    // frames a second and a target of 2.0 s the limit is 1.98: the picture at 1.96 is skipped and
    // the one at 1.999 is shown. info() takes the mutex, so it must not be held here.
    if (c.skipBefore >= 0 && time < c.skipBefore - 0.5 * info().frameInterval) return;
    // The target is reached, so the pictures after this one are queued without the test.
    c.skipBefore = -1;
    // One packet may give several pictures (all the decoder threads hold when the input ends):
    // each waits for room, so the queue never grows past its limit.
    if (!WaitForRoom()) return;

    std::vector<std::uint8_t> pixels;
    {
        std::lock_guard lock(mutex_);
        // A reused buffer already has the right size as a rule, so the resize below seldom
        // allocates. The conversion then runs without the lock, leaving the main thread free to
        // pop frames.
        if (!spare_.empty()) {
            pixels = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    pixels.resize(static_cast<std::size_t>(w) * h * 4);
    const bool converted = c.converter.Convert(f, pixels.data());

    std::lock_guard lock(mutex_);
    // The seek or quit may have come during the conversion. The picture would then belong to the
    // old position, so only its buffer is kept.
    if (!converted || seekPending_ || quit_) {
        spare_.push_back(std::move(pixels));
        return;
    }
    frames_.push_back(DecodedFrame{time, c.generation, std::move(pixels)});
}

void FfmpegDecoder::EmitAudio(Codecs& c) {
    AVFrame* f = c.frame;
    AVStream* as = c.format->streams[c.audioStream];
    // An upper bound that includes samples the resampler still holds from earlier calls; the real
    // count comes from swr_convert.
    int capacity = swr_get_out_samples(c.resampler, f->nb_samples);
    if (capacity <= 0) return;
    c.samples.resize(static_cast<std::size_t>(capacity) * AudioRing::kChannels);
    auto* dest = reinterpret_cast<std::uint8_t*>(c.samples.data());
    int converted = swr_convert(c.resampler, &dest, capacity, const_cast<const std::uint8_t**>(f->extended_data),
                                f->nb_samples);
    if (converted <= 0) return;
    std::int64_t stamp = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
    double time = stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp) * av_q2d(as->time_base) - c.startTime : 0;
    // Sound waits for room while pictures are queued; with none queued it is pushed anyway (the
    // oldest dropped), so a file whose sound runs far ahead of its pictures cannot stall.
    std::unique_lock lock(mutex_);
    // Reading from the ring does not signal wake_, so the wait has to time out and look again. A
    // pop, a seek or a quit ends it sooner.
    while (audio_->FreeFrames() < converted && !frames_.empty() && !quit_ && !seekPending_) {
        // Waiting for the ring to drain counts as idle, as a full frame queue does, so
        // WaitUntilIdle can return.
        idle_ = true;
        progress_.notify_all();
        wake_.wait_for(lock, kAudioPoll);
    }
    idle_ = false;
    if (quit_ || seekPending_) return;
    lock.unlock();
    audio_->Push(c.samples.data(), converted, time);
}

void FfmpegDecoder::DecodePacket(Codecs& c, bool flush, int streamIndex) {
    // Anything that is not the video stream is taken for audio, so callers pass only these two
    // indices, and the audio one only when c.audio exists.
    AVCodecContext* codec = streamIndex == c.videoStream ? c.video : c.audio;
    if (avcodec_send_packet(codec, flush ? nullptr : c.packet) < 0) return;  // a damaged packet is skipped
    // One packet may yield no frame or several. Receiving until the codec has none left also makes
    // sure it will accept the next packet.
    while (avcodec_receive_frame(codec, c.frame) >= 0) {
        if (codec == c.video) EmitVideo(c);
        else EmitAudio(c);
        av_frame_unref(c.frame);
    }
}

bool FfmpegDecoder::WaitForRoom() {
    std::unique_lock lock(mutex_);
    while (frames_.size() >= maxFrames_ && !quit_ && !seekPending_) {
        // Set again on each pass, because PopDue clears it before waking the worker, and the queue
        // may still be full.
        idle_ = true;
        progress_.notify_all();
        wake_.wait(lock);
    }
    idle_ = false;
    return !quit_ && !seekPending_;
}

void FfmpegDecoder::FinishSeekRequest(Codecs& c) {
    double target = 0;
    bool exact = true;
    {
        std::lock_guard lock(mutex_);
        target = seekTarget_;
        exact = seekExact_;
        c.generation = requestedGeneration_;
        // Must be cleared before av_seek_frame: while it is set, Interrupt would abort the very
        // seek being carried out. A newer request arriving later sets it again and is handled on
        // the next turn of Run.
        seekPending_ = false;
        // Removes the end mark, so that Run goes back to reading even if the new request carries
        // the same generation number.
        endedGeneration_ = -1;
    }
    // Stream index -1 makes the call take its time in AV_TIME_BASE units. With a start of 1.5 s, a
    // target of 10 s becomes 11500000; a negative target counts as 0.
    auto stamp = static_cast<std::int64_t>((c.startTime + std::max(target, 0.0)) * AV_TIME_BASE);
    int rc = av_seek_frame(c.format, -1, stamp, AVSEEK_FLAG_BACKWARD);
    if (rc < 0) engine::Log::Warning("Video {}: seek to {:.3f} s failed ({})", LoggedName(url_), target, ErrorText(rc));
    // Pictures still inside the decoders come from the old position and would otherwise be stamped
    // with the new generation. After a failed seek, decoding goes on from where the reader stands.
    avcodec_flush_buffers(c.video);
    if (c.audio) avcodec_flush_buffers(c.audio);
    c.skipBefore = exact ? target : -1;
    // Seek has cleared the ring already, but EmitAudio pushes after releasing the mutex, so old
    // sound may have slipped in since.
    audio_->Clear();
}

void FfmpegDecoder::Run() {
    Codecs c;
    if (!Open(c)) return;
    {
        std::lock_guard lock(mutex_);
        progress_.notify_all();
    }
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (quit_) return;
            // After the end the worker sleeps until a seek or quit. At the start the mark is -1
            // and the generation 0, so decoding begins without waiting for a first seek.
            if (!seekPending_ && endedGeneration_ == c.generation) {
                idle_ = true;
                progress_.notify_all();
                wake_.wait(lock, [this] { return quit_ || seekPending_; });
                idle_ = false;
                continue;
            }
        }
        {
            std::unique_lock lock(mutex_);
            if (seekPending_) {
                // FinishSeekRequest locks the mutex itself, and a std::mutex cannot be locked
                // twice by one thread.
                lock.unlock();
                FinishSeekRequest(c);
                continue;
            }
        }
        if (!WaitForRoom()) continue;

        // The clock starts after the wait for room, so a full queue does not lower the measured
        // throughput.
        const auto started = std::chrono::steady_clock::now();
        int rc = av_read_frame(c.format, c.packet);
        // Neither an end nor an error: the top of the loop finds out whether to quit or seek.
        if (rc == AVERROR_EXIT) continue;  // interrupted for a seek or the close
        if (rc >= 0) CountRead(c.packet->size, SecondsSince(started));
        if (rc < 0) {
            if (rc != AVERROR_EOF) engine::Log::Warning("Video {}: reading stopped ({})", LoggedName(url_), ErrorText(rc));
            CountRead(0, SecondsSince(started), true);
            // A read error ends the video just as its true end does. The empty packet makes each
            // codec give out the frames it still holds, and these wait for room as usual.
            DecodePacket(c, true, c.videoStream);
            if (c.audio) DecodePacket(c, true, c.audioStream);
            // A drained codec refuses further packets until it is flushed, and a later seek will
            // need it again.
            avcodec_flush_buffers(c.video);
            if (c.audio) avcodec_flush_buffers(c.audio);
            std::lock_guard lock(mutex_);
            // A seek that came while the codecs were drained makes this end out of date, so it is
            // not recorded.
            if (!seekPending_) endedGeneration_ = c.generation;
            progress_.notify_all();
            continue;
        }
        if (c.packet->stream_index == c.videoStream || c.packet->stream_index == c.audioStream)
            DecodePacket(c, false, c.packet->stream_index);
        // Each successful read hands over a reference to the packet's data, including packets of
        // streams that are not decoded; it must be released before the next read.
        av_packet_unref(c.packet);
    }
}

}  // namespace video
