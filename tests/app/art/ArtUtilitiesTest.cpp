/*
 * Checks the art components that change materials, transforms and renderers over time, using a
 * backend that records each draw. The main question is where a change lands: on a temporary copy,
 * on the renderer's own material, in a property block or on the shared asset. Every renderer is
 * given the same Coral material, so a write that reaches the asset by mistake shows up in coral_
 * or on a neighbour. Other tests cover how exported attributes and actions are bound, and rates
 * over time.
 */
#include "app/art/FBXAttributeAnimator.h"
#include "app/art/FBXLambdas.h"
#include "app/art/FeedMaterialQueue.h"
#include "app/art/MaterialDepthOffset.h"
#include "app/art/RotateOverTime.h"
#include "app/art/ScrollTexture.h"
#include "app/art/ShaderValueAnimator.h"
#include "platform/engine/animation/PropertyBindings.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "tests/platform/engine/render/RecordingRenderTest.h"

using namespace engine;
using app::FBXAttributeAnimator;

namespace {

class ArtUtilities : public testing_support::RecordingRenderTest {
protected:
    void SetUp() override {
        RecordingRenderTest::SetUp();
        // LastDraw needs a view to read from, and the camera provides it.
        MakeCamera("Camera");
        coral_ = Material::Create("Lit", "Coral");
        coral_->SetColor(Color::Red());
        // Red and 0.25 are the known starting values that later checks compare against.
        coral_->SetFloat("_Cutoff", 0.25f);
    }
    MeshRenderer* MakeRenderer(const std::string& name) {
        SceneObject* o = PrimitiveMesh::CreateObject(PrimitiveType::Cube, name);
        auto* r = o->GetComponent<MeshRenderer>();
        r->SetSharedMaterial(coral_);
        return r;
    }
    // Looks in the latest recorded view, so a frame must have been stepped first. The result
    // refers into the backend's record; use it before stepping again.
    const testing_support::RecordingBackend::Draw& LastDraw(const std::string& object) {
        const auto& draws = backend_->views.back().draws;
        auto it = std::find_if(draws.begin(), draws.end(), [&](const auto& d) { return d.object == object; });
        EXPECT_NE(it, draws.end()) << object << " was not drawn";
        return *it;
    }

    std::shared_ptr<Material> coral_;
};

TEST_F(ArtUtilities, ModifiedCopiesAreDrawnWhileTheSharedAssetStaysUntouched) {
    MeshRenderer* animated = MakeRenderer("Animated");
    MakeRenderer("Neighbour");
    animated->sceneObject()->AddConfigured<FBXAttributeAnimator>([](FBXAttributeAnimator& a) {
        a.colorProperties = 1;
        a.color[0] = Color::Green();
    });
    // Repeated because the copy is lent for drawing only and the asset is put back every frame. If
    // it stayed in place, the next copy would be made from a copy and the asset check would fail.
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        EXPECT_EQ(LastDraw("Animated").material, "Coral_COPY");
        EXPECT_EQ(LastDraw("Animated").color.g, 1.f);
        EXPECT_EQ(LastDraw("Neighbour").color.r, 1.f) << "the neighbour shares the untouched asset";
        EXPECT_EQ(coral_->color().r, 1.f);
        EXPECT_EQ(animated->sharedMaterial(), coral_) << "the asset goes back once drawn";
    }
}

TEST_F(ArtUtilities, AnimatingTheRealAssetRestoresItsStartingValuesWhenDisabled) {
    MeshRenderer* r = MakeRenderer("Animated");
    auto* animator = r->sceneObject()->AddConfigured<FBXAttributeAnimator>([&](FBXAttributeAnimator& a) {
        // In this mode the animator writes to coral_ itself, so it has to remember the starting
        // red and 0.25 to put them back when disabled.
        a.animateRealAsset = true;
        a.material = coral_;
        a.colorProperties = 1;
        a.floatProperties = 1;
        a.color[0] = Color::Blue();
        a.floatValue[0] = 0.75f;
    });
    Steps(2);
    EXPECT_EQ(coral_->color().b, 1.f);
    EXPECT_FLOAT_EQ(coral_->GetFloat("_Cutoff"), 0.75f);
    animator->SetEnabled(false);
    EXPECT_EQ(coral_->color().r, 1.f);
    EXPECT_EQ(coral_->color().b, 0.f);
    EXPECT_FLOAT_EQ(coral_->GetFloat("_Cutoff"), 0.25f);
}

