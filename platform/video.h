#pragma once
// The video kind: a media player component that opens a video file or stream, plays, pauses,
// seeks and reports its state, and raises its events on the main thread in its frame update.
// Times are milliseconds from the start of the video (an HLS stream's from its first segment).
// Relative paths are resolved against the folder of a file location.
#include "platform/engine.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/render/Renderer.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace video {

// ---- file locations ----
// Where a video's path is relative to.
enum class FileLocation {
    AbsolutePathOrUrl,  // the path is a full file path or a stream address
    StreamingAssets,    // the app's streaming-assets folder
    PersistentData,     // the app's persistent data folder
    AppPackage,         // the assets folder inside the installed app (the content folder)
};
// The folder a relative path at `location` starts from; empty for AbsolutePathOrUrl.
std::string BaseFolder(FileLocation location);
// The full path (or address) of `path` at `location`.
std::string ResolvePath(FileLocation location, const std::string& path);

// ---- packing ----
// How the two eyes of a stereo video share its frame.
enum class StereoPacking { None, TopBottom, LeftRight };
// Where a video with transparency keeps its alpha channel.
enum class AlphaPacking { None, TopBottom, LeftRight };

// ---- events ----
enum class MediaPlayerEvent {
    ReadyToPlay,        // opened and able to start
    Started,            // playback began
    FinishedPlaying,    // reached the end
    Stalled,            // playback stopped for want of data
    Unstalled,          // data arrived again after a stall
    StartedBuffering,
    FinishedBuffering,
    Error,              // the error code says what failed
};
enum class ErrorCode { None, LoadFailed, DecodeFailed };

// ---- captions ----
// Timed text from a WebVTT file: the cues in file order, times in milliseconds.
struct CaptionCue {
    float startMs = 0;
    float endMs = 0;
    std::string text;  // its lines joined by "\n", markup tags removed
};
class Captions {
public:
    // Reads WebVTT text; anything that is not a well-formed cue is skipped. Empty when the text
    // does not start with "WEBVTT".
    static Captions Parse(std::string_view text);
    // The file beside a video: "<path without its extension>.vtt". Empty when there is none.
    static Captions LoadBeside(const std::string& videoPath);

    bool empty() const { return cues_.empty(); }
    const std::vector<CaptionCue>& cues() const { return cues_; }
    // The text showing at `ms` (cues that overlap are joined); empty between cues.
    std::string TextAt(float ms) const;

private:
    std::vector<CaptionCue> cues_;
};

// ---- adaptive streaming ----
// One variant of an HLS master playlist: a rendition of the same video at its own bitrate.
struct StreamVariant {
    std::int64_t bandwidth = 0;  // bits a second, as the playlist states it
    int width = 0, height = 0;   // 0 when the playlist does not say
    std::string url;             // resolved against the master playlist's address
};
// The variants of a master playlist, highest bandwidth first; empty for a media playlist or
// any other text. Relative addresses are resolved against `playlistUrl`.
std::vector<StreamVariant> ParseMasterPlaylist(std::string_view text, const std::string& playlistUrl);
// The variant that fits: the highest whose bandwidth fits within the measured throughput
// (with a margin) and within `cap` (0: none); the lowest when none does. An unknown throughput
// (0) picks the highest within the cap.
int PickVariant(const std::vector<StreamVariant>& variants, double throughputBitsPerSecond, std::int64_t cap);
// The cap every player applies to the variants it picks (bits a second, 0: none); the host
// sets it from --max-bitrate.
void SetMaxBitrate(std::int64_t bitsPerSecond);
std::int64_t maxBitrate();

class MediaPlayer;
// (player, event, error code; None except for Error)
using MediaPlayerEvents = engine::Event<MediaPlayer*, MediaPlayerEvent, ErrorCode>;

