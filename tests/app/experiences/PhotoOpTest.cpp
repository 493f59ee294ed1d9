/*
 * Exercises the photo experience from opening to closing: moving between viewing points, loading
 * its art scene, taking photos, and counting them for analytics. The fixture builds a camera rig,
 * a menu and an inactive photo scene with three points, then activates it while the menu is the
 * open experience. Tests open it through the application manager, trigger gaze targets by calling
 * their completion directly, and let time pass to get beyond loads, teleports and shutter pauses.
 * Photos land in a temporary folder, where the tests count the files.
 */
#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/AnalyticsSenders.h"
#include "app/experiences/GazePhotoOPCloseButton.h"
#include "app/experiences/ImageSaving.h"
#include "app/experiences/PhotoOPManager.h"
#include "app/experiences/ScreenshotManager.h"
#include "app/experiences/TakeScreenshot.h"
#include "app/gaze/GazeInputManager.h"
#include "tests/app/camera/CameraRigFixture.h"
#include "tests/app/core/TestExperience.h"

#include <fstream>
#include <regex>

using namespace engine;
using app::Experience;
using app::ExperienceControlType;
using app::GazeLocationMove;
using app::PhotoOPManager;
using app::ScreenshotManager;

namespace {

class PhotoOpTest : public app_test::CameraRigFixture {
protected:
    void SetUp() override {
        // Registered under the name the manager loads by, before any experience can open, so
        // loading finds a small stand-alone scene.
        SceneManager::RegisterScene(PhotoOPManager::PHOTO_OP_ART, [](Scene&) { SceneObject::Create("Gallery walls"); });
        CameraRigFixture::SetUp();
        platform::GallerySaver::Current().SetPicturesFolder(pictures_.path());
        MakeRig();
        SceneObject::Create("GazeInputManager")->AddComponent<app::GazeInputManager>();
        SceneObject::Create("Menu")->AddConfigured<app_test::TestExperience>([](auto& t) { t.experience = Experience::Menu; });
        manager_->OpenExperience(Experience::Menu);

        // Built inactive, as a scene would, so every link is in place before the hooks run.
        root_ = SceneObject::CreateInactive("PhotoOp");
        for (int i = 0; i < 3; ++i) points_.push_back(MakePoint("Point" + std::to_string(i)));
        phoneUI_ = SceneObject::Create("PhoneUI");
        vrUI_ = SceneObject::Create("VRUI");
        closeButton_ = SceneObject::Create("VRCloseButton");
        photo_ = root_->AddConfigured<PhotoOPManager>([&](PhotoOPManager& m) {
            m.experience = Experience::PhotoOp;
            m.teleporter = points_[0]->sceneObject();
            m.currentTeleportGraphic = points_[0]->locationGraphicMesh;
            m.phoneUI = phoneUI_;
            m.VRUI = vrUI_;
            m.VRCloseButton = closeButton_;
        });
        // The points are made before the manager, which needs the first of them, so their link
        // back is filled in afterwards.
        for (GazeLocationMove* p : points_) p->manager = photo_;
        screenshots_ = root_->AddConfigured<ScreenshotManager>([&](ScreenshotManager& s) {
            s.manager = photo_;
            s.screenshotCamera = SceneObject::Create("PhotoCamera", &root_->transform())->AddComponent<Camera>();
            s.screenShotOverlay = SceneObject::Create("Flash", &root_->transform())->AddComponent<Image>();
        });
        screenshots_->screenshotCamera->sceneObject()->SetActive(false);
        // Activating runs the hooks with the menu current, after which the photo scene is expected
        // to have closed itself.
        root_->SetActive(true);
        Step();
    }
    GazeLocationMove* MakePoint(const std::string& name) {
        SceneObject* o = SceneObject::Create(name, &root_->transform());
        o->AddComponent<BoxCollider>();
        SceneObject* socket = SceneObject::Create(name + "Socket", &o->transform());
        // The point is not in the list yet while it is being made, so the list's size is its
        // index: the sockets stand at x = 0, 3 and 6.
        socket->transform().SetPosition({static_cast<float>(points_.size()) * 3, 1.5f, 0});
        SceneObject* marker = SceneObject::Create(name + "Marker", &o->transform());
        return o->AddConfigured<GazeLocationMove>([&](GazeLocationMove& g) {
            g.cameraSocket = socket;
            g.locationGraphicMesh = marker;
        });
    }
    void OpenPhotoOp() {
        manager_->OpenExperience(Experience::PhotoOp);
        Steps(3);
    }
    int PhotosInAlbum() {
        // Waits for pending saves first, or a photo still being written would be missed.
        platform::GallerySaver::Current().WaitUntilIdle();
        const auto album = std::filesystem::path(pictures_.path()) / app::ImageSaving::kAlbum;
        // The album folder need not exist before the first photo, and iterating a missing
        // directory would throw.
        if (!std::filesystem::exists(album)) return 0;
        int n = 0;
        for (auto& e : std::filesystem::directory_iterator(album)) n += e.path().extension() == ".png";
        return n;
    }
    bool ColliderOn(GazeLocationMove* p) { return p->GetComponent<Collider>()->enabled(); }

