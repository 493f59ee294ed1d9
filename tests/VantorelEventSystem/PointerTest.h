#pragma once
// A running engine with a touchable event system, builders for world canvases, buttons and
// colliders in front of the origin, a pointer with scripted rays, and a component that records
// every event it receives.
#include "VantorelEventSystem/PointerEventHandlers.h"
#include "VantorelEventSystem/RangePointer.h"
#include "VantorelEventSystem/TouchableEventSystem.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace events_test {

using namespace engine;
using namespace Vantorel::Events;
using Ray = Vantorel::Events::Ray;

// Records the events it receives as short names ("enter", "click 2", "gaze 0.05", ...).
class EventRecorder : public Component,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IAdditionalPointerEnterHandler,
                      public IAdditionalPointerExitHandler,
                      public IGazeHandler {
public:
    std::vector<std::string> events;
    std::vector<float> gazeTimes;

    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData& e) override { events.push_back("click " + std::to_string(e.clickCount)); }
    void OnAdditionalPointerEnter(PointerEventData&) override { events.push_back("additional enter"); }
    void OnAdditionalPointerExit(PointerEventData&) override { events.push_back("additional exit"); }
    void OnGaze(GazePointerEventData& e) override { gazeTimes.push_back(e.gazeTime); }

    // The recorded events other than gaze, then cleared.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

// Records the drag family and drops its object receives.
class DragRecorder : public Component,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
public:
    std::vector<std::string> events;
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
    void OnDrop(PointerEventData&) override { events.push_back("drop"); }
};

// A pointer whose rays the test sets; a gaze record owned by nothing.
class ScriptedPointer : public Pointer {
public:
    ScriptedPointer() : Pointer(std::make_unique<GazePointerEventData>()) {}
    std::vector<Ray> rays{Ray(Vec3::zero, Vec3::forward)};
    int GetRayCount() const override { return static_cast<int>(rays.size()); }
    Ray GetRay(int index) override { return rays[static_cast<std::size_t>(index)]; }

    void AimAt(const Vector3& target) { rays = {Ray(Vec3::zero, target)}; }
    GazePointerEventData& gaze() const { return static_cast<GazePointerEventData&>(*data); }
    SceneObject* current() const { return data->pointerCurrentRaycast.sceneObject.get(); }
};

class PointerTest : public testing_support::EngineTest {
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
    void MakeEventSystem() { system_ = SceneObject::Create("EventSystem")->AddComponent<TouchableEventSystem>(); }

    std::shared_ptr<ScriptedPointer> AddPointer() {
        auto p = std::make_shared<ScriptedPointer>();
        system_->pointers.push_back(p);
        return p;
    }

    // A world canvas facing away from the origin, `distance` ahead of it, 1 pixel = 0.01 units.
    Canvas* MakeWorldCanvas(const std::string& name, float distance, Vector3 offset = Vec3::zero) {
        SceneObject* o = SceneObject::Create(name);
        o->SetLayer(Layers::kUI);
        auto* canvas = o->AddConfigured<Canvas>([](Canvas& c) { c.renderMode = CanvasRenderMode::WorldSpace; });
        o->AddComponent<GraphicRaycaster>();
        o->transform().SetPosition(offset + Vector3(0, 0, distance));
        o->transform().SetLocalScale(Vector3(0.01f));
        return canvas;
    }

    // A 1 x 1 unit image at `position` (units across the canvas) that records its events.
    EventRecorder* MakeTarget(Canvas* canvas, const std::string& name, Vector2 position = {0, 0}) {
        SceneObject* o = SceneObject::Create(name, &canvas->transform());
        o->SetLayer(Layers::kUI);
        o->AddComponent<Image>();
        auto* rect = o->GetComponent<InterfaceRect>();
        rect->SetSizeDelta({100, 100});
        rect->SetAnchoredPosition(position * 100.f);
        return o->AddComponent<EventRecorder>();
    }

    SceneObject* MakeCube(const std::string& name, Vector3 position, int layer = 0) {
        SceneObject* o = SceneObject::Create(name);
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        o->AddComponent<BoxCollider>();
        return o;
    }

    // Presses (and releases, with `release`) in the next frame.
    void Press(ScriptedPointer& p, bool release = false) {
        p.pressed = true;
        p.released = release;
        Step();
    }
    void Release(ScriptedPointer& p) {
        p.released = true;
        Step();
    }

    TouchableEventSystem* system_ = nullptr;
};

}  // namespace events_test
