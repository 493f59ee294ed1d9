// The FFmpeg player on the stand-in server's sample media: a local mp4 file, the HLS stream
// through a signed address, and an HTTP stream whose server stops answering half-way.
#include "platform/engine/audio/AudioSystem.h"
#include "platform/video.h"
#include "server/MediaSeeder.h"
#include "server/StandInServer.h"
#include "server/UrlSigner.h"
#include "tests/platform/video/GatedFileServer.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <fstream>
#include <functional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using video::ErrorCode;
using video::FfmpegMediaPlayer;
using video::FileLocation;
using video::MediaPlayerEvent;
using E = MediaPlayerEvent;

// The samples: 4 s at 24 frames a second, a key frame every second, with sound.
constexpr float kSampleMs = 4000.f;
// 4 s at 24 frames a second; tests compare against it exactly, so one dropped or repeated frame
// fails them.
constexpr int kSampleFrames = 96;
constexpr float kKeyFrameMs = 1000.f;

// Fixture that writes the sample media to a temporary folder, creates players and records their
// events in order. The stepping helpers act on the player made last, and the event list carries
// over from one player to the next unless a test clears it.
class MediaPlayerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure here keeps the test body from running without its media.
        ASSERT_TRUE(tidewander::server::MediaSeeder::WriteSamples(media_.path()));
    }

    std::string Sample(const std::string& name) const { return media_ / name; }

    FfmpegMediaPlayer* NewPlayer() {
        player_ = engine::SceneObject::Create("Player")->AddComponent<FfmpegMediaPlayer>();
        // The event is recorded before onEvent_ runs, so a handler that destroys the player still
        // leaves its event in the list. error_ keeps the last real code, since events without an
        // error don't reset it.
        player_->Events().Add(this, [this](video::MediaPlayer*, MediaPlayerEvent e, ErrorCode code) {
            events_.push_back(e);
            if (code != ErrorCode::None) error_ = code;
            if (onEvent_) onEvent_(e);
        });
        return player_;
    }

    // One frame once the decoder has caught up (the test clock runs faster than the video).
    void StepBuffered(std::chrono::milliseconds wait = 10s) {
        // The wait is real time and the step is test time. Without it the clock could outrun the
        // decoder and cause stalls the test did not ask for.
        if (player_) player_->WaitUntilBuffered(wait);
        Step();
    }
    // Steps until `done` or `frames` have passed; whether `done` became true.
    bool StepUntil(const std::function<bool()>& done, int frames = 2000,
                   std::chrono::milliseconds wait = 10s) {
        // The condition is checked before each frame and once more on return, so success on the
        // last frame counts and a condition that holds already costs no frame. It must therefore
        // tolerate being called again after it became true.
        for (int i = 0; i < frames && !done(); ++i) StepBuffered(wait);
        return done();
    }
    bool Saw(E e) const { return std::find(events_.begin(), events_.end(), e) != events_.end(); }
    bool Ready() const { return player_->CanPlay(); }

    testing_support::TempFolder media_;
    FfmpegMediaPlayer* player_ = nullptr;
    std::vector<MediaPlayerEvent> events_;
    ErrorCode error_ = ErrorCode::None;
    // Optional hook that runs inside the player's own event call; empty in tests that only record.
    std::function<void(MediaPlayerEvent)> onEvent_;
};

TEST_F(MediaPlayerTest, Mp4File_PlaysEveryFrameToTheEndWithItsEventsInOrder) {
    auto* p = NewPlayer();
    ASSERT_TRUE(p->OpenVideoFromFile(FileLocation::AbsolutePathOrUrl, Sample("Sample_360.mp4"), true));
    ASSERT_TRUE(StepUntil([&] { return Saw(E::FinishedPlaying); }, 2000));
    // Compares the whole list, so a repeated, extra or misplaced event fails as well as a missing
    // one.
    EXPECT_EQ(events_, (std::vector<E>{E::StartedBuffering, E::FinishedBuffering, E::ReadyToPlay, E::Started,
                                       E::FinishedPlaying}));
    // 50 ms is a little more than one frame, which lasts about 41.7 ms.
    EXPECT_NEAR(p->DurationMs(), kSampleMs, 50.f);
    EXPECT_EQ(p->framesShown(), kSampleFrames);
    EXPECT_NEAR(p->CurrentTimeMs(), kSampleMs, 50.f);
    EXPECT_EQ(p->videoWidth(), 512);
    ASSERT_NE(p->texture(), nullptr);
    EXPECT_EQ(p->texture()->width(), 512);
    EXPECT_EQ(p->texture()->height(), 256);
    // Samples the middle of the picture: an opaque pixel shows that the texture was filled and not
    // merely created.
    EXPECT_GT(p->texture()->GetPixel(256, 128).a, 0.99f);
    EXPECT_EQ(p->captions().TextAt(1000.f), "A test card all around you");  // the seeded file beside it
    EXPECT_FALSE(p->IsPaused() && !p->CanPlay());
}