TEST_F(ArtUtilities, AttributesBindToMatchingOrFreeSlotsUntilTheKindIsFull) {
    auto* a = SceneObject::Create("Model")->AddComponent<FBXAttributeAnimator>();
    struct Case {
        const char* attribute;
        const char* expected;
    };
    // Channel letters share a slot: glowR claims color0 and glowA joins it, as scrollU and scrollV
    // share vector0. A repeated plain name such as wobble gets its old slot back. After tintG, aR
    // and bR all four color slots are taken, so cR finds none.
    for (Case c : {Case{"glowR", "color0"}, Case{"glowA", "color0"}, Case{"tintG", "color1"},
                   Case{"scrollU", "vector0"}, Case{"scrollV", "vector0"}, Case{"wobble", "float0"},
                   Case{"wobble", "float0"}, Case{"sway", "float1"}, Case{"aR", "color2"}, Case{"bR", "color3"},
                   Case{"cR", FBXAttributeAnimator::kNotFound}, Case{"", "float2"}})
        EXPECT_EQ(a->GetPropertyForAttribute(c.attribute), c.expected) << c.attribute;
    EXPECT_EQ(a->colorProperties, 4);
    EXPECT_EQ(a->floatProperties, 3);
    EXPECT_EQ(a->vectorProperties, 1);
    // The slot keeps the attribute bound last, not the one that claimed it.
    EXPECT_EQ(a->vectorAttribute[0], "scrollV");
}

TEST_F(ArtUtilities, AnimatorTracksDriveTheAttributeFields) {
    // Registration comes first, since the bindings below find the fields by component and property
    // name.
    FBXAttributeAnimator::RegisterProperties();
    SceneObject* model = SceneObject::Create("Model");
    auto* a = model->AddComponent<FBXAttributeAnimator>();
    // The digit in the name selects the array element, and the four values fill its channels in
    // order, so b is the third one, 0.3.
    PropertyBindings::Bind(*model, "FBXAttributeAnimator", "color2").Set({0.1f, 0.2f, 0.3f, 0.4f});
    PropertyBindings::Bind(*model, "FBXAttributeAnimator", "texture0").Set({2.f});
    EXPECT_FLOAT_EQ(a->color[2].b, 0.3f);
    EXPECT_FLOAT_EQ(a->texture0, 2.f);
}

TEST_F(ArtUtilities, ScrollingByPropertyBlockWrapsAtOneAndLeavesTheMaterialAlone) {
    MeshRenderer* r = MakeRenderer("Water");
    coral_->SetTextureScale("_MainTex", {2, 3});
    r->sceneObject()->AddConfigured<app::ScrollTexture>([](app::ScrollTexture& s) { s.ScrollSpeed = {{0.5f, 0}}; });
    Advance(1.f, 0.05f);
    // x holds the texture scale and z the offset. The tolerance of 0.06 covers about two frames,
    // each of which scrolls 0.5 * 0.05 = 0.025.
    EXPECT_NEAR(LastDraw("Water").mainTextureST.z, 0.5f, 0.06f);
    EXPECT_FLOAT_EQ(LastDraw("Water").mainTextureST.x, 2.f) << "the material's scale is kept";
    Advance(1.f, 0.05f);
    const float wrapped = LastDraw("Water").mainTextureST.z;
    // Two seconds at 0.5 reach 1, which wraps to 0. Rounding or a frame more or less may leave the
    // offset just below 1 or just above 0, so both ends are accepted.
    EXPECT_TRUE(wrapped < 0.06f || wrapped > 0.94f) << wrapped;
    EXPECT_EQ(coral_->GetTextureOffset("_MainTex"), Vector2(0, 0));
}

TEST_F(ArtUtilities, ScrollingTheSharedMaterialUsesTheLastSpeedForExtraNames) {
    MeshRenderer* r = MakeRenderer("Water");
    r->sceneObject()->AddConfigured<app::ScrollTexture>([](app::ScrollTexture& s) {
        s.TextureNames = {"_MainTex", "_DetailTex"};
        // One speed for two names: _DetailTex has no entry of its own and uses the last one, so
        // both offsets reach 0.25 after a second.
        s.ScrollSpeed = {{0, 0.25f}};
        s.UseSharedMaterial = true;
    });
    Advance(1.f, 0.05f);
    EXPECT_NEAR(coral_->GetTextureOffset("_MainTex").y, 0.25f, 0.02f);
    EXPECT_NEAR(coral_->GetTextureOffset("_DetailTex").y, 0.25f, 0.02f);
}

TEST_F(ArtUtilities, RotationSpeedsAreDegreesPerPhysicsStep) {
    SceneObject* o = SceneObject::Create("Wheel");
    o->AddConfigured<app::RotateOverTime>([](app::RotateOverTime& r) { r.axisSpeeds = {0, 1, 0}; });
    Advance(1.f, 0.02f);
    // One degree per physics step and 50 steps of 0.02 s in a second make 50 degrees. The
    // tolerance allows for one step more or less.
    EXPECT_NEAR(o->transform().localEulerAngles().y, 50.f, 1.5f);
}

