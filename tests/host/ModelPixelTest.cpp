/*
 * Draws generated models and a gradient sky, then judges the picture by reading pixels back. An
 * art model is encoded to GLB bytes, loaded once into the fixture's cache and instantiated from
 * there, so the writer and the loader are exercised too. Camera, light and objects are set up
 * first, Step() draws a frame and Capture() reads it, so a changed setting shows only after
 * another Step(). Pixel rows count up from the bottom of the picture.
 */
#include "tests/host/GlEngineTest.h"

#include "platform/engine/animation/Animator.h"
#include "platform/engine/model/Model.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/RenderSettings.h"
#include "tools/art/GlbWriter.h"
#include "tools/art/Models.h"

using namespace engine;

class ModelPixels : public testing_support::GlEngineTest {
protected:
    // A model built by the art generator, read back from its file bytes, held still.
    SceneObject* Place(const art::ArtModel& source, const Vector3& position, float yaw) {
        // The cache is keyed by name alone, so a second source with the same name would get the
        // first one's model.
        if (!models_.count(source.name)) models_[source.name] = Model::FromMemory(art::EncodeGlb(source), source.name + ".glb");
        SceneObject* o = models_[source.name]->Instantiate();
        o->transform().SetPosition(position);
        o->transform().SetRotation(Math::Euler(0, yaw, 0));
        // Pictures from separate frames are compared pixel by pixel, so the pose must not move
        // between them.
        if (auto* animator = o->GetComponent<Animator>()) animator->SetEnabled(false);
        return o;
    }
    // A white light shining from the camera into the scene.
    void Headlight() { SceneObject::Create("Light")->AddComponent<Light>(); }
    static float Luminance(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

    std::map<std::string, std::shared_ptr<const Model>> models_;
};

TEST_F(ModelPixels, WhaleSeenFromTheSideShowsADarkBackOverAPaleBelly) {
    MakeCamera();
    Headlight();
    Place(art::HumpbackWhale(), {0, 0, 3}, 90);  // head to the right
    Step();
    auto image = Capture();
    // With y growing upwards, +5 lands on the upper part of the body and -6 on the lower.
    const Color back = image->GetPixel(kWidth / 2, kHeight / 2 + 5), belly = image->GetPixel(kWidth / 2, kHeight / 2 - 6);
    EXPECT_GT(back.b, back.r + 0.05f) << "slate blue back";
    EXPECT_LT(Luminance(back), 0.35f);
    EXPECT_GT(Luminance(belly), Luminance(back) + 0.3f) << "white belly";
    for (auto [x, y] : {std::pair{4, kHeight / 2}, std::pair{kWidth - 4, kHeight / 2}, std::pair{kWidth / 2, kHeight - 4},
                        std::pair{kWidth / 2, 4}})
        EXPECT_TRUE(Near(image->GetPixel(x, y), Color::Black())) << x << "," << y;
    // Nose to tail across a good part of the width.
    const int row = kHeight / 2;
    EXPECT_GT(CountDiffering(*image, Color::Black(), 0, row, kWidth, row + 1), kWidth / 3);
}

TEST_F(ModelPixels, InstancedAndSeparateDrawsGiveTheSamePicture) {
    // Opaque fish, and see-through bags whose back-to-front order the instanced draw keeps.
    art::ArtModel (*const models[])() = {art::Fish, art::PlasticBag};
    MakeCamera();
    Headlight();
    for (auto make : models) {
        const art::ArtModel source = make();
        SCOPED_TRACE(source.name);
        std::vector<SceneObject*> placed;
        // Six columns by five rows: x runs from -0.55 to 0.55 and y from -0.32 to 0.32. Depth
        // cycles through 1.5, 1.6 and 1.7, which gives the bags a back-to-front order to get
        // right.
        for (int i = 0; i < 30; ++i)
            placed.push_back(Place(source, {static_cast<float>(i % 6) * 0.22f - 0.55f, static_cast<float>(i / 6) * 0.16f - 0.32f, 1.5f + 0.1f * (i % 3)},
                                   90.f + 12.f * static_cast<float>(i)));
        backend_->SetInstancing(true);
        Step();
        auto instanced = Capture();
        // Read before the next Step(), which draws another frame.
        const int instancedDraws = backend_->lastFrameStats().drawCalls;
        backend_->SetInstancing(false);
        Step();
        auto separate = Capture();
        const int separateDraws = backend_->lastFrameStats().drawCalls;
        // If the separate pass makes 30 draws, the instanced one may make at most 5: 5 * 5 = 25 is
        // below 30, 6 * 5 is not.
        EXPECT_LT(instancedDraws * 5, separateDraws);
        // Two black frames would match as well, so the comparison below needs this to mean
        // something.
        EXPECT_GT(CountDiffering(*separate, Color::Black(), 0, 0, kWidth, kHeight), 500) << "the models are drawn";
        int different = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!Near(instanced->GetPixel(x, y), separate->GetPixel(x, y), 2.f / 255)) ++different;
        EXPECT_EQ(different, 0);
        // Otherwise the fish would still be in the bags' pictures.
        for (SceneObject* o : placed) DestroyImmediate(o);
    }
}

TEST_F(ModelPixels, SkyboxCameraShowsTheSkyGradientAndOthersTheirColour) {
    Camera* camera = MakeCamera();
    camera->clearFlags = CameraClearFlags::Skybox;
    camera->backgroundColor = Color(0.5f, 0.f, 0.f);
    Step();
    EXPECT_TRUE(Near(Capture()->GetPixel(kWidth / 2, kHeight / 2), Color(0.5f, 0.f, 0.f))) << "no sky: the background colour";

    RenderSettingsValues& sky = RenderSettings::Current();
    sky.skyGradient = true;
    sky.skyZenith = Color(0.f, 0.f, 1.f);
    sky.skyHorizon = Color(0.f, 1.f, 0.f);
    sky.skyGround = Color(1.f, 0.f, 0.f);
    Step();
    auto image = Capture();
    EXPECT_TRUE(Near(image->GetPixel(kWidth / 2, kHeight / 2), sky.skyHorizon));
    // The top edge looks 30 degrees up, the bottom 30 down: sqrt(sin 30) of the way to each end.
    const float t = std::sqrt(0.5f);
    // t is about 0.707, so the top expects (0, 0.293, 0.707). The pixel's centre lies just inside
    // the edge, which the wider tolerance allows for.
    EXPECT_TRUE(Near(image->GetPixel(kWidth / 2, kHeight - 1), Color(0.f, 1 - t, t), 0.06f));
    EXPECT_TRUE(Near(image->GetPixel(kWidth / 2, 0), Color(t, 1 - t, 0.f), 0.06f));
}
