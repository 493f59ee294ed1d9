// Each pass (the view, or each eye) leaves out the meshes its frustum cannot show, and never
// one that shows: every scene here is drawn with culling and without, and the two pictures
// must be the same while the culled frame issues fewer draws where something is out of sight.
#include "tests/host/GlEngineTest.h"

#include "platform/engine/animation/Animator.h"
#include "platform/engine/model/Model.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/vr.h"
#include "tools/art/GlbWriter.h"
#include "tools/art/Models.h"

#include <filesystem>
#include <fstream>
#include <functional>

using namespace engine;

namespace {

class CullingPixels : public testing_support::GlEngineTest {
protected:
    EngineConfig Config() override {
        EngineConfig c = GlEngineTest::Config();
        // A viewer whose flat lenses put each eye's image on its half of the screen unchanged,
        // with the eyes a metre apart, so that each sees a good strip the other does not.
        std::filesystem::create_directories(content_ / "Resources/VR");
        std::ofstream(content_ / "Resources/VR/Viewers.json")
            << R"([{"name": "Flat", "lensSeparation": 1, "fieldOfView": 90, "k1": 0, "k2": 0}])";
        c.contentPath = content_.path();
        return c;
    }
    void SetUp() override {
        GlEngineTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(vr::LoadDevice("Flat"));
        MakeCamera();
    }

    static SceneObject* Cube(const Vector3& position, const Vector3& size = Vector3(1)) {
        SceneObject* cube = PrimitiveMesh::CreateObject(PrimitiveType::Cube, "Cube");
        cube->transform().SetPosition(position);
        cube->transform().SetLocalScale(size);
        auto material = Material::Create("Unlit/Color");
        material->SetColor(Color::Red());
        cube->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
        return cube;
    }

    struct Frame {
        std::shared_ptr<Texture2D> image;
        int drawCalls = 0;
    };
    Frame Draw(bool culling, float dt) {
        backend_->SetCulling(culling);
        Step(dt);
        return {Capture(), backend_->lastFrameStats().drawCalls};
    }
    // The frame as culled, after `dt`, and the same moment drawn without culling.
    std::pair<Frame, Frame> DrawBothWays(float dt = 1.f / 60.f) {
        Frame culled = Draw(true, dt);
        Frame all = Draw(false, 0.f);
        backend_->SetCulling(true);
        return {culled, all};
    }
    static int Differences(const Texture2D& a, const Texture2D& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.GetPixel(x, y) != b.GetPixel(x, y)) ++n;
        return n;
    }
    // Pixels in the screen's part [x0, x1) x [y0, y1), given as fractions, that show the scene:
    // neither the black background nor the white line between the eyes.
    static int Lit(const Texture2D& image, float x0, float y0, float x1, float y1) {
        int n = 0;
        for (int y = static_cast<int>(y0 * kHeight); y < static_cast<int>(y1 * kHeight); ++y)
            for (int x = static_cast<int>(x0 * kWidth); x < static_cast<int>(x1 * kWidth); ++x)
                if (const Color c = image.GetPixel(x, y); !Near(c, Color::Black()) && !Near(c, Color::White())) ++n;
        return n;
    }

    testing_support::TempFolder content_;
};

