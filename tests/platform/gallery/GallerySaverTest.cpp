/*
 * Saves a small image through the gallery saver into a temporary pictures folder and checks the
 * permission answer, the reported outcome and the files left on disk. Permission comes back at
 * once, while the outcome arrives by callback in a later frame; Save hides that gap by waiting for
 * the writer and then stepping the engine. The last two tests skip Save, to look at shutdown with
 * work still queued and at the choice of default folder.
 */
#include "platform/engine/MainThread.h"
#include "platform/gallery.h"
#include "tests/support/EngineTest.h"

#include <filesystem>
#include <fstream>

using namespace engine;
using platform::GalleryPermission;
using platform::GallerySaveOutcome;
using platform::GallerySaver;

namespace {

class GallerySaverTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        saver().SetPicturesFolder(pictures_.path());
        image_.Fill(Color::Red());
        // One odd pixel in a corner shows whether the written file comes back upside down or
        // mirrored.
        image_.SetPixel(0, 0, Color::Blue());  // bottom-left
    }
    GallerySaver& saver() { return GallerySaver::Current(); }
    // Saves and runs the frame that delivers the outcome.
    std::vector<GallerySaveOutcome> Save(std::string_view album, std::string_view name, GalleryPermission* answer = nullptr) {
        std::vector<GallerySaveOutcome> outcomes;
        GalleryPermission p = saver().SaveImageToGallery(
            image_, album, name, [&](const GallerySaveOutcome& o) { outcomes.push_back(o); });
        if (answer) *answer = p;
        // Both calls must come before the return: the callback holds `outcomes` by reference, and
        // it runs in the Step once the write is done.
        saver().WaitUntilIdle();
        Step();
        return outcomes;
    }
    std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        if (!std::filesystem::exists(folder)) return names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    testing_support::TempFolder pictures_;
    Texture2D image_{8, 6};
};

TEST_F(GallerySaverTest, FirstSaveAsksThenWritesAPngIntoTheAlbum) {
    EXPECT_EQ(saver().CheckPermission(), GalleryPermission::ShouldAsk);
    GalleryPermission answer{};
    auto outcomes = Save("Album", "photo.png", &answer);
    EXPECT_EQ(answer, GalleryPermission::Granted);
    EXPECT_EQ(saver().CheckPermission(), GalleryPermission::Granted) << "the answer is remembered";
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0].saved) << outcomes[0].error;
    EXPECT_EQ(outcomes[0].path, std::filesystem::path(pictures_.path()) / "Album" / "photo.png");
    auto loaded = Texture2D::Load(outcomes[0].path.string());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 8);
    EXPECT_EQ(loaded->height(), 6);
    EXPECT_EQ(loaded->GetPixel(0, 0).b, 1.f);
    EXPECT_EQ(loaded->GetPixel(5, 5).r, 1.f);
}

TEST_F(GallerySaverTest, ATakenNameIsNeverOverwritten) {
    Save("Album", "photo.png");
    Save("Album", "photo.png");
    auto third = Save("Album", "photo.png");
    EXPECT_EQ(third.at(0).path.filename(), "photo (3).png");
    // In byte order the space in "photo (2).png" comes before the dot in "photo.png", so the
    // numbered copies lead.
    EXPECT_EQ(FilesIn(std::filesystem::path(pictures_.path()) / "Album"),
              (std::vector<std::string>{"photo (2).png", "photo (3).png", "photo.png"}));
}

TEST_F(GallerySaverTest, RefusedPermissionWritesNothingAndCallsNothingBack) {
    saver().SetRefuseRequests(true);
    GalleryPermission answer{};
    // An empty list means the callback never ran; a refusal is told by the returned permission
    // alone.
    EXPECT_TRUE(Save("Album", "photo.png", &answer).empty());
    EXPECT_EQ(answer, GalleryPermission::Denied);
    EXPECT_EQ(saver().CheckPermission(), GalleryPermission::Denied);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(pictures_.path()) / "Album"));
}

TEST_F(GallerySaverTest, FailedWritesLeaveNoFileBehind) {
    saver().RequestPermission();
    saver().SetWriteLimitForTesting(40);  // the disk fills up part-way through the file
    auto full = Save("Album", "photo.png");
    ASSERT_EQ(full.size(), 1u);
    EXPECT_FALSE(full[0].saved);
    EXPECT_NE(full[0].error.find("No space left"), std::string::npos) << full[0].error;
    EXPECT_TRUE(FilesIn(std::filesystem::path(pictures_.path()) / "Album").empty());

    saver().SetWriteLimitForTesting(0);
    // The temporary stream closes at the end of this statement, so a plain file holds the name
    // before the saver tries to use it as a folder.
    std::ofstream(std::filesystem::path(pictures_.path()) / "Blocked") << "a file where the album would go";
    auto blocked = Save("Blocked", "photo.png");
    ASSERT_EQ(blocked.size(), 1u);
    EXPECT_FALSE(blocked[0].saved);
    EXPECT_FALSE(blocked[0].error.empty());

    // Bad names do report an outcome, unlike refused permission. Inside Album, "../escape.png"
    // would land in the pictures folder itself, which is where the last check looks.
    for (const char* name : {"../escape.png", "a/b.png", "..", ""}) {
        auto refused = Save("Album", name);
        ASSERT_EQ(refused.size(), 1u) << name;
        EXPECT_FALSE(refused[0].saved) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(pictures_.path()) / "escape.png"));
}

TEST_F(GallerySaverTest, SavesQueuedAtShutdownAreStillWritten) {
    saver().RequestPermission();
    for (int i = 0; i < 3; ++i) saver().SaveImageToGallery(image_, "Album", "late.png");
    // Destroys the engine without waiting first, so the three saves must be finished during
    // shutdown. They share a name and still give three files.
    engine_.reset();
    EXPECT_EQ(FilesIn(std::filesystem::path(pictures_.path()) / "Album").size(), 3u);
}

TEST(GalleryFolder, PicturesComeFromTheXdgVariableElseHome) {
    testing_support::TempFolder data;
    EngineConfig config;
    config.persistentDataPath = data.path();
    Engine running(config);
    // A saver of its own, with no folder set on it, so the environment decides.
    GallerySaver saver;
    setenv("XDG_PICTURES_DIR", "/srv/pics", 1);
    EXPECT_EQ(saver.PicturesFolder(), "/srv/pics");
    unsetenv("XDG_PICTURES_DIR");
    setenv("HOME", "/home/kai", 1);
    EXPECT_EQ(saver.PicturesFolder(), "/home/kai/Pictures");
}

}  // namespace
