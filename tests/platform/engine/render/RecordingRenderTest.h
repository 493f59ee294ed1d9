#pragma once
// An engine test whose render step draws into a RecordingBackend, with a helper for the
// cameras most tests look through.
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/RenderPipeline.h"

#include "tests/platform/engine/render/RecordingBackend.h"
#include "tests/support/EngineTest.h"

#include <memory>
#include <string>

namespace testing_support {

class RecordingRenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto backend = std::make_unique<RecordingBackend>();
        backend_ = backend.get();
        engine::RenderPipeline::SetBackend(std::move(backend));
    }

    // A camera ten units behind the origin, looking along +z.
    engine::Camera* MakeCamera(const std::string& name, float depth = 0) {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        object->transform().SetPosition({0, 0, -10});
        engine::Camera* camera = object->AddComponent<engine::Camera>();
        camera->depth = depth;
        return camera;
    }

    RecordingBackend* backend_ = nullptr;
};

}  // namespace testing_support