TEST_F(MediaPlayerTest, WithoutAutoStart_WaitsForPlayAndTheClockHoldsWhilePaused) {
    auto* p = NewPlayer();
    ASSERT_TRUE(p->OpenVideoFromFile(FileLocation::AbsolutePathOrUrl, Sample("Sample_Flat.mp4"), false));
    ASSERT_TRUE(StepUntil([&] { return Ready(); }));
    // Half a second of frames with a ready player: the clock must stay at exactly 0 and not just
    // near it.
    for (int i = 0; i < 30; ++i) StepBuffered();
    EXPECT_TRUE(p->IsPaused());
    EXPECT_EQ(p->CurrentTimeMs(), 0.f);
    EXPECT_FALSE(Saw(E::Started));

    p->Play();
    for (int i = 0; i < 60; ++i) StepBuffered();
    // 60 steps make one second of test time, so a step is about 16.7 ms and the tolerance allows
    // for little more than one.
    EXPECT_NEAR(p->CurrentTimeMs(), 1000.f, 20.f);
    p->Pause();
    float held = p->CurrentTimeMs();
    for (int i = 0; i < 30; ++i) StepBuffered();
    // Exact equality is meant: a paused clock must not creep at all.
    EXPECT_EQ(p->CurrentTimeMs(), held);
    EXPECT_TRUE(p->IsPaused());
}

