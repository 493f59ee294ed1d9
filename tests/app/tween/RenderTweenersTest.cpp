/*
 * Plays tweeners on materials, lights and sprites and checks the value written, the parts left
 * alone and the moment a play ends. The material tests watch the slot that was chosen, the shared
 * material that must stay as it was, and another renderer using it. Natural finishes are counted
 * in finished_, so a play that finds its target value in place shows up as a lower count.
 */
#include "app/tween/RenderTweeners.h"
#include "tests/app/tween/PropertyTweenerTest.h"

#include <memory>

using namespace engine;
using app::TweenState;

namespace {

constexpr float kFrame = 0.25f;

class RenderTweenersTest : public testing_support::PropertyTweenerTest {
protected:
    // A mesh renderer whose two slots hold the shared materials `first` and `second`.
    MeshRenderer* Renderer(const std::shared_ptr<Material>& first,
                           const std::shared_ptr<Material>& second) {
        auto* r = SceneObject::Create("mesh")->AddComponent<MeshRenderer>();
        r->SetSharedMaterials({first, second});
        return r;
    }
    // Plays forward from a frame in progress to the natural end.
    template <typename T>
    void PlayToEnd(T* tweener) {
        // Without a frame behind it the play would need one more frame to end, because the call
        // itself counts the time of the current frame.
        Step(kFrame);
        tweener->PlayForward();
        Steps(5, kFrame);
    }
};

TEST_F(RenderTweenersTest, MeshOpacityWritesOnlyItsOwnInstanceOfTheChosenSlot) {
    auto shared = Material::Create("Unlit/Transparent", "glass");
    shared->SetFloat("_Opacity", 0);
    // One material fills all four slots, so a write to the shared object instead of a copy would
    // show up in slot 0 and on the other renderer.
    MeshRenderer* mesh = Renderer(shared, shared);
    MeshRenderer* other = Renderer(shared, shared);
    auto* fade = AddTweener<app::MeshOpacityTweener>([&](app::MeshOpacityTweener& t) {
        t.from = 0;
        t.to = 1;
        t.meshRenderer = mesh;
        t.materialIndex = 1;
    });
    Step(kFrame);
    fade->PlayForward();
    Step(kFrame);
    EXPECT_FLOAT_EQ(mesh->sharedMaterials()[1]->GetFloat("_Opacity"), 0.25f);
    Steps(3, kFrame);
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(mesh->sharedMaterials()[1]->GetFloat("_Opacity"), 1.f);
    // Slot 1 now holds a material of its own, while slot 0 and the other renderer keep the shared
    // one.
    EXPECT_NE(mesh->sharedMaterials()[1], shared);
    EXPECT_EQ(mesh->sharedMaterials()[0], shared);
    EXPECT_EQ(shared->GetFloat("_Opacity"), 0.f);
    EXPECT_EQ(other->sharedMaterials()[1], shared);
}

TEST_F(RenderTweenersTest, FloatPropertyStartsAtTargetOnlyWhenExactlyEqual) {
    // 0.9999999f is a float just below 1, so it isn't equal to the target and the play starts,
    // which drops the intensity to 0 inside the call.
    for (float standing : {1.f, 0.9999999f}) {
        SCOPED_TRACE(standing);
        auto* light = SceneObject::Create("light")->AddComponent<Light>();
        light->intensity = standing;
        auto* dim = AddTweener<app::LightIntensityTweener>([&](app::LightIntensityTweener& t) {
            t.from = 0;
            t.to = 1;
            t.light = light;
        });
        dim->PlayForward();
        EXPECT_EQ(dim->isPlaying(), standing != 1.f);
        EXPECT_EQ(light->intensity, standing == 1.f ? 1.f : 0.f);
    }
}

TEST_F(RenderTweenersTest, AlphaTweenersReplaceOnlyTheAlpha) {
    auto lit = Material::Create("Lit");
    // Alpha starts at 0, away from the target of 1; otherwise the play would end at once and not
    // be counted.
    lit->SetColor(Color(0.2f, 0.4f, 0.6f, 0));
    MeshRenderer* mesh = Renderer(lit, lit);
    auto* meshAlpha = AddTweener<app::MeshAlphaTweener>([&](app::MeshAlphaTweener& t) {
        t.to = 1;
        t.meshRenderer = mesh;
    });
    auto* sprite = SceneObject::Create("sprite")->AddComponent<SpriteRenderer>();
    sprite->color = Color(0.2f, 0.4f, 0.6f, 0);
    auto* spriteAlpha = AddTweener<app::SpriteAlphaTweener>([&](app::SpriteAlphaTweener& t) {
        t.to = 1;
        t.sprite = sprite;
    });
    Step(kFrame);
    meshAlpha->PlayForward();
    spriteAlpha->PlayForward();
    Step(kFrame);
    // Another writer changes the tint half-way; the tweeners keep its red, green and blue.
    sprite->color = Color(1, 1, 1, sprite->color.a);
    Steps(3, kFrame);
    EXPECT_EQ(mesh->material(0)->color(), Color(0.2f, 0.4f, 0.6f, 1));
    // White survives because red, green and blue are taken from the sprite's current colour at
    // each write, not from the colour at the start.
    EXPECT_EQ(sprite->color, Color(1, 1, 1, 1));
    EXPECT_EQ(finished_, 2);
}

TEST_F(RenderTweenersTest, EmissionKeepsTheMaterialsAlphaAndIgnoresItAtStart) {
    auto lit = Material::Create("Lit");
    lit->SetColor("_EmissionColor", Color(1, 0, 0, 0.3f));
    MeshRenderer* mesh = Renderer(lit, lit);
    auto* glow = AddTweener<app::MeshEmissionColourTweener>([&](app::MeshEmissionColourTweener& t) {
        t.from = Color(0, 0, 1, 1);
        t.to = Color(1, 0, 0, 1);
        t.meshRenderer = mesh;
    });
    glow->PlayForward();  // red already: only red, green and blue decide
    EXPECT_EQ(glow->GetState(), TweenState::Inactive);
    // The target's alpha of 1 isn't written either, so the material keeps its 0.3.
    EXPECT_EQ(mesh->material(0)->GetColor("_EmissionColor"), Color(1, 0, 0, 0.3f));

    // A new target is needed, as red would end the next play at once as well.
    glow->AlterEndValue(Color(0, 1, 0, 1));
    PlayToEnd(glow);
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(mesh->material(0)->GetColor("_EmissionColor"), Color(0, 1, 0, 0.3f));
}

TEST_F(RenderTweenersTest, EachTweenerDrivesItsNamedProperty) {
    auto lit = Material::Create("Lit");
    MeshRenderer* mesh = Renderer(lit, lit);
    auto* light = SceneObject::Create("light")->AddComponent<Light>();

    auto* offset = AddTweener<app::MaterialOffsetTweener>([&](app::MaterialOffsetTweener& t) {
        t.to = Vector2(0.5f, 1);
        t.mesh = mesh;
        t.materialIndex = 1;
    });
    auto* colour = AddTweener<app::MeshColourTweener>([&](app::MeshColourTweener& t) {
        t.to = Color(0, 1, 0, 1);
        t.meshRenderer = mesh;
    });
    // Unlike the other tweeners here, this one is told which material property to write.
    auto* named = AddTweener<app::MeshPropertyTweener>([&](app::MeshPropertyTweener& t) {
        t.to = 0.75f;
        t.meshRenderer = mesh;
        t.propertyName = "_Glossiness";
    });
    auto* ocean = AddTweener<app::OceanShaderTween>([&](app::OceanShaderTween& t) {
        t.to = 3;
        t.render = mesh;
    });
    auto* lightColour = AddTweener<app::LightColourTweener>([&](app::LightColourTweener& t) {
        t.to = Color(1, 0, 0, 1);
        t.light = light;
    });
    auto* shadow = AddTweener<app::LightStrengthTweener>([&](app::LightStrengthTweener& t) {
        t.to = 0.25f;
        t.light = light;
    });
    auto* spot = AddTweener<app::SpotAngleTweener>([&](app::SpotAngleTweener& t) {
        t.to = 60;
        t.light = light;
    });
    Step(kFrame);
    offset->PlayForward();
    colour->PlayForward();
    named->PlayForward();
    ocean->PlayForward();
    lightColour->PlayForward();
    shadow->PlayForward();
    spot->PlayForward();
    Steps(5, kFrame);
    EXPECT_EQ(finished_, 7);
    EXPECT_EQ(mesh->material(1)->mainTextureOffset(), Vector2(0.5f, 1));
    EXPECT_EQ(mesh->material(0)->mainTextureOffset(), Vector2(0, 0));
    // Colour, glossiness and the ocean value come from separate tweeners writing to the same slot,
    // so none may replace the material with a fresh copy of the shared one.
    EXPECT_EQ(mesh->material(0)->color(), Color(0, 1, 0, 1));
    EXPECT_EQ(mesh->material(0)->GetFloat("_Glossiness"), 0.75f);
    EXPECT_EQ(mesh->material(0)->GetFloat("Vector1_D4B37193"), 3.f);
    EXPECT_EQ(lit->color(), Color::White());
    EXPECT_EQ(light->color, Color(1, 0, 0, 1));
    EXPECT_EQ(light->shadowStrength, 0.25f);
    EXPECT_EQ(light->spotAngle, 60.f);
}

TEST_F(RenderTweenersTest, MissingOrDestroyedTargetPlaysThroughQuietly) {
    // No light is set, so there is nothing to compare with the target and the play runs its full
    // length.
    auto* unbound =
        AddTweener<app::LightIntensityTweener>([](app::LightIntensityTweener& t) { t.to = 1; });
    auto* light = SceneObject::Create("light")->AddComponent<Light>();
    auto* bound = AddTweener<app::LightIntensityTweener>([&](app::LightIntensityTweener& t) {
        t.from = 2;
        t.to = 4;
        t.light = light;
    });
    auto* outOfRange = AddTweener<app::MeshOpacityTweener>([&](app::MeshOpacityTweener& t) {
        // The renderer has two slots, so index 5 lies beyond them and no material can be reached.
        t.meshRenderer = Renderer(Material::Create("Unlit/Transparent"), nullptr);
        t.materialIndex = 5;
    });
    unbound->PlayForward();
    bound->PlayForward();
    outOfRange->PlayForward();
    Step(kFrame);
    // The tweener sits on its own object and outlives the light, so it must finish with its target
    // gone mid-play.
    Destroy(light->sceneObject());
    Steps(6, kFrame);
    EXPECT_EQ(finished_, 3);
}

}  // namespace
