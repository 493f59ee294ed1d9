// The app on a video of the printed cube played as the AR camera, drawn through the real GL
// renderer: the menu's world stands upright on the cube while it is in view and goes when it
// is not.
#include "app/camera/CameraRig.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/menu/OpeningVideo.h"
#include "app/screens/MenuUIController.h"
#include "app/screens/OnboardingScreens.h"
#include "app/screens/ProfileScreens.h"
#include "content/Content.h"
#include "app/menu/MenuManager.h"
#include "platform/ar.h"
#include "platform/fps_monitor.h"
#include "tests/content/MenuWorldSight.h"
#include "tests/host/GlEngineTest.h"
#include "tools/cube-sheet/CubeView.h"

using namespace engine;

namespace {

class CameraFileRun : public testing_support::GlEngineTest {
protected:
    static constexpr float kFrameTime = 1.f / 30.f;  // one video frame a step

    void StartOnVideo() {
        const std::string video = videoFolder_ / "cube.mp4";
        ASSERT_TRUE(cube_sheet::WriteOrbitVideo(video, orbit_));
        content::RegisterContent();
        ar::Start({{}, video});
        SceneManager::LoadScene(content::kFirstScene);
        Step(kFrameTime);
        // The frame-rate monitor would cover much of this small screen's camera picture.
        for (auto* monitor : SceneObject::FindObjectsOfType<platform::FpsMonitor>()) monitor->sceneObject()->SetActive(false);
        // The onboarding ends with the user's choice of Phone: its screens go, the menu's world starts.
        const auto menuOpen = [] {
            return app::AppManager::IsAvailable() && app::AppManager::Instance()->CurrentExperience() == app::Experience::Menu;
        };
        for (int i = 0; i < 60 && !menuOpen(); ++i) Step(kFrameTime);
        ASSERT_NE(app::LiveMenuChooser(), nullptr);
        auto* opening = SceneObject::FindObjectOfType<app::OpeningVideo>();
        for (int i = 0; i < 60 && !opening->playing; ++i) Step(kFrameTime);
        opening->FinishOpeningVideo();  // skipped
        app::MenuUIController::Instance()->ReturnToDisplayMenu();
        app::MenuUIController::Instance()->GetScreen(app::ScreenID::displayMode)->GetComponent<app::Screen_DisplayMode>()
            ->ChoosePhoneExperience();
        // So would the menu's profile and return buttons, at 110 and 150 pixels wide.
        Step(kFrameTime);
        if (auto* profile = SceneObject::FindObjectOfType<app::ToggleProfile>()) profile->sceneObject()->SetActive(false);
        if (auto* back = SceneObject::Find("ReturnButton")) back->SetActive(false);
    }
    // Steps on until `seconds` of engine time have passed.
    void RunUntil(float seconds) {
        while (Time::unscaledTime() + kFrameTime * 0.5f < seconds) Step(kFrameTime);
    }
    static SceneObject* World() {
        auto* menu = SceneObject::FindObjectOfType<app::MenuManager>(true);
        return menu ? menu->worldParent.get() : nullptr;
    }

    // Where the pixels of one of the world's colours are: their count and mean position.
    struct Blob {
        int count = 0;
        Vector2 centre{0, 0};
    };
    template <typename Match>
    static Blob Find(const Texture2D& image, Match match) {
        Blob b;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (match(image.GetPixel(x, y))) {
                    ++b.count;
                    b.centre += Vector2(static_cast<float>(x), static_cast<float>(y));
                }
        if (b.count) b.centre /= static_cast<float>(b.count);
        return b;
    }
    static Blob Island(const Texture2D& image) {
        return Find(image, [](const Color& c) { return c.g > c.r + 0.2f && c.b > c.r + 0.2f; });
    }
    static Blob Tower(const Texture2D& image) {
        return Find(image, [](const Color& c) { return c.r > c.g + 0.2f && c.r > c.b + 0.3f; });
    }