TEST_F(ArtUtilities, ExportedActionsJoinTheObjectsOperatorAndRun) {
    MeshRenderer* parent = MakeRenderer("Kelp");
    MeshRenderer* child = MakeRenderer("Leaf");
    child->transform().SetParent(&parent->transform());
    LogCapture log;
    parent->sceneObject()->AddConfigured<app::FBXLambdas>([](app::FBXLambdas& l) {
        // The third entry has an unknown kind. It is reported and dropped, so only two of the
        // three become actions.
        l.v3Lambdas = {{app::FBXLambdas::UVOFFSET, "_MainTex", {1.f, 0.f}},
                       {app::FBXLambdas::CHILDRENDERERS, "", {}},
                       {7, "", {}}};
    });
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no scenery action 7"));
    auto* op = parent->sceneObject()->GetComponent<app::ActionOperator>();
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->actions().size(), 2u);
    // One quarter-second frame at a rate of 1 per second moves the offset by 0.25. The same frame
    // removes the importing component, while the operator it filled stays on the object.
    Step(0.25f);
    EXPECT_EQ(parent->sceneObject()->GetComponent<app::FBXLambdas>(), nullptr) << "removes itself";
    EXPECT_NEAR(parent->material()->GetTextureOffset("_MainTex").x, 0.25f, 1e-4f);
    parent->SetEnabled(false);
    // The child follows its parent's renderer state only when the operator runs, so a frame is
    // needed before the check.
    Step();
    EXPECT_FALSE(child->enabled());
    op->Remove("fbx");
    // Removing by this name took away one of the two actions, not both.
    EXPECT_EQ(op->actions().size(), 1u);
}

TEST_F(ArtUtilities, ExportedRotationTurnsAtItsRateAfterARandomStart) {
    SceneObject* o = SceneObject::Create("Fan");
    o->AddConfigured<app::FBXLambdas>([](app::FBXLambdas& l) {
        l.v3Lambdas = {{app::FBXLambdas::ROTATE, "", {0.f, 90.f, 0.f}}};
    });
    // A frame of zero length lets the random start take effect without any turning, which gives a
    // baseline for the measurement.
    Step(0.f);
    const Quaternion start = o->transform().localRotation();
    Advance(0.5f, 0.05f);
    // The start is random, so only the turn relative to it can be checked: 90 degrees per second
    // for half a second is 45.
    const float turned = glm::degrees(glm::angle(glm::inverse(start) * o->transform().localRotation()));
    EXPECT_NEAR(turned, 45.f, 0.5f);
    // An array of two values is too short for a Vector3 and yields zero, not a partly filled
    // vector.
    EXPECT_EQ(app::FBXLambdas::ArrayToVector3({1, 2}), Vector3(0));
    EXPECT_EQ(app::FBXLambdas::ArrayToVector2(app::FBXLambdas::Vector2ToArray({3, 4})), Vector2(3, 4));
}

TEST_F(ArtUtilities, QueueOffsetAndShaderValuesGoToTheRenderersOwnMaterial) {
    MeshRenderer* r = MakeRenderer("Glass");
    r->sceneObject()->AddComponent<app::MaterialDepthOffset>();
    r->sceneObject()->AddConfigured<app::ShaderValueAnimator>([](app::ShaderValueAnimator& s) {
        s.propertyName = "_Glossiness";
        s.value = 0.6f;
        s.colorProperty = "_EmissionColor";
        s.color = Color::Green();
    });
    Step();
    // The default offset is one place after the queue that the shader itself asks for.
    EXPECT_EQ(r->material()->renderQueue(), coral_->shader()->renderQueue() + 1);
    EXPECT_FLOAT_EQ(r->material()->GetFloat("_Glossiness"), 0.6f);
    EXPECT_EQ(r->material()->GetColor("_EmissionColor").g, 1.f);
    EXPECT_FALSE(coral_->hasOwnRenderQueue());
    // The asset may lack this property or hold a value of its own, but not the animated 0.6.
    // HasFloat is asked first so that the value is read only if present.
    EXPECT_FALSE(coral_->HasFloat("_Glossiness") && coral_->GetFloat("_Glossiness") == 0.6f);
}

TEST_F(ArtUtilities, QueueSliderSetsTheFeedQueueAndShowsIt) {
    MeshRenderer* feed = MakeRenderer("Feed");
    auto* label = SceneObject::Create("Label")->AddComponent<Text>();
    auto* slider = SceneObject::Create("Slider")->AddConfigured<app::FeedMaterialQueue>([&](auto& f) {
        f.display = label;
        f.webcamRender = feed;
    });
    // The fraction is cut off, not rounded: 2999.7 gives 2999, on the material and on the label
    // alike.
    slider->OnUpdateSlider(2999.7f);
    EXPECT_EQ(feed->material()->renderQueue(), 2999);
    EXPECT_EQ(label->text, "2999");
    // Converting NaN to an integer is undefined in C++, so the value has to be rejected before the
    // cast, leaving the label as it was.
    slider->OnUpdateSlider(std::nanf(""));
    EXPECT_EQ(label->text, "2999");
}

}  // namespace
