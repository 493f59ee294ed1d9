#include "platform/engine/audio/AudioSystem.h"
#include "platform/video.h"
#include "platform/video/FfmpegDecoder.h"

#include <algorithm>
#include <cmath>

namespace video {
namespace {
// A new variant starts this far ahead of the clock, time for it to open and fill its queue.
constexpr double kSwitchLeadSeconds = 1.0;
// A better variant is tried only after this long on the current one, so that a throughput
// near a variant's bandwidth does not flip between the two.
constexpr double kUpSwitchHoldSeconds = 4.0;
// A frame is due when its time is at most this far past the clock (rounding of frame times).
constexpr double kDueSlack = 0.0005;
}  // namespace

FfmpegMediaPlayer::FfmpegMediaPlayer() = default;
FfmpegMediaPlayer::~FfmpegMediaPlayer() = default;

void FfmpegMediaPlayer::OnCreate() {
    if (!videoPath.empty()) OpenVideoFromFile(videoLocation, videoPath, autoStart);
}

void FfmpegMediaPlayer::OnDisable() { StopSound(); }

void FfmpegMediaPlayer::OnDestroy() { CloseVideo(); }

bool FfmpegMediaPlayer::OpenVideoFromFile(FileLocation location, const std::string& path, bool autoStartPlay) {
    if (path.empty()) {
        engine::Log::Warning("{}: no video path to open", objectName());
        return false;
    }
    CloseVideo();
    videoLocation = location;
    videoPath = path;
    const std::string resolved = ResolvePath(location, path);
    decoder_ = std::make_unique<FfmpegDecoder>(resolved, maxQueuedFrames);
    if (resolved.find("://") == std::string::npos) captions_ = Captions::LoadBeside(resolved);
    phase_ = Phase::Opening;
    wantPlay_ = autoStartPlay;
    buffering_ = true;
    engine::Ref<FfmpegMediaPlayer> self(this);
    RaiseEvent(MediaPlayerEvent::StartedBuffering);
    return self.get() != nullptr;
}

void FfmpegMediaPlayer::CloseVideo() {
    StopSound();
    DropVariantSwitch();
    decoder_.reset();
    variants_.clear();
    variant_ = -1;
    sinceSwitch_ = 0;
    phase_ = Phase::Closed;
    wantPlay_ = playing_ = stalled_ = buffering_ = finished_ = false;
    clock_ = 0;
    shownTime_ = -1;
    generation_ = 0;
    framesShown_ = 0;
    duration_ = 0;
    width_ = height_ = 0;
    hasAudio_ = false;
    captions_ = {};
    if (texture_) {
        texture_.reset();
        ApplyToDisplays();
    }
}

bool FfmpegMediaPlayer::IsVideoOpen() const { return phase_ != Phase::Closed; }

int FfmpegMediaPlayer::queuedFrames() const { return decoder_ ? decoder_->queuedFrames() : 0; }

double FfmpegMediaPlayer::measuredThroughput() const { return decoder_ ? decoder_->throughput() : 0; }

bool FfmpegMediaPlayer::WaitUntilBuffered(std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    auto left = [&] {
        return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()),
                        std::chrono::milliseconds(0));
    };
    return (!decoder_ || decoder_->WaitUntilIdle(left())) && (!nextDecoder_ || nextDecoder_->WaitUntilIdle(left()));
}

// ---- playback ----

void FfmpegMediaPlayer::Play() {
    if (phase_ == Phase::Closed || phase_ == Phase::Failed) return;
    wantPlay_ = true;
    if (phase_ == Phase::Ready) StartPlaying();
}

void FfmpegMediaPlayer::StartPlaying() {
    if (finished_) {
        finished_ = false;
        RequestSeek(0, true);
    }
    if (playing_) return;
    playing_ = true;
    UpdateSound();
    RaiseEvent(MediaPlayerEvent::Started);
}

void FfmpegMediaPlayer::UpdateSound() {
    auto& mixer = engine::AudioSystem::Get().mixer();
    if (hasAudio_ && playing_ && voice_ == 0) {
        engine::VoiceSettings settings;
        settings.volume = volume_;
        voice_ = mixer.StartStream(this, decoder_->audio(), settings, engine::AudioSystem::Get().tick());
    }
    if (voice_) mixer.SetPaused(this, !playing_ || stalled_ || buffering_);
}

void FfmpegMediaPlayer::Pause() {
    wantPlay_ = false;
    playing_ = false;
}

void FfmpegMediaPlayer::Stop() {
    wantPlay_ = false;
    playing_ = false;
    StopSound();
}

void FfmpegMediaPlayer::StopSound() {
    if (voice_ == 0) return;
    if (engine::Engine::TryCurrent()) engine::AudioSystem::Get().mixer().Stop(voice_);
    voice_ = 0;
}

bool FfmpegMediaPlayer::CanPlay() const { return phase_ == Phase::Ready; }

bool FfmpegMediaPlayer::IsPaused() const { return IsVideoOpen() && !playing_ && !wantPlay_; }

