/*
 * Decodes sound files with FFmpeg into interleaved float samples held in memory. Load resolves the
 * path, Decode opens the file and passes its audio packets to Drain, and AppendFrame converts each
 * decoded frame onto the end of one growing buffer. A failure travels up as an error text, which
 * Load logs before returning a clip without samples, so callers get an object and not null.
 * Channel count and sample rate stay those of the file's decoder.
 */
#include "platform/engine/audio/AudioClip.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <mutex>

namespace engine {

namespace {

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The FFmpeg objects of one decode, released in any exit path.
struct Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();

    // Decode may return after any step, so some pointers can still be null here; these FFmpeg
    // functions accept that and do nothing.
    ~Decoder() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

struct DecodedSound {
    int channels = 0;
    int frequency = 0;
    std::vector<float> samples;
};

// Converts the frame to interleaved float at its own rate and channel count and appends it.
bool AppendFrame(Decoder& d, DecodedSound& out) {
    int channels = out.channels;
    // An upper bound per channel, not the exact count, so the buffer is first grown to it and then
    // cut back. With 2 channels, a bound of 1024 and 1000 converted, it grows by 2048 floats and
    // keeps 2000.
    int capacity = swr_get_out_samples(d.resampler, d.frame->nb_samples);
    if (capacity < 0) return false;
    std::size_t start = out.samples.size();
    out.samples.resize(start + static_cast<std::size_t>(capacity) * channels);
    // Taken after the resize, which may move the buffer. Interleaved output is a single plane, so
    // one pointer is enough.
    auto* dest = reinterpret_cast<std::uint8_t*>(out.samples.data() + start);
    int converted = swr_convert(d.resampler, &dest, capacity,
                                const_cast<const std::uint8_t**>(d.frame->extended_data), d.frame->nb_samples);
    if (converted < 0) return false;
    out.samples.resize(start + static_cast<std::size_t>(converted) * channels);
    return true;
}

// Feeds the decoder one packet (or the flush request) and collects what it gives back.
bool Drain(Decoder& d, const AVPacket* packet, DecodedSound& out) {
    if (avcodec_send_packet(d.codec, packet) < 0) return true;  // a damaged packet is skipped
    while (true) {
        int rc = avcodec_receive_frame(d.codec, d.frame);
        // Both are normal ends: the decoder wants another packet, or it has given its last frame
        // after the flush.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) return false;
        bool ok = AppendFrame(d, out);
        av_frame_unref(d.frame);
        if (!ok) return false;
    }
}

// Empty `error` on success.
DecodedSound Decode(const std::string& file, std::string& error) {
    DecodedSound out;
    Decoder d;
    int rc = avformat_open_input(&d.format, file.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = "cannot be read (" + ErrorText(rc) + ")";
        return out;
    }
    if ((rc = avformat_find_stream_info(d.format, nullptr)) < 0) {
        error = "cannot be decoded (" + ErrorText(rc) + ")";
        return out;
    }
    const AVCodec* codec = nullptr;
    int stream = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) {
        error = "has no audio stream";
        return out;
    }
    d.codec = avcodec_alloc_context3(codec);
    if (!d.codec || avcodec_parameters_to_context(d.codec, d.format->streams[stream]->codecpar) < 0 ||
        (rc = avcodec_open2(d.codec, codec, nullptr)) < 0) {
        error = "cannot be decoded (no usable decoder)";
        return out;
    }
    // The channel count scales the buffer sizes in AppendFrame and the rate later divides the
    // clip's length, so neither may be zero.
    if (d.codec->ch_layout.nb_channels <= 0 || d.codec->sample_rate <= 0) {
        error = "cannot be decoded (no channels or sample rate)";
        return out;
    }
    out.channels = d.codec->ch_layout.nb_channels;
    out.frequency = d.codec->sample_rate;
    // Layout and rate are the same on both sides; the converter changes just the sample format,
    // such as 16-bit integers or one plane per channel, to interleaved float.
    if (swr_alloc_set_opts2(&d.resampler, &d.codec->ch_layout, AV_SAMPLE_FMT_FLT, out.frequency,
                            &d.codec->ch_layout, d.codec->sample_fmt, out.frequency, 0, nullptr) < 0 ||
        swr_init(d.resampler) < 0) {
        error = "cannot be decoded (no sample converter)";
        return out;
    }
    bool ok = true;
    while (ok && av_read_frame(d.format, d.packet) >= 0) {
        // Packets of other streams, such as cover art, are read too and released unused.
        if (d.packet->stream_index == stream) ok = Drain(d, d.packet, out);
        av_packet_unref(d.packet);
    }
    // A decoder may hold frames back; the null packet makes it hand them out, without which the
    // end of the sound could be missing.
    if (ok) ok = Drain(d, nullptr, out);
    if (!ok) error = "cannot be decoded (corrupt audio data)";
    return out;
}

}  // namespace

// The frame count is taken from `samples` before it is moved from. Members are initialised in the
// order of their declaration, so frameCount_ has to be declared after channels_ and frequency_ and
// before samples_.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels > 0 ? channels : 0),
      frequency_(frequency > 0 ? frequency : 0),
      frameCount_(channels_ > 0 && frequency_ > 0 ? static_cast<int>(samples.size() / channels_) : 0),
      samples_(std::move(samples)) {
    // Drops an incomplete last frame: 7 samples in 2 channels make 3 frames, and 6 samples stay.
    // With no valid channel count or rate there are 0 frames and nothing is kept.
    samples_.resize(static_cast<std::size_t>(frameCount_) * channels_);
    // A damaged float file may hold them; they would poison the whole mix.
    for (float& sample : samples_)
        if (!std::isfinite(sample)) sample = 0;
}

float AudioClip::length() const {
    // Divides as double, since a float can't hold every frame count above 16777216. 88200 frames
    // at 44100 give 2 seconds.
    return frequency_ > 0 ? static_cast<float>(static_cast<double>(frameCount_) / frequency_) : 0.f;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    static std::once_flag quiet;
    // The level is global to FFmpeg, so setting it once is enough, and call_once covers loads from
    // several threads. Faults are reported by the error line below instead.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

    std::string file(path);
    // Relative paths are taken from the content folder only while an engine is current; without
    // one the path is used as given.
    if (!file.empty() && file[0] != '/' && Engine::TryCurrent()) file = Application::contentPath() + "/" + file;
    std::string error;
    DecodedSound sound = Decode(file, error);
    if (error.empty() && sound.samples.empty()) error = "holds no samples";
    if (!error.empty()) {
        Log::Error("AudioClip {}: {}", file, error);
        // Keeps the requested name but has zero channels, frames and length.
        return std::make_shared<AudioClip>(std::string(path), 0, 0, std::vector<float>{});
    }
    return std::make_shared<AudioClip>(std::string(path), sound.channels, sound.frequency, std::move(sound.samples));
}

namespace Resources {

std::shared_ptr<AudioClip> LoadSound(std::string_view name) {
    // The name comes without folder or extension: "click" is looked up as "Sounds/click.wav".
    return AudioClip::Load(FindFile("Sounds/" + std::string(name) + ".wav"));
}

}  // namespace Resources
}  // namespace engine
