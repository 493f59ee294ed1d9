/*
 * Checks how material values reach a draw: from shader defaults, through the shared material, a
 * renderer's own instance and a property block. Most tests only read values back from the material
 * or renderer. Those about what is drawn call Step() and then look up the object in the view the
 * recording backend kept. The fixture's one camera makes the last view the one to search.
 */
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/render/RenderPipeline.h"

#include "tests/platform/engine/render/RecordingRenderTest.h"

using namespace engine;

namespace {

class RenderMaterialTest : public testing_support::RecordingRenderTest {
protected:
    // The base class has to run first, as it installs the backend. Without the camera no view
    // would be recorded and DrawOf would have nothing to look in.
    void SetUp() override {
        RecordingRenderTest::SetUp();
        MakeCamera("camera");
    }
    // Replaces the material the new object comes with, so several cubes can share m.
    MeshRenderer* Cube(const std::string& name, const std::shared_ptr<Material>& m) {
        auto* r =
            PrimitiveMesh::CreateObject(PrimitiveType::Cube, name)->GetComponent<MeshRenderer>();
        r->SetSharedMaterial(m);
        return r;
    }
    // Needs a Step() beforehand, because it reads the last recorded view. An object that was not
    // drawn fails the test without ending it; the static empty Draw gives the returned reference
    // something to refer to.
    const testing_support::RecordingBackend::Draw& DrawOf(const std::string& object) {
        for (const auto& d : backend_->views.back().draws)
            if (d.object == object) return d;
        ADD_FAILURE() << object << " was not drawn";
        static testing_support::RecordingBackend::Draw none;
        return none;
    }
};

TEST_F(RenderMaterialTest, NewMaterialStartsFromShaderDefaultsAndQueue) {
    auto lit = Material::Create("Lit", "rock");
    EXPECT_EQ(lit->color(), Color::White());
    EXPECT_EQ(lit->GetColor("_EmissionColor"), Color::Black());
    EXPECT_TRUE(lit->HasTexture("_MainTex"));
    // The property exists without a texture assigned, so HasTexture is true while the texture
    // itself is null.
    EXPECT_EQ(lit->mainTexture(), nullptr);
    EXPECT_EQ(lit->renderQueue(), RenderQueue::kGeometry);
    EXPECT_EQ(Material::Create("Unlit/Transparent")->GetFloat("_Opacity"), 1.f);
    EXPECT_EQ(Material::Create("Unlit/Transparent")->renderQueue(), RenderQueue::kTransparent);
}

TEST_F(RenderMaterialTest, RenderQueueOffsetFromShaderQueueAndBack) {
    auto m = Material::Create("Lit");
    m->SetRenderQueue(m->shader()->renderQueue() + 1);
    EXPECT_EQ(m->renderQueue(), 2001);
    // -1 drops the material's own queue, so the shader's value of 2000 shows through again instead
    // of 2001.
    m->SetRenderQueue(-1);
    EXPECT_EQ(m->renderQueue(), 2000);
    EXPECT_FALSE(m->hasOwnRenderQueue());
}

TEST_F(RenderMaterialTest, NamedPropertiesKeepTheirValuesAndColoursReadAsVectors) {
    auto m = Material::Create("Lit");
    m->SetFloat("_Opacity", 0.25f);
    m->SetColor("_EmissionColor", {0.1f, 0.2f, 0.3f, 0.4f});
    m->SetVector("_Wave", {1, 2, 3, 4});
    // Offset and scale of one texture are set separately, by name and through the main texture
    // shortcut; neither call may reset what the other stored.
    m->SetTextureOffset("_MainTex", {0.5f, 0});
    m->SetMainTextureScale({2, 3});
    EXPECT_EQ(m->GetFloat("_Opacity"), 0.25f);
    EXPECT_TRUE(Math::ApproxEqual(m->GetVector("_EmissionColor"), Vector4(0.1f, 0.2f, 0.3f, 0.4f)));
    EXPECT_EQ(m->GetColor("_Wave"), Color(1, 2, 3, 4));
    EXPECT_TRUE(Math::ApproxEqual(m->mainTextureOffset(), Vector2(0.5f, 0)));
    EXPECT_TRUE(Math::ApproxEqual(m->GetTextureScale("_MainTex"), Vector2(2, 3)));
    // Unset names read as neutral values.
    EXPECT_FALSE(m->HasProperty("Vector1_D4B37193"));
    EXPECT_EQ(m->GetFloat("Vector1_D4B37193"), 0.f);
    // The neutral scale is 1, not 0, which would squeeze the whole texture into one point.
    EXPECT_TRUE(Math::ApproxEqual(m->GetTextureScale("_DetailAlbedoMap"), Vector2(1, 1)));
}

TEST_F(RenderMaterialTest, CopyFromTakesShaderPropertiesAndQueueButKeepsName) {
    auto source = Material::Create("Unlit/Transparent", "glass");
    source->SetFloat("_Opacity", 0.5f);
    source->SetRenderQueue(3100);
    auto copy = Material::Create("Lit", "glass_COPY");
    // Replaces the property set rather than merging into it: values that came from the Lit
    // defaults must be gone afterwards.
    copy->CopyFrom(*source);
    EXPECT_EQ(copy->name(), "glass_COPY");
    EXPECT_EQ(copy->shader(), source->shader());
    EXPECT_EQ(copy->GetFloat("_Opacity"), 0.5f);
    EXPECT_EQ(copy->renderQueue(), 3100);
    EXPECT_FALSE(copy->HasProperty("_EmissionColor"));  // a Lit default the source never had
}

TEST_F(RenderMaterialTest, RendererInstanceChangesLeaveSharedMaterialAndOtherRenderersAlone) {
    auto shared = Material::Create("Lit", "Shell");
    MeshRenderer* a = Cube("a", shared);
    MeshRenderer* b = Cube("b", shared);

    // The first call to material() copies the shared material and puts the copy into the
    // renderer's slot. From then on sharedMaterial() of this renderer returns the copy too, while
    // b still points at the original.
    std::shared_ptr<Material> own = a->material();
    own->SetColor(Color::Red());
    own->SetFloat("_Opacity", 0.3f);
    EXPECT_EQ(a->material(), own);  // the same instance every time
    EXPECT_EQ(own->name(), "Shell (Instance)");
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(shared->color(), Color::White());
    EXPECT_FALSE(shared->HasFloat("_Opacity"));

    Step();
    EXPECT_EQ(DrawOf("a").color, Color::Red());
    EXPECT_EQ(DrawOf("b").color, Color::White());
    EXPECT_EQ(DrawOf("b").material, "Shell");
}

TEST_F(RenderMaterialTest, InstanceOfANewlyAssignedSharedMaterialIsAFreshCopy) {
    MeshRenderer* r = Cube("a", Material::Create("Lit", "first"));
    r->material()->SetColor(Color::Red());
    auto second = Material::Create("Lit", "second");
    // Assigning a shared material ends the use of the earlier instance. The next material() call
    // must copy "second", not hand back the red copy of "first".
    r->SetSharedMaterial(second);
    r->material()->SetColor(Color::Green());
    EXPECT_EQ(second->color(), Color::White());
    EXPECT_EQ(r->sharedMaterial()->name(), "second (Instance)");
}

TEST_F(RenderMaterialTest, InstancesForEverySlotByIndex) {
    auto m0 = Material::Create("Lit", "m0");
    auto m1 = Material::Create("Lit", "m1");
    MeshRenderer* r = Cube("a", m0);
    r->SetSharedMaterials({m0, m1});
    // Makes an instance for slot 1 alone; slot 0 still holds m0 until materials() below asks for
    // instances of both slots. The blue instance made here is kept by that call.
    r->material(1)->SetColor(Color::Blue());
    EXPECT_EQ(m1->color(), Color::White());
    EXPECT_EQ(r->sharedMaterials()[0], m0);
    auto all = r->materials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(all[0], m0);
    EXPECT_EQ(all[1]->color(), Color::Blue());
    // The renderer has slots 0 and 1, so 2 and -1 are out of range and give null.
    EXPECT_EQ(r->material(2), nullptr);
    EXPECT_EQ(r->material(-1), nullptr);
}

TEST_F(RenderMaterialTest, PropertyBlockOverridesOneRendererWithoutTouchingTheMaterial) {
    auto shared = Material::Create("Lit", "Water");
    shared->SetMainTextureScale({2, 2});
    Cube("a", shared);
    MeshRenderer* b = Cube("b", shared);
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::Green());
    // The vector holds the scale in x and y and the offset in z and w. It replaces the material's
    // value as a whole, so the scale of 2 is repeated here to keep it.
    block.SetVector("_MainTex_ST", {2, 2, 0.25f, 0.5f});
    b->SetPropertyBlock(block);