// The camera looks from the origin along +z: 60 degrees high over the 4:3 screen alone (at
// z = 4 its view reaches 3.08 to each side), and in stereo each eye, half a metre to its side,
// 90 degrees high over its half of the screen (at z = 3 it reaches 2 to each side, 3 up).
TEST_F(CullingPixels, EachViewDrawsWhatItsFrustumReachesAndNothingVisibleIsLeftOut) {
    struct Region {
        float x0, y0, x1, y1;
    };
    struct Case {
        const char* what;
        bool stereo;
        std::function<void()> build;
        Region shows;             // where the scene must show something
        Region stays{0, 0, 0, 0};  // where it must show nothing
        int dropped;              // draws culling saves
    };
    const Case cases[] = {
        {"a cube poking in at the left edge", false, [] { Cube({-3.4f, 0, 4}); }, {0, 0.3f, 0.1f, 0.7f}, {0.15f, 0, 1, 1}, 0},
        {"a cube behind the camera beside one ahead", false,
         [] {
             Cube({0, 0, 4});
             Cube({0, 0, -4});
         },
         {0.45f, 0.45f, 0.55f, 0.55f}, {}, 1},
        {"a long bar whose centre is far outside", false, [] { Cube({12, 0, 5}, {20, 0.5f, 0.5f}); }, {0.8f, 0.45f, 1, 0.55f},
         {0, 0, 0.7f, 1}, 0},
        {"a cube only the left eye sees", true, [] { Cube({-2.1f, 0, 3}, Vector3(0.5f)); }, {0, 0.3f, 0.3f, 0.7f},
         {0.3f, 0, 1, 1}, 1},
        {"a cube poking in at the top of both eyes", true, [] { Cube({0, 4.3f, 4}); }, {0.1f, 0.9f, 0.4f, 1},
         {0, 0, 1, 0.85f}, 0},
        {"a long bar across both eyes whose centre is far outside", true, [] { Cube({12, 0, 5}, {20, 0.5f, 0.5f}); },
         {0.4f, 0.45f, 0.48f, 0.55f}, {}, 0},
        {"a world canvas only the right eye sees, and a cube neither sees", true,
         [] {
             SceneObject* canvas = SceneObject::Create("WorldCanvas");
             canvas->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
             canvas->GetComponent<InterfaceRect>()->SetSizeDelta({100, 100});
             canvas->transform().SetPosition({2.1f, 0, 3});
             canvas->transform().SetLocalScale(Vector3(0.005f));
             SceneObject* image = SceneObject::Create("Image", &canvas->transform());
             auto* rect = image->AddComponent<InterfaceRect>();
             rect->SetAnchorMin({0, 0});
             rect->SetAnchorMax({1, 1});
             rect->SetSizeDelta({0, 0});
             image->AddComponent<Image>()->color = Color::Green();
             Cube({0, 0, -4});
         },
         {0.7f, 0.3f, 1, 0.7f}, {0, 0, 0.6f, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vr::SetStereoEnabled(c.stereo);
        c.build();
        const auto [culled, all] = DrawBothWays();
        EXPECT_GT(Lit(*culled.image, c.shows.x0, c.shows.y0, c.shows.x1, c.shows.y1), 0);
        EXPECT_EQ(Lit(*culled.image, c.stays.x0, c.stays.y0, c.stays.x1, c.stays.y1), 0);
        EXPECT_EQ(Differences(*culled.image, *all.image), 0);
        EXPECT_EQ(all.drawCalls - culled.drawCalls, c.dropped);
        for (SceneObject* o : SceneManager::GetActiveScene()->GetRootObjects())
            if (!o->GetComponent<Camera>()) DestroyImmediate(o);
    }
}

TEST_F(CullingPixels, AnimatedModelAcrossTheEdgeShowsEveryPoseWhole) {
    SceneObject::Create("Light")->AddComponent<Light>();
    const auto whale = Model::FromMemory(art::EncodeGlb(art::HumpbackWhale()), "HumpbackWhale.glb");
    SceneObject* o = whale->Instantiate();
    o->transform().SetPosition({-1.6f, 0, 2.5f});
    o->transform().SetRotation(Math::Euler(0, 90, 0));  // head to the right, into the view
    ASSERT_TRUE(o->GetComponent<Animator>());
    for (bool stereo : {false, true}) {
        vr::SetStereoEnabled(stereo);
        for (int pose = 0; pose < 6; ++pose) {
            const auto [culled, all] = DrawBothWays(0.3f);
            EXPECT_GT(Lit(*culled.image, 0, 0, 0.3f, 1), 100) << "stereo " << stereo << ", pose " << pose;
            EXPECT_EQ(Differences(*culled.image, *all.image), 0) << "stereo " << stereo << ", pose " << pose;
        }
    }
}

TEST_F(CullingPixels, MeshWhoseVerticesMoveIntoViewIsDrawnThere) {
    auto mesh = std::make_shared<Mesh>(*PrimitiveMesh::Create(PrimitiveType::Cube));
    const std::vector<Vector3> inView = mesh->vertices;
    for (Vector3& v : mesh->vertices) v += Vector3(20, 0, 0);
    mesh->MarkChanged();
    SceneObject* o = SceneObject::Create("Deformed");
    o->transform().SetPosition({0, 0, 4});
    auto* renderer = o->AddComponent<SkinnedMeshRenderer>();
    renderer->sharedMesh = mesh;
    auto material = Material::Create("Unlit/Color");
    material->SetColor(Color::Red());
    renderer->SetSharedMaterial(material);

    auto [culled, all] = DrawBothWays();
    EXPECT_EQ(Lit(*culled.image, 0, 0, 1, 1), 0);
    EXPECT_EQ(all.drawCalls - culled.drawCalls, 1);

    mesh->vertices = inView;
    mesh->MarkChanged();
    std::tie(culled, all) = DrawBothWays();
    EXPECT_GT(Lit(*culled.image, 0.45f, 0.45f, 0.55f, 0.55f), 0);
    EXPECT_EQ(Differences(*culled.image, *all.image), 0);
    EXPECT_EQ(all.drawCalls, culled.drawCalls);
}

}  // namespace

TEST_F(CullingPixels, InstancedRowGivesEachEyeTheInstancesItSees) {
    // One mesh and material for a row of cubes across both eyes' views: the outer ones are seen
    // by one eye only, those beyond by neither.
    auto mesh = PrimitiveMesh::Create(PrimitiveType::Cube);
    auto material = Material::Create("Unlit/Color");
    material->SetColor(Color::Red());
    for (int i = 0; i < 13; ++i) {
        SceneObject* o = SceneObject::Create("Cube");
        o->transform().SetPosition({static_cast<float>(i - 6) * 0.8f, 0, 3});
        o->transform().SetLocalScale(Vector3(0.4f));
        o->AddComponent<MeshFilter>()->mesh = mesh;
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    vr::SetStereoEnabled(true);
    backend_->SetInstancing(true);
    const Frame culled = Draw(true, 1.f / 60.f);
    backend_->SetInstancing(false);
    const Frame all = Draw(false, 0.f);
    EXPECT_GT(Lit(*culled.image, 0, 0.4f, 0.5f, 0.6f), 200);
    EXPECT_GT(Lit(*culled.image, 0.5f, 0.4f, 1, 0.6f), 200);
    EXPECT_EQ(Differences(*culled.image, *all.image), 0);
    EXPECT_EQ(culled.drawCalls, 2);  // one instanced draw per eye
    EXPECT_EQ(all.drawCalls, 26);
}
