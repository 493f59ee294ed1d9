#pragma once
// A running engine with an event system driven by the scripted pointer, and builders for
// canvases and graphics on it.
#include "platform/engine/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/PointerInputModule.h"
#include "tests/support/EngineTest.h"

namespace testing_support {

class InterfaceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEventSystem();
    }
    // A fresh engine with its own event system.
    void Restart() {
        RestartEngine();
        MakeEventSystem();
    }
    void MakeEventSystem() {
        engine::SceneObject* o = engine::SceneObject::Create("EventSystem");
        system_ = o->AddComponent<engine::EventSystem>();
        o->AddComponent<engine::PointerInputModule>();
    }

    engine::Canvas* MakeCanvas(const std::string& name,
                               engine::CanvasRenderMode mode = engine::CanvasRenderMode::ScreenSpaceOverlay,
                               int sortingOrder = 0) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        auto* canvas = o->AddConfigured<engine::Canvas>([&](engine::Canvas& c) {
            c.renderMode = mode;
            c.sortingOrder = sortingOrder;
        });
        o->AddComponent<engine::GraphicRaycaster>();
        return canvas;
    }

    // An image of `size` centred at `position` (pixels from the canvas centre).
    engine::Image* MakeImage(engine::SceneObject* parent, const std::string& name, engine::Vector2 position,
                             engine::Vector2 size = {100, 100}) {
        engine::SceneObject* o = engine::SceneObject::Create(name, &parent->transform());
        auto* image = o->AddComponent<engine::Image>();
        auto* rect = o->GetComponent<engine::InterfaceRect>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return image;
    }

    engine::Camera* MakeCamera(const std::string& name, engine::Vector3 position = {0, 0, 0}) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->transform().SetPosition(position);
        return o->AddComponent<engine::Camera>();
    }

    // The screen centre, where overlay images at the canvas centre sit.
    static engine::Vector2 Centre() {
        return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    }

    // Presses at `point` in the next frame and releases in the one after.
    void Tap(engine::Vector2 point) {
        script_.Pointer(frame() + 1, point);
        Steps(2);
    }

    engine::EventSystem* system_ = nullptr;
};

}  // namespace testing_support