// ---- the player ----
// A component on the object that shows the video. Before any open, VideoLocation and VideoPath
// are the ones the scene configured.
class MediaPlayer : public engine::Component {
public:
    // Opening and closing. Open returns whether the open was accepted; readiness and failures
    // follow as events. Without autoStart the video waits for Play once it can play.
    virtual bool OpenVideoFromFile(FileLocation location, const std::string& path, bool autoStart = true) = 0;
    virtual void CloseVideo() = 0;
    // A video is open (between an accepted open and its close).
    virtual bool IsVideoOpen() const = 0;
    virtual FileLocation VideoLocation() const = 0;
    virtual const std::string& VideoPath() const = 0;
    virtual void ClearVideoPath() = 0;

    // Playback.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Ends playback and keeps the position (callers seek to 0 to rewind).
    virtual void Stop() = 0;
    virtual bool CanPlay() const = 0;
    virtual bool IsPaused() const = 0;

    // Position. Seek lands on the exact time; SeekFast may land on the nearest key frame.
    virtual void Seek(float milliseconds) = 0;
    virtual void SeekFast(float milliseconds) = 0;
    virtual float CurrentTimeMs() const = 0;
    virtual float DurationMs() const = 0;

    // Layout of the frame, applied to the next frames shown.
    virtual void SetStereoPacking(StereoPacking packing) = 0;
    virtual StereoPacking stereoPacking() const = 0;
    virtual void SetAlphaPacking(AlphaPacking packing) = 0;
    virtual AlphaPacking alphaPacking() const = 0;

    // Start again from the beginning at the end instead of finishing.
    virtual void SetLooping(bool loop) = 0;
    virtual bool looping() const = 0;
    // The sound's volume, 0..1.
    virtual void SetVolume(float volume) = 0;
    virtual float volume() const = 0;

    // The frame on show (RGBA, rows bottom-up); none before the first frame of a video.
    virtual std::shared_ptr<engine::Texture2D> texture() const = 0;
    // The open video's captions; empty when it has none.
    virtual const Captions& captions() const = 0;

    // The event stream; Events().Clear() removes every listener.
    MediaPlayerEvents& Events() { return events_; }

protected:
    void RaiseEvent(MediaPlayerEvent event, ErrorCode error = ErrorCode::None) { events_.Invoke(this, event, error); }

private:
    MediaPlayerEvents events_;
};

// ---- the FFmpeg player ----
class FfmpegDecoder;

// Files and HTTP(S) addresses (mp4, HLS playlists), decoded on a worker thread into a bounded
// queue of frames (the worker waits while it is full), shown by the playback clock, which runs on
// unscaled time; the sound plays through the engine's audio mixer, kept to the same clock. A
// frame that is due and not decoded yet stalls the clock (Stalled) until frames come again
// (Unstalled); opening and seeking are StartedBuffering / FinishedBuffering.
// An HLS master playlist plays the variant that fits the throughput the worker measures; a
// change of variant opens the new one a little ahead of the clock while the old one plays on,
// and hands over once the new one's frames are due, so the picture never waits for it.
class FfmpegMediaPlayer : public MediaPlayer {
public:
    FfmpegMediaPlayer();
    ~FfmpegMediaPlayer() override;

    // Scene values: the video opened when the player is created (none when the path is empty).
    FileLocation videoLocation = FileLocation::StreamingAssets;
    std::string videoPath;
    bool autoStart = false;
    // Renderers that show the frames: their property block gets "_MainTex" and "_StereoPacking".
    std::vector<engine::Ref<engine::Renderer>> displays;
    // Decoded frames held ahead of the clock; the worker waits while the queue is full.
    int maxQueuedFrames = 4;

    bool OpenVideoFromFile(FileLocation location, const std::string& path, bool autoStart = true) override;
    void CloseVideo() override;
    bool IsVideoOpen() const override;
    FileLocation VideoLocation() const override { return videoLocation; }
    const std::string& VideoPath() const override { return videoPath; }
    void ClearVideoPath() override { videoPath.clear(); }

    void Play() override;
    void Pause() override;
    void Stop() override;
    bool CanPlay() const override;
    bool IsPaused() const override;

