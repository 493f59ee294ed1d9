#pragma once
// A running engine with the build settings, the application manager and a camera rig whose
// two cameras and AR tracker sit under it, as the base scene holds them.
#include "app/camera/CameraRig.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "tests/support/EngineTest.h"

#include <vector>

namespace app_test {

class CameraRigFixture : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        CreateManagers();
    }
    void CreateManagers() {
        build_ = engine::SceneObject::Create("BuildSetup")->AddComponent<app::BuildSetup>();
        manager_ = engine::SceneObject::Create("AppManager")->AddComponent<app::AppManager>();
    }

    // Builds the rig inactive so that its links are set before it is created.
    app::CameraRig* MakeRig(const std::string& device = "Default") {
        rigObject_ = engine::SceneObject::CreateInactive("CameraRig");
        normal_ = engine::SceneObject::Create("NormalCamera", &rigObject_->transform())
                      ->AddComponent<engine::Camera>();
        ar_ = engine::SceneObject::Create("ARCamera", &rigObject_->transform())
                  ->AddComponent<engine::Camera>();
        engine::SceneObject* trackerObject =
            engine::SceneObject::Create("Tracker", &rigObject_->transform());
        trackerObject->SetActive(false);
        tracker_ = trackerObject->AddComponent<ar::ArTracker>();
        rig_ = rigObject_->AddComponent<app::CameraRig>();
        rig_->normalCamera = normal_;
        rig_->arCamera = ar_;
        rig_->xrDevice = device;
        rig_->onCameraChange.Add(this, [this](engine::Camera* c) { cameraChanges_.push_back(c); });
        rigObject_->SetActive(true);
        return rig_;
    }

    void SetMode(app::ExperienceControlType type) { build_->SetControlType(type); }

    app::BuildSetup* build_ = nullptr;
    app::AppManager* manager_ = nullptr;
    engine::SceneObject* rigObject_ = nullptr;
    app::CameraRig* rig_ = nullptr;
    engine::Camera* normal_ = nullptr;
    engine::Camera* ar_ = nullptr;
    ar::ArTracker* tracker_ = nullptr;
    std::vector<engine::Camera*> cameraChanges_;
};

}  // namespace app_test
