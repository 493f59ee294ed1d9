/*
 * Tests the component that keeps a media folder decoded while its player object lives and has it
 * encoded again when that object goes away. A real VantorelEncryption service works on files in a
 * temporary folder, while a fake player lets the tests raise events by hand and count closes.
 * Decoding happens as the component is added, so a test must write its files before it calls
 * CreatePlayer. Encoding follows either from destroying the player object or from quitting the
 * engine.
 */
#include "app/content/MediaPlayerEncryption.h"

#include "app/content/VantorelEncryption.h"
#include "tests/support/FakeMediaPlayer.h"
#include "tests/app/content/MediaFolderTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using app::MediaPlayerEncryption;
using app::VantorelEncryption;
using testing_support::FakeMediaPlayer;
using video::FileLocation;
using video::MediaPlayerEvent;

class AppContentPlayer : public testing_support::MediaFolderTest {
protected:
    void SetUp() override {
        MediaFolderTest::SetUp();
        // Must come after the base SetUp, which starts the engine that the scene object is created
        // in.
        service_ = engine::SceneObject::Create("Encryption")->AddComponent<VantorelEncryption>();
    }

    // A player object at `location`, with a video open, and the component beside it.
    MediaPlayerEncryption* CreatePlayer(FileLocation location = FileLocation::StreamingAssets) {
        // Each call overwrites playerObject_ and player_, so they refer to the latest player; a
        // test that makes several destroys each one before the next.
        playerObject_ = engine::SceneObject::Create("Player");
        player_ = playerObject_->AddConfigured<FakeMediaPlayer>([location](FakeMediaPlayer& p) { p.location = location; });
        // Opened before the component is added, so the component meets a player that already has a
        // video. The file need not exist, as some tests write none.
        player_->OpenVideoFromFile(location, "Videos/a.mp4", false);
        return playerObject_->AddComponent<MediaPlayerEncryption>();
    }

    VantorelEncryption* service_ = nullptr;
    engine::SceneObject* playerObject_ = nullptr;
    FakeMediaPlayer* player_ = nullptr;
};

TEST_F(AppContentPlayer, TwoEncodedAndOnePlainVideoArePlainWhileThePlayerLivesAndAllEncodedAfter) {
    std::string a = WriteEncoded("Videos/a.mp4", 5000);
    std::string b = WriteEncoded("Videos/Deep/b.mp4", 300);
    std::string c = WritePlain("Videos/c.mp4", 5000);

    MediaPlayerEncryption* component = CreatePlayer();

    EXPECT_EQ(component->actualDirectory, streamingAssets_.path());
    EXPECT_FALSE(IsEncoded(a));
    EXPECT_FALSE(IsEncoded(b));
    EXPECT_FALSE(IsEncoded(c));
    const auto& decoded = service_->decodedAssets();
    ASSERT_EQ(decoded.size(), 3u);
    for (const auto& entry : decoded) {
        EXPECT_FALSE(entry.encoded) << entry.filePath;
        // The file that was plain from the start is still listed, but marked as ignored; the two
        // that were really decoded are not.
        EXPECT_EQ(entry.ignored, entry.filePath == c) << entry.filePath;
    }

    // Destruction is carried out in the following step, so the files are checked after it.
    engine::Destroy(playerObject_);
    Step();

    EXPECT_TRUE(IsEncoded(a));
    EXPECT_TRUE(IsEncoded(b));
    EXPECT_TRUE(IsEncoded(c)) << "the encoder encodes every plain file of the folder";
}

TEST_F(AppContentPlayer, DestroyingThePlayerClosesItsOpenVideoAndStopsListening) {
    WriteEncoded("Videos/a.mp4", 5000);
    CreatePlayer();
    int closesBefore = player_->closeCount;
    bool closedAtDestroy = false;
    // Starts at a value that no count can have, so a watcher that never ran cannot be mistaken for
    // zero listeners.
    int listenersAtDestroy = -1;
    // Read the player's state when its object is torn down, before it is freed.
    struct Watcher : engine::Component {
        std::function<void()> onDestroy;
        void OnDestroy() override { onDestroy(); }
    };
    // Added last, so that its OnDestroy can see what the encryption component has already done to
    // the player.
    playerObject_->AddConfigured<Watcher>([&](Watcher& w) {
        w.onDestroy = [&] {
            closedAtDestroy = player_->closeCount == closesBefore + 1 && !player_->open;
            listenersAtDestroy = player_->Events().Count();
        };
    });

    engine::Destroy(playerObject_);
    Step();

    EXPECT_TRUE(closedAtDestroy);
    EXPECT_EQ(listenersAtDestroy, 0);
}

TEST_F(AppContentPlayer, FinishedPlayingClosesTheVideoAndRemovesEveryListener) {
    CreatePlayer();
    int otherListener = 0;
    // A listener that does not belong to the component, so the final Empty() check shows that the
    // whole list is cleared and not just the component's own entry.
    player_->Events().Add(&otherListener, [&](video::MediaPlayer*, MediaPlayerEvent, video::ErrorCode) { ++otherListener; });

    for (MediaPlayerEvent other : {MediaPlayerEvent::ReadyToPlay, MediaPlayerEvent::Started, MediaPlayerEvent::Stalled,
                                   MediaPlayerEvent::Unstalled, MediaPlayerEvent::StartedBuffering,
                                   MediaPlayerEvent::FinishedBuffering, MediaPlayerEvent::Error})
        player_->Raise(other);
    EXPECT_TRUE(player_->open) << "only the finished event closes the video";

    player_->Raise(MediaPlayerEvent::FinishedPlaying);

    EXPECT_FALSE(player_->open);
    // The total is one, so neither opening the video nor any of the earlier events counted as a
    // close.
    EXPECT_EQ(player_->closeCount, 1);
    EXPECT_TRUE(player_->Events().Empty());
}

TEST_F(AppContentPlayer, TheFolderDecodedIsTheBaseFolderOfThePlayersLocation) {
    struct Case {
        FileLocation location;
        std::string expected;
    };
    const Case cases[] = {
        {FileLocation::StreamingAssets, engine::Application::streamingAssetsPath()},
        {FileLocation::PersistentData, engine::Application::persistentDataPath()},
        {FileLocation::AppPackage, engine::Application::contentPath()},
        {FileLocation::AbsolutePathOrUrl, ""},
    };
    for (const Case& c : cases) {
        MediaPlayerEncryption* component = CreatePlayer(c.location);
        EXPECT_EQ(component->actualDirectory, c.expected) << static_cast<int>(c.location);
        // Takes the player down without waiting for a frame, so each case runs with a single
        // player.
        engine::DestroyImmediate(playerObject_);
    }
}

TEST_F(AppContentPlayer, QuitWhileThePlayerExistsEncodesItsFolderAndTheLaterTeardownCreatesNoService) {
    std::string a = WriteEncoded("Videos/a.mp4", 5000);
    CreatePlayer();

    engine_->Quit();
    EXPECT_TRUE(IsEncoded(a));

    // Quitting has just encoded the file. Decoding it by hand makes a second encoding visible: if
    // the teardown below started a new service, the file would end up encoded again.
    encoder_.decodeFile(a);
    engine_.reset();  // tears the player down after the service has forgotten its instance
    EXPECT_FALSE(IsEncoded(a)) << "no service is created to encode during shutdown";
}

}  // namespace