    void Seek(float milliseconds) override;
    void SeekFast(float milliseconds) override;
    float CurrentTimeMs() const override;
    float DurationMs() const override;

    void SetStereoPacking(StereoPacking packing) override;
    StereoPacking stereoPacking() const override { return stereoPacking_; }
    void SetAlphaPacking(AlphaPacking packing) override { alphaPacking_ = packing; }
    AlphaPacking alphaPacking() const override { return alphaPacking_; }
    void SetLooping(bool loop) override;
    bool looping() const override { return looping_; }
    void SetVolume(float volume) override;
    float volume() const override { return volume_; }
    std::shared_ptr<engine::Texture2D> texture() const override { return texture_; }
    // A stored video's captions come from the WebVTT file beside it.
    const Captions& captions() const override { return captions_; }

    // Frame size of the open video; 0 before it is known.
    int videoWidth() const { return width_; }
    int videoHeight() const { return height_; }
    // Frames shown since the open.
    std::int64_t framesShown() const { return framesShown_; }
    // The open HLS stream's variants (empty for anything else), the one playing, and the
    // throughput measured on it (bits a second, 0 until known).
    const std::vector<StreamVariant>& variants() const { return variants_; }
    int variant() const { return variant_; }
    double measuredThroughput() const;
    // Frames decoded and waiting to be shown.
    int queuedFrames() const;
    // Waits until the worker (and that of a variant being switched to) has nothing left to do
    // for now: the queue is full, the video has ended or failed, or nothing is open. False when `timeout` passed first (a stalled stream).
    // For tests and benchmarks, which step the clock faster than the video plays.
    bool WaitUntilBuffered(std::chrono::milliseconds timeout) const;

    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class Phase { Closed, Opening, Ready, Failed };

    void TakeDecoderNews();
    void AdvanceClock();
    void ShowDueFrames();
    void CheckStall();
    void CheckEnd();
    void RequestSeek(double seconds, bool exact);
    void StartPlaying();
    void ApplyToDisplays();
    // Starts the sound's voice while playing (again after the player was disabled) and holds
    // it while the clock does.
    void UpdateSound();
    void StopSound();
    // Opens the variant that fits the measured throughput ahead of the clock, and hands over
    // to it once its frames are due (or the old one has stalled).
    void AdaptVariant();
    void HandOverToVariant();
    void DropVariantSwitch();

    std::unique_ptr<FfmpegDecoder> decoder_;
    std::vector<StreamVariant> variants_;
    int variant_ = -1;
    std::unique_ptr<FfmpegDecoder> nextDecoder_;  // the variant being switched to
    int nextVariant_ = -1;
    double switchAt_ = 0;        // clock time the next variant starts at
    double sinceSwitch_ = 0;     // seconds played since the last change of variant
    // What the decoder found when it opened the video.
    double duration_ = 0;  // seconds
    double frameInterval_ = 1.0 / 30;
    int width_ = 0, height_ = 0;
    bool hasAudio_ = false;
    Phase phase_ = Phase::Closed;
    StereoPacking stereoPacking_ = StereoPacking::None;
    AlphaPacking alphaPacking_ = AlphaPacking::None;
    bool looping_ = false;
    float volume_ = 1;
    bool wantPlay_ = false;    // play as soon as the video can
    bool playing_ = false;     // the clock runs (unless stalled)
    bool stalled_ = false;
    bool buffering_ = false;   // waiting for the first frame after an open or a seek
    bool finished_ = false;
    double clock_ = 0;         // seconds from the start
    double shownTime_ = -1;    // time of the frame on show
    int generation_ = 0;       // grows with every seek; frames of older ones are dropped
    bool exactSeek_ = true;
    std::int64_t framesShown_ = 0;
    std::shared_ptr<engine::Texture2D> texture_;
    Captions captions_;
    engine::VoiceId voice_ = 0;
};

}  // namespace video
