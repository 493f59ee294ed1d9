#pragma once
// The video kind: a media player component that opens a video file or stream, plays, pauses,
// seeks and reports its state, and raises its events on the main thread during the frame (the
// frame step that delivers work finished on other threads). Times are milliseconds from the
// start of the video. Relative paths are resolved against the folder of a file location.
#include "platform/engine.h"

#include <string>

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

    // The event stream; Events().Clear() removes every listener.
    MediaPlayerEvents& Events() { return events_; }

protected:
    void RaiseEvent(MediaPlayerEvent event, ErrorCode error = ErrorCode::None) { events_.Invoke(this, event, error); }

private:
    MediaPlayerEvents events_;
};

}  // namespace video