    // Where the cube's top face centre is in the screen at that time (pixels, y up).
    Vector2 CubeTopOnScreen(float seconds) const {
        const cube_sheet::PinholeCamera camera = cube_sheet::OrbitCameraAt(seconds, orbit_);
        const Vector3 p = glm::inverse(camera.pose.rotation) * (Vector3(0, 0.03f, 0) - camera.pose.position);
        const float f = 0.5f / std::tan(camera.horizontalFieldOfView * 0.5f * Math::kDeg2Rad);
        return {(0.5f + f * p.x / p.z) * kWidth, 0.5f * kHeight + f * p.y / p.z * kWidth};
    }

    testing_support::TempFolder videoFolder_;
    cube_sheet::OrbitVideo orbit_;
};

TEST_F(CameraFileRun, WorldStandsUprightOnTheCubeInViewAndGoesWhenTheCubeIsLost) {
    StartOnVideo();
    RunUntil(1.2f);
    ASSERT_NE(World(), nullptr);
    ASSERT_TRUE(World()->activeInHierarchy());
    // Upright on the cube: its up, seen from the AR camera, is the cube's up seen by the
    // filming camera.
    const Camera* arCamera = app::CameraRig::Instance()->GetActiveCamera();
    const Quaternion filming = cube_sheet::OrbitCameraAt(Time::unscaledTime() - kFrameTime, orbit_).pose.rotation;
    EXPECT_LT(Math::Angle(glm::inverse(arCamera->transform().rotation()) * World()->transform().up(),
                          glm::inverse(filming) * Vec3::up),
              4.f);
    auto shown = Capture();
    const Blob island = Island(*shown), tower = Tower(*shown);
    ASSERT_GT(island.count, 20);
    ASSERT_GT(tower.count, 5);
    EXPECT_GT(tower.centre.y, island.centre.y + 2.f);  // the tower stands up from the island
    EXPECT_LT(glm::length(island.centre - CubeTopOnScreen(Time::unscaledTime() - kFrameTime)), 0.12f * kWidth);
    // Behind the world: the camera picture (grey table, white and black markers), not the
    // rig's background colour.
    const Color corner = shown->GetPixel(2, kHeight - 3);
    EXPECT_NEAR(corner.r, corner.b, 0.05f);
    EXPECT_GT(corner.r, 0.3f);

    RunUntil(2.6f);  // the filming camera looks away
    EXPECT_FALSE(World()->activeInHierarchy());
    EXPECT_EQ(Island(*Capture()).count, 0);

    RunUntil(3.6f);  // and comes back from higher up
    EXPECT_TRUE(World()->activeInHierarchy());
    EXPECT_GT(Island(*Capture()).count, 20);
}

TEST_F(CameraFileRun, NoPieceOfTheIslandHidesAPanelFromTheFilmingCamera) {
    StartOnVideo();
    const auto* menu = SceneObject::FindObjectOfType<app::MenuManager>();
    ASSERT_NE(menu, nullptr);
    int seen = 0;
    for (float t = 1.f; t < 4.5f; t += 0.25f) {
        RunUntil(t);
        if (!World()->activeInHierarchy()) continue;
        ++seen;
        const Vector3 eye = app::CameraRig::Instance()->GetActiveCamera()->transform().position();
        EXPECT_EQ(testing_support::PanelsHiddenFrom(*menu, eye), std::vector<std::string>{}) << "at " << t << " s";
    }
    EXPECT_GT(seen, 4);
}

TEST_F(CameraFileRun, InGogglesAnAttitudeTurnsTheViewRoundTheWorldOnTheFilmedCube) {
    StartOnVideo();
    app::BuildSetup::Instance()->SetControlType(app::ExperienceControlType::Goggles);
    RunUntil(1.2f);
    ASSERT_TRUE(World()->activeInHierarchy());
    const auto offAxis = [this] {
        const Transform& eye = app::CameraRig::Instance()->GetActiveCamera()->transform();
        return Math::Angle(eye.forward(), World()->transform().position() - eye.position());
    };
    const float before = offAxis();
    script_.Attitude(frame() + 1, {0, 40, 0});
    Step(kFrameTime);
    Step(kFrameTime);
    EXPECT_NEAR(offAxis() - before, 40.f, 8.f);
}

}  // namespace