    Step();
    EXPECT_EQ(DrawOf("b").color, Color::Green());
    EXPECT_TRUE(Math::ApproxEqual(DrawOf("b").mainTextureST, Vector4(2, 2, 0.25f, 0.5f)));
    EXPECT_EQ(DrawOf("a").color, Color::White());
    // Without a block the draw combines the material's scale of (2, 2) with its default offset of
    // (0, 0).
    EXPECT_TRUE(Math::ApproxEqual(DrawOf("a").mainTextureST, Vector4(2, 2, 0, 0)));
    EXPECT_TRUE(Math::ApproxEqual(shared->mainTextureOffset(), Vector2(0, 0)));
    MaterialPropertyBlock out;
    b->GetPropertyBlock(out);
    EXPECT_EQ(out.GetColor("_Color"), Color::Green());
}

TEST_F(RenderMaterialTest, UnknownShaderIsAnErrorLineAndAMaterialWithoutShader) {
    // Has to exist before the material is created, since the error is logged during Create.
    LogCapture log;
    auto m = Material::Create("Custom/Missing", "odd");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Custom/Missing"));
    // Create still returns a usable object, so callers have to expect a null shader(). The queue
    // then falls back to the geometry value.
    EXPECT_EQ(m->shader(), nullptr);
    EXPECT_EQ(m->renderQueue(), RenderQueue::kGeometry);
}

TEST_F(RenderMaterialTest, RegisteredShaderGivesItsDefaultsAndQueue) {
    // A float default sits in the first of the four components, so GetFloat reads 0.75 from {0.75,
    // 0, 0, 0}.
    Shader::Register(std::make_shared<const Shader>(
        "Test/Ocean", 2900,
        std::vector<ShaderProperty>{
            {"Vector1_D4B37193", ShaderPropertyKind::Float, {0.75f, 0, 0, 0}}}));
    auto m = Material::Create("Test/Ocean");
    EXPECT_EQ(m->GetFloat("Vector1_D4B37193"), 0.75f);
    EXPECT_EQ(m->renderQueue(), 2900);
}

}  // namespace
