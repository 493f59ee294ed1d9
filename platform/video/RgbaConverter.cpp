/*
 * Converts a decoded picture to RGBA in horizontal bands, each with its own swscale context that
 * treats the band as a separate picture. Convert stores the frame and output, raises the job
 * number, converts band 0 on the calling thread and waits until no band is pending; worker i
 * converts band i. Contexts are kept between calls and rebuilt when the size or pixel format
 * changes.
 */
#include "platform/video/RgbaConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace video {
namespace {
// Bands thinner than this cost more to hand out than they save.
constexpr int kMinBandRows = 128;
}  // namespace

RgbaConverter::RgbaConverter(int threads) {
    const int count = std::max(threads, 1);
    for (int i = 1; i < count; ++i) workers_.emplace_back([this, i] { Work(static_cast<std::size_t>(i)); });
}

RgbaConverter::~RgbaConverter() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    start_.notify_all();
    for (auto& w : workers_) w.join();
    FreeBands();
}

void RgbaConverter::FreeBands() {
    // A null context is fine here: Prepare adds the band before checking that its context was
    // created.
    for (auto& b : bands_) sws_freeContext(b.context);
    bands_.clear();
}

bool RgbaConverter::Prepare(const AVFrame* frame) {
    if (frame->width == width_ && frame->height == height_ && frame->format == format_ && !bands_.empty()) return true;
    FreeBands();
    width_ = frame->width;
    height_ = frame->height;
    format_ = frame->format;
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format_));
    if (!desc || width_ <= 0 || height_ <= 0) return false;
    // Bands start on whole chroma rows.
    const int step = 1 << desc->log2_chroma_h;
    // With 1080 rows, 3 workers and 4:2:0 chroma: 1080 / 128 = 8 is clamped to 4, giving 270 rows
    // each, starting at 0, 270, 540 and 810.
    const int wanted = std::clamp(height_ / kMinBandRows, 1, static_cast<int>(workers_.size()) + 1);
    int rows = (height_ / wanted + step - 1) / step * step;
    for (int top = 0; top < height_; top += rows) {
        Band band{nullptr, top, std::min(rows, height_ - top)};
        band.context = sws_getContext(width_, band.height, static_cast<AVPixelFormat>(format_), width_, band.height,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        bands_.push_back(band);
        if (!band.context) {
            FreeBands();
            return false;
        }
    }
    return true;
}

void RgbaConverter::ConvertBand(std::size_t index) {
    const Band& band = bands_[index];
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format_));
    const std::uint8_t* source[4] = {};
    int strides[4] = {};
    for (int plane = 0; plane < 4 && frame_->data[plane]; ++plane) {
        const bool chroma = plane == 1 || plane == 2;
        // With log2_chroma_h = 1, a band starting at picture row 270 starts at chroma row 135.
        const int top = chroma ? band.top >> desc->log2_chroma_h : band.top;
        source[plane] = frame_->data[plane] + static_cast<std::ptrdiff_t>(top) * frame_->linesize[plane];
        strides[plane] = frame_->linesize[plane];
    }
    // Picture row r lands on texture row height - 1 - r: written from the band's top row down.
    const auto rowBytes = static_cast<std::ptrdiff_t>(width_) * 4;
    // The negative stride steps upwards through the texture: of 1080 rows, a 270-row band with top
    // 270 fills texture rows 809 down to 540.
    std::uint8_t* dest[4] = {out_ + (height_ - 1 - band.top) * rowBytes, nullptr, nullptr, nullptr};
    int destStrides[4] = {static_cast<int>(-rowBytes), 0, 0, 0};
    sws_scale(band.context, source, strides, 0, band.height, dest, destStrides);
}

bool RgbaConverter::Convert(const AVFrame* frame, std::uint8_t* out) {
    if (!Prepare(frame)) return false;
    frame_ = frame;
    out_ = out;
    {
        std::lock_guard lock(mutex_);
        pending_ = bands_.size() - 1;
        // Workers compare this with the last number they saw, so a spurious wake-up converts
        // nothing. The lock also makes frame_ and out_ visible to them.
        ++job_;
    }
    if (bands_.size() > 1) start_.notify_all();
    ConvertBand(0);
    std::unique_lock lock(mutex_);
    // Workers use the caller's frame and buffer until the count is zero, so neither may be
    // released before this wait ends.
    done_.wait(lock, [this] { return pending_ == 0; });
    return true;
}

void RgbaConverter::Work(std::size_t index) {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            start_.wait(lock, [&] { return quit_ || job_ != seen; });
            if (quit_) return;
            seen = job_;
            if (index >= bands_.size()) continue;
        }
        ConvertBand(index);
        std::lock_guard lock(mutex_);
        if (--pending_ == 0) done_.notify_all();
    }
}

}  // namespace video
