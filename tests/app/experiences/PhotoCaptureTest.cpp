/*
 * Takes one real photo through the saving code and reads the file back. A red cube in front of the
 * camera is rendered at a chosen size, saved to a temporary pictures folder, and loaded again to
 * check its size and pixels.
 */
#include "app/experiences/ImageSaving.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "tests/host/GlEngineTest.h"

using namespace engine;

namespace {

class PhotoCapture : public testing_support::GlEngineTest {};

TEST_F(PhotoCapture, APhotoIsAnOpaquePngOfTheRequestedSizeShowingTheCamerasView) {
    testing_support::TempFolder pictures;
    platform::GallerySaver::Current().SetPicturesFolder(pictures.path());
    Camera* camera = MakeCamera("PhotoCamera");
    // A fully transparent background makes the last check count: the corner's alpha of 1 has to
    // come from the saving code.
    camera->backgroundColor = Color::Clear();
    SceneObject* cube = PrimitiveMesh::CreateObject(PrimitiveType::Cube, "Cube");
    cube->transform().SetPosition({0, 0, 4});
    auto material = Material::Create("Unlit/Color");
    material->SetColor(Color::Red());
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    Step();

    std::vector<platform::GallerySaveOutcome> outcomes;
    EXPECT_EQ(app::ImageSaving::SaveScreenshot(*camera, 200, 100, "PNG", "ignored",
                                               [&](const auto& o) { outcomes.push_back(o); }),
              platform::GalleryPermission::Granted);
    // The outcome is read only after both steps: the wait lets the save finish, and the frame
    // after it gives the callback its turn.
    platform::GallerySaver::Current().WaitUntilIdle();
    Step();
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0].saved) << outcomes[0].error;
    EXPECT_EQ(outcomes[0].path.parent_path().filename(), app::ImageSaving::kAlbum);
    EXPECT_EQ(outcomes[0].path.extension(), ".png");

    auto photo = Texture2D::Load(outcomes[0].path.string());
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width(), 200);
    EXPECT_EQ(photo->height(), 100);
    // The centre of a 200 by 100 picture falls on the cube; pixel (3, 3) sees only background.
    EXPECT_TRUE(Near(photo->GetPixel(100, 50), Color::Red()));
    const Color corner = photo->GetPixel(3, 3);
    EXPECT_TRUE(Near(corner, Color::Black()));
    EXPECT_EQ(corner.a, 1.f) << "photos are opaque";
}

}  // namespace