    testing_support::TempFolder pictures_;
    SceneObject* root_ = nullptr;
    std::vector<GazeLocationMove*> points_;
    SceneObject *phoneUI_ = nullptr, *vrUI_ = nullptr, *closeButton_ = nullptr;
    PhotoOPManager* photo_ = nullptr;
    ScreenshotManager* screenshots_ = nullptr;
};

TEST_F(PhotoOpTest, ClosedAtStartThenOpensAtTheStartingPointWithItsMarkerHidden) {
    EXPECT_FALSE(root_->activeSelf());
    OpenPhotoOp();
    EXPECT_TRUE(root_->activeSelf());
    EXPECT_EQ(rigObject_->transform().parent(), &points_[0]->cameraSocket->transform());
    EXPECT_FALSE(ColliderOn(points_[0]));
    EXPECT_FALSE(points_[0]->locationGraphicMesh->activeSelf());
    EXPECT_TRUE(phoneUI_->activeSelf());
    EXPECT_FALSE(closeButton_->activeSelf());
    EXPECT_TRUE(app::GazeInputManager::Instance()->AllowInput());
    Scene* art = SceneManager::GetSceneByName(PhotoOPManager::PHOTO_OP_ART);
    ASSERT_NE(art, nullptr) << "the art scene is loaded beside the experience";
    // The art scene can be found soon after opening but becomes the active one a little later,
    // hence the extra time before this check.
    Advance(0.2f);
    EXPECT_EQ(SceneManager::GetActiveScene(), art);
}

TEST_F(PhotoOpTest, SwitchingModesSwapsThePhoneInterfaceAndTheGogglesCloseButton) {
    OpenPhotoOp();
    SetMode(ExperienceControlType::Goggles);
    EXPECT_FALSE(phoneUI_->activeSelf());
    EXPECT_TRUE(closeButton_->activeSelf());
    // In goggles the VR interface hangs from the camera in use, so it follows the head.
    EXPECT_EQ(vrUI_->transform().parent(), &rig_->currentCamera->transform());
    SetMode(ExperienceControlType::Phone);
    EXPECT_TRUE(phoneUI_->activeSelf());
    EXPECT_FALSE(closeButton_->activeSelf());
}

TEST_F(PhotoOpTest, ReturningToTheMenuFromAnyPointReopensAtTheStart) {
    OpenPhotoOp();
    // Leaves the experience from a point other than the first, so that reopening at the start is a
    // real reset.
    points_[2]->OnFocusComplete();
    EXPECT_EQ(photo_->teleporter.get(), points_[2]->sceneObject());
    EXPECT_TRUE(ColliderOn(points_[0])) << "the point left can be chosen again";
    auto* close = SceneObject::Create("Close")->AddConfigured<app::GazePhotoOPCloseButton>([&](auto& b) { b.manager = photo_; });
    close->OnFocusComplete();
    Steps(2);
    EXPECT_EQ(manager_->CurrentExperience(), Experience::Menu);
    EXPECT_FALSE(root_->activeSelf());
    EXPECT_FALSE(app::GazeInputManager::Instance()->AllowInput());
    Advance(0.2f);
    EXPECT_EQ(SceneManager::GetSceneByName(PhotoOPManager::PHOTO_OP_ART), nullptr) << "unloaded on close";

    OpenPhotoOp();
    EXPECT_EQ(photo_->teleporter.get(), points_[0]->sceneObject());
    EXPECT_EQ(rigObject_->transform().parent(), &points_[0]->cameraSocket->transform());
}

TEST_F(PhotoOpTest, ClosingWhileTheArtSceneLoadsStillUnloadsIt) {
    manager_->OpenExperience(Experience::PhotoOp);
    // The close arrives while the load is still under way, so the unload has to be remembered
    // until there is a scene to unload. The half second leaves time for both.
    manager_->OpenExperience(Experience::Menu);  // in the same frame as the open
    Advance(0.5f);
    EXPECT_EQ(SceneManager::GetSceneByName(PhotoOPManager::PHOTO_OP_ART), nullptr);
}

TEST_F(PhotoOpTest, PhotosAreBlockedForTwoSecondsAndUntilHalfASecondAfterTheLastTeleport) {
    OpenPhotoOp();
    int taken = 0;
    screenshots_->onPhotoTaken.Add(this, [&] { ++taken; });
    screenshots_->TakeScreenshot();
    // The second call comes with no time passed and must be dropped, not queued.
    screenshots_->TakeScreenshot();
    EXPECT_EQ(taken, 1);
    // With the first photo at 0 s, the 2 s pause is over at 2.1 s. The teleports fall at 2.1 and
    // 2.4 s. At 2.8 s the first is 0.7 s old but the second only 0.4 s, so the photo is refused,
    // which shows that the later teleport restarts the half second. At 3.0 s, 0.6 s after it, the
    // photo is taken.
    Advance(2.1f);
    points_[1]->OnFocusComplete();
    Advance(0.3f);
    points_[2]->OnFocusComplete();
    Advance(0.4f);
    screenshots_->TakeScreenshot();
    EXPECT_EQ(taken, 1) << "0.4 s after the second teleport";
    Advance(0.2f);
    screenshots_->TakeScreenshot();
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(PhotosInAlbum(), 2);
    EXPECT_FALSE(screenshots_->screenshotCamera->sceneObject()->activeSelf());
    EXPECT_EQ(ScreenshotManager::screenshotResolution, Vector2(Screen::width(), Screen::height()));
}

TEST_F(PhotoOpTest, TheShutterFlashesTheOverlayAndRestoresTheCameraMask) {
    OpenPhotoOp();
    rig_->currentCamera->cullingMask = 0x0f;
    // Both masks get the same value, so the final check can tell a restored camera from one left
    // with the shutter's mask.
    screenshots_->currentLayerMask = 0x0f;
    screenshots_->TakeScreenshot();
    // The overlay is near full at 0.25 s and gone again by 0.65 s.
    Advance(0.25f);
    EXPECT_NEAR(screenshots_->screenShotOverlay->color.a, 1.f, 0.05f);
    Advance(0.4f);
    EXPECT_NEAR(screenshots_->screenShotOverlay->color.a, 0.f, 0.05f);
    EXPECT_EQ(rig_->currentCamera->cullingMask, 0x0fu);
}

TEST_F(PhotoOpTest, ARefusedGalleryIsToldAndTheShutterStillFires) {
    OpenPhotoOp();
    platform::GallerySaver::Current().SetRefuseRequests(true);
    screenshots_->statusLabel = SceneObject::Create("Status")->AddComponent<Text>();
    int taken = 0;
    screenshots_->onPhotoTaken.Add(this, [&] { ++taken; });
    screenshots_->TakeScreenshot();
    // The taken event marks the shutter and not a saved file: it fires here although the album
    // stays empty.
    EXPECT_EQ(taken, 1);
    EXPECT_NE(screenshots_->statusLabel->text.find("refused"), std::string::npos);
    EXPECT_EQ(PhotosInAlbum(), 0);
}

TEST_F(PhotoOpTest, EachVisitSendsItsOwnPhotoCount) {
    SceneObject* analytics = SceneObject::Create("Analytics");
    analytics->AddConfigured<app::AnalyticsManager>([](auto& m) {
        m.buildSettings.emplace();
        m.buildSettings->isDevBuild = false;
    });
    analytics->AddComponent<app::AnalyticsPhotos>();
    // Makes one complete visit. The 2.1 s after each photo clears the 2 s block; without it the
    // second photo of a visit would be ignored and the count would be short.
    auto visit = [&](int photos) {
        OpenPhotoOp();
        for (int i = 0; i < photos; ++i) {
            screenshots_->TakeScreenshot();
            Advance(2.1f);
        }
        manager_->OpenExperience(Experience::Menu);
        Advance(1.f);  // past the teleport home that closing makes
    };
    visit(2);
    visit(0);
    visit(1);
    std::vector<std::string> counts;
    std::ifstream in(data_ / platform::AnalyticsService::kEventsFileName);
    // The events file holds one JSON object per line, so it is parsed line by line and other
    // events are skipped.
    for (std::string line; std::getline(in, line);) {
        auto j = Json::parse(line);
        if (j["event"] == "photos_count") counts.push_back(j["parameters"]["photos_count"]);
    }
    // Visits with 2, 0 and 1 photos give "2" and "1": a visit without photos sends nothing, and
    // the count starts over, as a running total would have ended in "3".
    EXPECT_EQ(counts, (std::vector<std::string>{"2", "1"}));
}

TEST(PhotoFileNames, CarryTheLocalTimeToATenthOfASecond) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March and appears as 03 in
    // the names.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 17;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    // Month, day and year, then 140509 for the time with the tenth, 3, as its last digit. The
    // extension may come with a dot or in capitals and gives the same name.
    EXPECT_EQ(app::ImageSaving::FileName("Screenshot", t, 3, "png"), "Screenshot03172026_1405093.png");
    EXPECT_EQ(app::ImageSaving::FileName("Screenshot", t, 3, ".PNG"), "Screenshot03172026_1405093.png");
    EXPECT_TRUE(std::regex_match(app::ImageSaving::FileName("Screenshot", t, 0, "png"),
                                 std::regex(R"(Screenshot\d{8}_\d{7}\.png)")));
    // This other class puts the day first, separates the parts with dashes and has no tenths, so
    // two photos within one second get the same name.
    EXPECT_EQ(app::TakeScreenshot::FileName(t), "Screenshot17-03-2026-14-05-09.png");
}

}  // namespace