void FfmpegMediaPlayer::SetLooping(bool loop) { looping_ = loop; }

void FfmpegMediaPlayer::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : volume_;
    if (voice_) engine::AudioSystem::Get().mixer().SetVolume(this, volume_);
}

void FfmpegMediaPlayer::SetStereoPacking(StereoPacking packing) {
    stereoPacking_ = packing;
    ApplyToDisplays();
}

// ---- position ----

float FfmpegMediaPlayer::CurrentTimeMs() const {
    return phase_ == Phase::Ready ? static_cast<float>(clock_ * 1000.0) : 0.f;
}

float FfmpegMediaPlayer::DurationMs() const {
    return static_cast<float>(duration_ * 1000.0);
}

void FfmpegMediaPlayer::Seek(float milliseconds) {
    if (phase_ != Phase::Ready || !std::isfinite(milliseconds)) return;
    RequestSeek(milliseconds / 1000.0, true);
}

void FfmpegMediaPlayer::SeekFast(float milliseconds) {
    if (phase_ != Phase::Ready || !std::isfinite(milliseconds)) return;
    RequestSeek(milliseconds / 1000.0, false);
}

void FfmpegMediaPlayer::RequestSeek(double seconds, bool exact) {
    // Before the start is the start; past the end is the end (the video then finishes).
    double duration = duration_;
    seconds = std::max(seconds, 0.0);
    if (duration > 0) seconds = std::min(seconds, duration);
    DropVariantSwitch();  // the next variant was opened for the old position
    ++generation_;
    exactSeek_ = exact;
    clock_ = seconds;
    finished_ = false;
    stalled_ = false;
    decoder_->Seek(seconds, exact, generation_);
    if (!buffering_) {
        buffering_ = true;
        RaiseEvent(MediaPlayerEvent::StartedBuffering);
    }
}

// ---- the frame ----

void FfmpegMediaPlayer::OnFrame() {
    if (!decoder_) return;
    engine::Ref<FfmpegMediaPlayer> self(this);
    // Each step may raise events whose handlers close the video or destroy the player.
    auto closed = [&] { return !self || !decoder_; };
    TakeDecoderNews();
    if (closed() || phase_ != Phase::Ready) return;
    AdvanceClock();
    AdaptVariant();
    ShowDueFrames();
    if (closed()) return;
    CheckStall();
    if (closed()) return;
    CheckEnd();
    if (closed()) return;
    decoder_->audio()->SyncTo(clock_);
    UpdateSound();
}

// ---- variants ----

void FfmpegMediaPlayer::AdaptVariant() {
    if (variants_.size() < 2 || buffering_ || finished_) return;
    if (playing_ && !stalled_) sinceSwitch_ += engine::Time::unscaledDeltaTime();
    if (nextDecoder_) return HandOverToVariant();
    const double throughput = decoder_->throughput();
    const int fits = PickVariant(variants_, throughput, maxBitrate());
    // Lower variants come later in the list: down at once, up only on a measurement held for a while.
    const bool down = fits > variant_;
    const bool up = fits < variant_ && throughput > 0 && sinceSwitch_ >= kUpSwitchHoldSeconds;
    if (!down && !up) return;
    switchAt_ = clock_ + kSwitchLeadSeconds;
    if (duration_ > 0 && switchAt_ >= duration_ - frameInterval_) return;  // too near the end to matter
    nextVariant_ = fits;
    nextDecoder_ = std::make_unique<FfmpegDecoder>(variants_[static_cast<std::size_t>(fits)].url, maxQueuedFrames,
                                                   false);
    nextDecoder_->Seek(switchAt_, true, generation_);
}

void FfmpegMediaPlayer::HandOverToVariant() {
    const FfmpegDecoder::Info info = nextDecoder_->info();
    if (info.failed) {
        engine::Log::Warning("{}: variant {} cannot be played; staying on variant {}", objectName(), nextVariant_,
                             variant_);
        // Never tried again: the list keeps only what plays.
        variants_.erase(variants_.begin() + nextVariant_);
        if (nextVariant_ < variant_) --variant_;
        DropVariantSwitch();
        return;
    }
    // Hand over once its first frame (at switchAt_) is due, or at once when the old one has run dry.
    const double first = nextDecoder_->NextFrameTime(generation_);
    if (!std::isfinite(first) || (first > clock_ + kDueSlack && !stalled_)) return;
    StopSound();  // the frame update starts the new variant's sound
    decoder_ = std::move(nextDecoder_);
    variant_ = nextVariant_;
    nextVariant_ = -1;
    sinceSwitch_ = 0;
    width_ = info.width;
    height_ = info.height;
    hasAudio_ = info.hasAudio;
    if (info.frameInterval > 0) frameInterval_ = info.frameInterval;
    engine::Log::Info("{}: now playing variant {} ({} bit/s, {}x{})", objectName(), variant_,
                      variants_[static_cast<std::size_t>(variant_)].bandwidth, width_, height_);
}