TEST_F(MediaPlayerTest, Seek_LandsExactlyOrFastOnAKeyFrameAndClampsToTheVideo) {
    struct Case {
        const char* what;
        float target;
        bool fast;
        float lowest, highest;  // where the clock may land
    };
    // Key frames lie a second apart, so a fast seek to 2500 may land anywhere from 1500 to 2500,
    // while an exact one must hit the target. A negative target clamps to 0. The player stays
    // paused, so its clock can't drift away from where the seek put it.
    const Case cases[] = {
        {"exact", 2500.f, false, 2500.f, 2500.f},
        {"fast: the key frame before", 2500.f, true, 2500.f - kKeyFrameMs, 2500.f},
        {"before the start", -800.f, false, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* p = NewPlayer();
        ASSERT_TRUE(p->OpenVideoFromFile(FileLocation::AbsolutePathOrUrl, Sample("Sample_360.mp4"), false));
        ASSERT_TRUE(StepUntil([&] { return Ready(); }));
        // Drops the opening events, so the list below holds only what the seek raised: one
        // buffering pair and no second ReadyToPlay.
        events_.clear();
        if (c.fast) p->SeekFast(c.target);
        else p->Seek(c.target);
        StepBuffered();
        StepBuffered();
        EXPECT_GE(p->CurrentTimeMs(), c.lowest - 1.f);
        EXPECT_LE(p->CurrentTimeMs(), c.highest + 1.f);
        EXPECT_EQ(events_, (std::vector<E>{E::StartedBuffering, E::FinishedBuffering}));
        // Removes this case's player before the next one is created, so its events can't mix into
        // the next list.
        engine::DestroyImmediate(p->sceneObject());
    }
}

TEST_F(MediaPlayerTest, SeekPastTheEnd_Finishes) {
    auto* p = NewPlayer();
    ASSERT_TRUE(p->OpenVideoFromFile(FileLocation::AbsolutePathOrUrl, Sample("Sample_Flat.mp4"), true));
    ASSERT_TRUE(StepUntil([&] { return Saw(E::Started); }));
    p->Seek(1e9f);
    // 120 frames are 2 s of test time, less than the 4 s sample, so reaching the end by ordinary
    // playing would be too slow to pass.
    ASSERT_TRUE(StepUntil([&] { return Saw(E::FinishedPlaying); }, 120));
    EXPECT_LE(p->CurrentTimeMs(), p->DurationMs());
}

TEST_F(MediaPlayerTest, Looping_StartsAgainInsteadOfFinishing) {
    auto* p = NewPlayer();
    p->SetLooping(true);
    ASSERT_TRUE(p->OpenVideoFromFile(FileLocation::AbsolutePathOrUrl, Sample("Sample_Flat.mp4"), true));
    for (int i = 0; i < 60 * 6; ++i) StepBuffered();  // one and a half times through
    EXPECT_FALSE(Saw(E::FinishedPlaying));
    // The count runs on across the loop. 6 s of steps over a 4 s video leave the clock near 2000
    // ms, which the limit below separates from a clock that never went back.
    EXPECT_GT(p->framesShown(), kSampleFrames);
    EXPECT_LT(p->CurrentTimeMs(), 2500.f);
    EXPECT_FALSE(p->IsPaused());
}

TEST_F(MediaPlayerTest, Decoding_StopsAtTheQueueLimitUntilFramesAreShown) {
    auto* p = NewPlayer();
    // Set before opening, so the limit holds from the first decoded frame.
    p->maxQueuedFrames = 3;
    ASSERT_TRUE(p->OpenVideoFromFile(FileLocation::AbsolutePathOrUrl, Sample("Sample_360.mp4"), false));
    ASSERT_TRUE(p->WaitUntilBuffered(10s));
    // This step shows the first frame although the player is paused, which frees one place in the
    // queue; the second wait lets the decoder fill it again. Hence one frame shown and still three
    // queued.
    Step();
    ASSERT_TRUE(p->WaitUntilBuffered(10s));
    EXPECT_EQ(p->framesShown(), 1);
    EXPECT_EQ(p->queuedFrames(), 3);
    EXPECT_FALSE(Saw(E::Started));
    // Played through, the end included, where the decoder's threads hand over all they hold.
    p->Play();
    int most = 0;
    ASSERT_TRUE(StepUntil([&] {
        // The condition runs around every step, so it doubles as a probe for the fullest the queue
        // has been.
        most = std::max(most, p->queuedFrames());
        return Saw(E::FinishedPlaying);
    }));
    EXPECT_LE(most, 3);
    EXPECT_EQ(p->framesShown(), kSampleFrames);
}

TEST_F(MediaPlayerTest, Sound_PlaysThroughTheMixerWhilePlayingAndStopsWithTheVideo) {
    auto& mixer = engine::AudioSystem::Get().mixer();
    auto* p = NewPlayer();
    ASSERT_TRUE(p->OpenVideoFromFile(FileLocation::AbsolutePathOrUrl, Sample("Sample_Flat.mp4"), true));
    ASSERT_TRUE(StepUntil([&] { return Saw(E::Started); }));
    // The player holds one mixer voice while it plays; closing must give it back at once, without
    // another frame.
    EXPECT_EQ(mixer.voiceCount(), 1);
    // Neither a NaN nor a value above the range may stick: both read back as full volume.
    p->SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(p->volume(), 1.f);
    p->SetVolume(7.f);
    EXPECT_EQ(p->volume(), 1.f);
    p->CloseVideo();
    EXPECT_EQ(mixer.voiceCount(), 0);
    EXPECT_FALSE(p->IsVideoOpen());
    EXPECT_EQ(p->texture(), nullptr);
}

TEST_F(MediaPlayerTest, OpenFailures_RaiseErrorAndNothingHangs) {
    struct Case {
        const char* what;
        std::string path;
    };
    // Each path fails at a different stage: finding the file, recognising its format and
    // connecting to a server.
    const Case cases[] = {
        {"missing file", Sample("Missing.mp4")},
        {"not a video", Sample("Sample_360.m3u8.txt")},
        {"refused address", "http://127.0.0.1:1/video.mp4"},
    };
    {
        std::ofstream(Sample("Sample_360.m3u8.txt")) << "not a video at all";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events_.clear();
        error_ = ErrorCode::None;
        auto* p = NewPlayer();
        // Opening succeeds even for a bad path, because the failure is found later and arrives as
        // an Error event during a step.
        ASSERT_TRUE(p->OpenVideoFromFile(FileLocation::AbsolutePathOrUrl, c.path, true));
        ASSERT_TRUE(StepUntil([&] { return Saw(E::Error); }, 50));
        EXPECT_NE(error_, ErrorCode::None);
        EXPECT_FALSE(p->CanPlay());
        // Commands to a failed player must be harmless: they neither crash nor start it.
        p->Play();
        p->Seek(100.f);
        Step();
        EXPECT_FALSE(Saw(E::Started));
        engine::DestroyImmediate(p->sceneObject());
    }
}

TEST_F(MediaPlayerTest, AHandlerThatDestroysThePlayer_EndsItsFrameQuietly) {
    auto* p = NewPlayer();
    onEvent_ = [&](MediaPlayerEvent e) {
        // Destroys the player from within its own event call, so the code that raised the event
        // returns into an object that is gone and must not touch it or raise Started.
        if (e == E::ReadyToPlay) engine::DestroyImmediate(player_->sceneObject());
    };
    // The reference turns false when the object is destroyed, which lets the test check for that
    // without using the dead pointer.
    engine::Ref<FfmpegMediaPlayer> ref(p);
    ASSERT_TRUE(p->OpenVideoFromFile(FileLocation::AbsolutePathOrUrl, Sample("Sample_Flat.mp4"), true));
    p->WaitUntilBuffered(10s);
    player_ = p;
    // Plain steps, because StepBuffered would call into player_, which is dangling once the
    // handler has run.
    Steps(3);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(Saw(E::Started));
}

TEST_F(MediaPlayerTest, HlsThroughASignedAddress_PlaysWithTimesFromTheStreamStart) {
    tidewander::server::ServerConfig config;
    testing_support::TempFolder serverData;
    // Port 0 lets the system choose a free one, so the address can be built only after the server
    // has started.
    config.port = 0;
    config.dataFolder = serverData.path();
    config.mediaFolder = media_.path();
    config.workerThreads = 4;
    tidewander::server::StandInServer server;
    server.Start(config);
    // Signs with the key file the server is configured with; a signature from another key would
    // not match.
    tidewander::server::UrlSigner signer(tidewander::server::UrlSigner::LoadOrCreateKey(config.SigningKeyFile()));
    // Ten minutes, far longer than the test runs, so the address can't expire during playback.
    std::int64_t expires = std::time(nullptr) + 600;
    std::string path = "/media/Sample_360.m3u8";
    std::string url = server.BaseUrl() + path + "?expires=" + std::to_string(expires) +
                      "&signature=" + signer.Sign(path, expires);

    auto* p = NewPlayer();
    ASSERT_TRUE(p->OpenVideoFromFile(FileLocation::AbsolutePathOrUrl, url, true));
    ASSERT_TRUE(StepUntil([&] { return Saw(E::Started); }));
    EXPECT_NEAR(p->DurationMs(), kSampleMs, 100.f);
    EXPECT_LT(p->CurrentTimeMs(), 100.f);  // not the segmenter's 1.4 s start
    p->SeekFast(2500.f);
    StepBuffered();
    StepBuffered();
    EXPECT_GE(p->CurrentTimeMs(), 2500.f - kKeyFrameMs - 1.f);
    EXPECT_LE(p->CurrentTimeMs(), 2500.f + 1.f);
    ASSERT_TRUE(StepUntil([&] { return Saw(E::FinishedPlaying); }));
    // The seek adds just its own buffering pair in the middle; ReadyToPlay and Started are not
    // raised a second time.
    EXPECT_EQ(events_, (std::vector<E>{E::StartedBuffering, E::FinishedBuffering, E::ReadyToPlay, E::Started,
                                       E::StartedBuffering, E::FinishedBuffering, E::FinishedPlaying}));
    EXPECT_EQ(p->variant(), 0) << "a fast link keeps the best of the master playlist's variants";
    EXPECT_EQ(p->videoWidth(), 512);
    // The player lets go of its connection before the server stops.
    p->CloseVideo();
    server.Stop();
}

TEST_F(MediaPlayerTest, AServerThatStopsAnswering_StallsAndPlaysOnWhenDataFlowsAgain) {
    std::filesystem::path file = Sample("Sample_360.mp4");
    // The gate sits at 40 % of the file: enough for playback to start, too little for it to
    // finish.
    GatedFileServer server(file, std::filesystem::file_size(file) * 2 / 5);
    auto* p = NewPlayer();
    ASSERT_TRUE(p->OpenVideoFromFile(FileLocation::AbsolutePathOrUrl, server.Url(), true));
    // Once the worker waits on the silent server, its wait gives up after a moment and the
    // clock runs past the frames it has.
    ASSERT_TRUE(StepUntil([&] { return Saw(E::Stalled); }, 2000, 200ms));
    EXPECT_TRUE(server.gateReached());
    EXPECT_FALSE(Saw(E::Unstalled));
    float stalledAt = p->CurrentTimeMs();
    EXPECT_GT(stalledAt, 0.f);
    EXPECT_LT(stalledAt, kSampleMs);
    // Plain steps advance the test clock without waiting for data that can't come; the video clock
    // must stay frozen throughout.
    Steps(30);
    EXPECT_EQ(p->CurrentTimeMs(), stalledAt);

    server.OpenGate();
    ASSERT_TRUE(StepUntil([&] { return Saw(E::FinishedPlaying); }));
    // Skips the four opening events, from StartedBuffering to Started. The rest must show a single
    // stall and a single recovery.
    std::vector<E> middle(events_.begin() + 4, events_.end());
    EXPECT_EQ(middle, (std::vector<E>{E::Stalled, E::Unstalled, E::FinishedPlaying}));
}

TEST_F(MediaPlayerTest, ClosingWhileTheServerIsSilent_ReturnsAtOnce) {
    std::filesystem::path file = Sample("Sample_360.mp4");
    GatedFileServer server(file, std::filesystem::file_size(file) / 3);
    auto* p = NewPlayer();
    ASSERT_TRUE(p->OpenVideoFromFile(FileLocation::AbsolutePathOrUrl, server.Url(), true));
    // Waits for both signs, so the close happens while a request is held at the gate and the
    // decoded frames have run out.
    ASSERT_TRUE(StepUntil([&] { return server.gateReached() && Saw(E::Stalled); }, 2000, 200ms));
    p->CloseVideo();  // interrupts the worker's read; a hang fails the test by its time-out
    EXPECT_FALSE(p->IsVideoOpen());
}

}  // namespace

namespace {

TEST(StreamVariants, MasterPlaylistListsVariantsHighestFirstWithAddressesResolved) {
    // Five entries, of which two are dropped: one without a bandwidth and one whose bandwidth
    // overflows 64 bits. Mixed in are a comma inside a quoted value, attributes in varying order
    // and CRLF line ends, none of which may upset the parsing.
    const std::string master =
        "#EXTM3U\n#EXT-X-VERSION:3\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=290400,RESOLUTION=256x128,CODECS=\"avc1.64000c,mp4a.40.2\"\n"
        "low.m3u8?expires=9&signature=ab\n\n"
        "#EXT-X-STREAM-INF:CODECS=\"a,b\",RESOLUTION=512x256,BANDWIDTH=1060400\r\n"
        "/media/high.m3u8?expires=9&signature=cd\r\n"
        "#EXT-X-STREAM-INF:RESOLUTION=64x32\n"
        "no-bandwidth.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=99999999999999999999999,RESOLUTION=1x1\n"
        "overflow.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=500000,RESOLUTION=-4x99999999\n"
        "https://cdn.example/mid.m3u8\n";
    // Addresses resolve three ways: a bare name against the master's folder, a leading slash
    // against its host, and a full address unchanged. The master's own query is not passed on;
    // each variant keeps the one it was listed with.
    const auto variants =
        video::ParseMasterPlaylist(master, "http://127.0.0.1:8080/media/Sample.m3u8?expires=9&signature=ef");
    ASSERT_EQ(variants.size(), 3u);
    EXPECT_EQ(variants[0].bandwidth, 1060400);
    EXPECT_EQ(variants[0].width, 512);
    EXPECT_EQ(variants[0].url, "http://127.0.0.1:8080/media/high.m3u8?expires=9&signature=cd");
    EXPECT_EQ(variants[1].url, "https://cdn.example/mid.m3u8");
    EXPECT_EQ(variants[1].width, 0) << "a malformed resolution reads as unknown";
    EXPECT_EQ(variants[2].url, "http://127.0.0.1:8080/media/low.m3u8?expires=9&signature=ab");
    EXPECT_EQ(variants[2].height, 128);
    EXPECT_EQ(video::ParseMasterPlaylist("#EXTM3U\n#EXTINF:1.0,\nseg_000.ts\n", "/m/a.m3u8").size(), 0u)
        << "a media playlist has no variants";
    EXPECT_EQ(video::ParseMasterPlaylist("", "x").size(), 0u);
    // The base may also be a plain path without a host.
    EXPECT_EQ(video::ParseMasterPlaylist("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=5\nv.m3u8\n", "/m/a.m3u8")[0].url,
              "/m/v.m3u8");
}

TEST(StreamVariants, PickTakesTheHighestThatFitsTheThroughputAndTheCap) {
    // Highest first, as the parser returns them; the result is an index into this order.
    const std::vector<video::StreamVariant> ladder{{3'000'000, 0, 0, "a"}, {1'000'000, 0, 0, "b"}, {300'000, 0, 0, "c"}};
    const struct {
        double throughput;
        std::int64_t cap;
        int expected;
    } cases[] = {
        {0, 0, 0},                        // unknown: the best, then adapt
        {0, 1'500'000, 1},                // unknown within the cap
        {10'000'000, 0, 0},
        {3'500'000, 0, 1},                // 3 Mbit/s needs headroom above it
        {1'300'000, 0, 1},
        {1'000'000, 0, 2},
        {100'000, 0, 2},                  // none fits: the lowest
        {10'000'000, 200'000, 2},         // a cap below every variant
        {std::nan(""), 0, 0},
        {-5, 0, 0},
        {std::numeric_limits<double>::infinity(), 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(video::PickVariant(ladder, c.throughput, c.cap), c.expected) << c.throughput << " cap " << c.cap;
    // With nothing to choose from the result is -1, which must not be used as an index.
    EXPECT_EQ(video::PickVariant({}, 1e6, 0), -1);
}

// Adds a signed HLS server with an adjustable speed to the player fixture, for tests in which the
// player changes variant while playing.
class AdaptiveStreamTest : public MediaPlayerTest {
protected:
    void TearDown() override {
        // The player closes first, so it isn't reading from a server that is going away. The
        // bitrate cap is global and would otherwise carry over into the next test.
        if (player_) player_->CloseVideo();
        server_.Stop();
        video::SetMaxBitrate(0);
        MediaPlayerTest::TearDown();
    }
    // The stand-in server over the samples; every media download held to `bytesPerSecond`.
    std::string StartServer(std::int64_t bytesPerSecond) {
        tidewander::server::ServerConfig config;
        config.port = 0;
        config.dataFolder = serverData_.path();
        config.mediaFolder = media_.path();
        config.workerThreads = 8;
        config.mediaBytesPerSecond = bytesPerSecond;
        server_.Start(config);
        tidewander::server::UrlSigner signer(tidewander::server::UrlSigner::LoadOrCreateKey(config.SigningKeyFile()));
        std::int64_t expires = std::time(nullptr) + 600;
        std::string path = "/media/Sample_360.m3u8";
        return server_.BaseUrl() + path + "?expires=" + std::to_string(expires) + "&signature=" + signer.Sign(path, expires);
    }

    // Declared before the server, so the folder is removed only after the server has been
    // destroyed.
    testing_support::TempFolder serverData_;
    tidewander::server::StandInServer server_;
};

TEST_F(AdaptiveStreamTest, ThrottledServer_MovesThePlayerToTheLowerVariant) {
    // 60 kB/s: the 512x256 variant (about 1 Mbit/s) does not fit, the 256x128 one does.
    const std::string url = StartServer(60'000);
    auto* p = NewPlayer();
    ASSERT_TRUE(p->OpenVideoFromFile(FileLocation::AbsolutePathOrUrl, url, true));
    // Short waits, because on a slow link the buffer may not fill for long; stalls are allowed in
    // this test.
    ASSERT_TRUE(StepUntil([&] { return Saw(E::Started); }, 2000, 50ms));
    ASSERT_EQ(p->variants().size(), 2u);
    EXPECT_EQ(p->variant(), 0) << "nothing measured yet: the best";
    EXPECT_EQ(p->videoWidth(), 512);
    // Also ends when the video does, so a player that never switches fails the next check without
    // using up all 4000 frames.
    ASSERT_TRUE(StepUntil([&] { return p->variant() == 1 || Saw(E::FinishedPlaying); }, 4000, 20ms));
    EXPECT_EQ(p->variant(), 1);
    ASSERT_TRUE(StepUntil([&] { return Saw(E::FinishedPlaying); }, 4000, 20ms));
    EXPECT_EQ(p->videoWidth(), 256);
    ASSERT_TRUE(p->texture());
    EXPECT_EQ(p->texture()->width(), 256) << "the lower variant's frames are on show";
}

TEST_F(AdaptiveStreamTest, LoweredCap_SwitchesAheadOfTheClockWithoutAStall) {
    // 0 leaves the downloads unthrottled, so only the cap can cause the switch.
    const std::string url = StartServer(0);
    auto* p = NewPlayer();
    ASSERT_TRUE(p->OpenVideoFromFile(FileLocation::AbsolutePathOrUrl, url, true));
    ASSERT_TRUE(StepUntil([&] { return Saw(E::Started); }));
    for (int i = 0; i < 30; ++i) StepBuffered();
    EXPECT_EQ(p->variant(), 0);
    // Lies between the two variants, so the higher no longer qualifies and the lower does.
    video::SetMaxBitrate(500'000);
    const float askedAt = p->CurrentTimeMs();
    float last = askedAt;
    std::int64_t shown = p->framesShown();
    bool switched = false;
    // The old variant plays on until the new one's frames are due: the clock never waits.
    for (int i = 0; i < 300; ++i) {
        StepBuffered();
        // Must come before the clock check, since the clock no longer advances once the video has
        // finished.
        if (Saw(E::FinishedPlaying)) break;
        EXPECT_GT(p->CurrentTimeMs(), last) << "frame " << i;
        last = p->CurrentTimeMs();
        if (!switched && p->variant() == 1) {
            switched = true;
            // 42 ms allows for one frame at 24 a second.
            EXPECT_GE(p->CurrentTimeMs(), askedAt + 1000.f - 42.f) << "handed over a second ahead of the ask";
            EXPECT_EQ(p->texture()->width(), 256) << "its first frame on show at once";
        }
    }
    EXPECT_TRUE(switched);
    EXPECT_FALSE(Saw(E::Stalled));
    EXPECT_TRUE(Saw(E::FinishedPlaying));
    EXPECT_EQ(p->texture()->width(), 256);
    EXPECT_GE(p->framesShown() - shown, 80) << "every frame of the remaining 3.5 s, give or take the hand-over";
    // Asked at 500 ms, 3.5 s remain: 3.5 × 24 = 84 frames, less 2 for the hand-over gives 82.
    EXPECT_GE(p->framesShown() - shown, static_cast<std::int64_t>((kSampleMs - askedAt) / 1000.f * 24.f) - 2);

    // The cap lifted: the better variant comes back once the fast link has been measured for a while.
    video::SetMaxBitrate(0);
    // Up to three replays give the measurement time to build up; a player that has already gone
    // back skips them.
    for (int replay = 0; replay < 3 && p->variant() != 0; ++replay) {
        // Without this the earlier FinishedPlaying would end the stepping at once. It also means
        // that the stall check at the end covers just the last replay.
        events_.clear();
        p->Seek(0);
        p->Play();
        StepUntil([&] { return p->variant() == 0 || Saw(E::FinishedPlaying); });
    }
    EXPECT_EQ(p->variant(), 0);
    EXPECT_FALSE(Saw(E::Stalled));
}

TEST_F(AdaptiveStreamTest, AVariantThatCannotBePlayed_IsDroppedAndTheVideoPlaysOn) {
    // A master playlist beside the samples whose lower variant is missing.
    std::ofstream(Sample("Broken.m3u8")) << "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1000000,RESOLUTION=512x256\n"
                                            "Sample_360_0.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=200000\nMissing.m3u8\n";
    auto* p = NewPlayer();
    ASSERT_TRUE(p->OpenVideoFromFile(FileLocation::AbsolutePathOrUrl, Sample("Broken.m3u8"), true));
    ASSERT_TRUE(StepUntil([&] { return Saw(E::Started); }));
    ASSERT_EQ(p->variants().size(), 2u);
    // Set only after playback has started on the good variant, so the missing one is met as a
    // switch and not as a failed open.
    video::SetMaxBitrate(500'000);
    engine::LogCapture log;
    ASSERT_TRUE(StepUntil([&] { return Saw(E::FinishedPlaying); }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "variant 1 cannot be played"));
    EXPECT_EQ(log.Count("cannot be played;"), 1) << "tried once";
    // Dropping the variant is what prevents another attempt. The one left exceeds the cap but
    // plays on, as the lowest available.
    EXPECT_EQ(p->variants().size(), 1u);
    EXPECT_EQ(p->variant(), 0);
    EXPECT_FALSE(Saw(E::Error));
    EXPECT_FALSE(Saw(E::Stalled));
}

}  // namespace