void FfmpegMediaPlayer::DropVariantSwitch() {
    nextDecoder_.reset();
    nextVariant_ = -1;
}

void FfmpegMediaPlayer::TakeDecoderNews() {
    if (phase_ != Phase::Opening) return;
    FfmpegDecoder& worker = *decoder_;
    FfmpegDecoder::Info info = worker.info();
    engine::Ref<FfmpegMediaPlayer> self(this);
    if (info.failed) {
        phase_ = Phase::Failed;
        buffering_ = false;
        RaiseEvent(MediaPlayerEvent::Error, info.error);
        return;
    }
    // Ready once the first picture is decoded (or the video turned out to have none).
    if (!info.opened || !(worker.HasFrame(generation_) || worker.Ended(generation_))) return;
    phase_ = Phase::Ready;
    duration_ = info.duration;
    frameInterval_ = info.frameInterval;
    width_ = info.width;
    height_ = info.height;
    hasAudio_ = info.hasAudio;
    variants_ = info.variants;
    variant_ = info.variant;
    sinceSwitch_ = 0;
    texture_ = std::make_shared<engine::Texture2D>(width_, height_, objectName());
    ApplyToDisplays();
    ShowDueFrames();  // the first picture, which ends the opening's buffering
    if (!self || !decoder_) return;
    RaiseEvent(MediaPlayerEvent::ReadyToPlay);
    if (!self || !decoder_) return;
    if (wantPlay_) StartPlaying();
}

void FfmpegMediaPlayer::AdvanceClock() {
    if (playing_ && !stalled_ && !buffering_) clock_ += engine::Time::unscaledDeltaTime();
}

void FfmpegMediaPlayer::ShowDueFrames() {
    FfmpegDecoder& worker = *decoder_;
    DecodedFrame frame;
    bool got = false;
    if (buffering_) {
        // The first picture after an open or a seek shows at once; a fast seek's clock moves
        // to where it landed.
        got = worker.PopFirst(generation_, frame);
        if (!got && !worker.Ended(generation_)) return;
        if (got && !exactSeek_) clock_ = frame.time;
        exactSeek_ = true;
    }
    DecodedFrame later;
    const double due = clock_ + kDueSlack;
    while (worker.PopDue(generation_, due, later)) {
        if (got) worker.Recycle(std::move(frame.pixels));
        frame = std::move(later);
        got = true;
    }
    if (got) {
        // A variant of another size brings its own texture with its first frame.
        const std::size_t size = static_cast<std::size_t>(width_) * height_ * 4;
        if (frame.pixels.size() == size && texture_->pixels().size() != size) {
            texture_ = std::make_shared<engine::Texture2D>(width_, height_, objectName());
            ApplyToDisplays();
        }
        std::vector<std::uint8_t>& pixels = texture_->MutablePixels();
        if (frame.pixels.size() == pixels.size()) {
            std::swap(pixels, frame.pixels);
            worker.Recycle(std::move(frame.pixels));
        }
        shownTime_ = frame.time;
        ++framesShown_;
    }
    if (buffering_) {
        buffering_ = false;
        RaiseEvent(MediaPlayerEvent::FinishedBuffering);
    }
}

void FfmpegMediaPlayer::CheckStall() {
    if (!playing_ || buffering_) return;
    FfmpegDecoder& worker = *decoder_;
    const bool waiting = !worker.HasFrame(generation_) && !worker.Ended(generation_);
    // A frame is late once the clock is two frame intervals past the one on show.
    const double late = std::max(shownTime_, 0.0) + 2 * frameInterval_;
    if (!stalled_ && waiting && clock_ > late) {
        stalled_ = true;
        clock_ = late;
        RaiseEvent(MediaPlayerEvent::Stalled);
    } else if (stalled_ && !waiting) {
        stalled_ = false;
        RaiseEvent(MediaPlayerEvent::Unstalled);
    }
}

void FfmpegMediaPlayer::CheckEnd() {
    if (!playing_ || buffering_) return;
    FfmpegDecoder& worker = *decoder_;
    if (!worker.Ended(generation_) || worker.HasFrame(generation_)) return;
    if (clock_ < std::max(shownTime_, 0.0) + frameInterval_) return;
    if (looping_) {
        RequestSeek(0, true);
        return;
    }
    playing_ = wantPlay_ = false;
    finished_ = true;
    double duration = duration_;
    if (duration > 0) clock_ = std::min(clock_, duration);
    RaiseEvent(MediaPlayerEvent::FinishedPlaying);
}

void FfmpegMediaPlayer::ApplyToDisplays() {
    for (auto& display : displays) {
        if (!display) continue;
        engine::MaterialPropertyBlock block;
        display->GetPropertyBlock(block);
        block.SetTexture("_MainTex", texture_);
        block.SetFloat("_StereoPacking", static_cast<float>(stereoPacking_));
        display->SetPropertyBlock(block);
    }
}

}  // namespace video
