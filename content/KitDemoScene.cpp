#include "content/KitDemoScene.h"

#include "content/InterfaceParts.h"

#include "VantorelEventSystem/MousePointerBehaviour.h"
#include "VantorelEventSystem/TouchableEventSystem.h"
#include "VantorelUI/ButtonColorBehaviour.h"
#include "VantorelUI/ButtonEventController.h"
#include "VantorelUI/ButtonInteractableToggleIsOn.h"
#include "VantorelUI/ButtonSFXBase.h"
#include "VantorelUI/ClickAnimations.h"
#include "VantorelUI/InterfaceFades.h"
#include "VantorelUI/OnPointerAnimation.h"
#include "VantorelUI/TextPopulator.h"
#include "VantorelUI/ToggleColorBehaviour.h"
#include "VantorelUI/ToggleEventController.h"
#include "platform/engine.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
namespace ui = Vantorel::UI;

const ui::SelectableColorsData kButtonColors{
    Color(0.16f, 0.42f, 0.66f), Color(0.25f, 0.55f, 0.82f), Color(0.1f, 0.28f, 0.45f), Color(0.5f, 0.5f, 0.5f, 0.5f)};
const ui::SelectableColorsData kToggleOnColors{
    Color(0.1f, 0.6f, 0.45f), Color(0.2f, 0.72f, 0.56f), Color(0.05f, 0.4f, 0.3f), Color(0.5f, 0.5f, 0.5f, 0.5f)};

// A button with colour states, the punch and the click sound; its click is written to the
// status label.
ui::ButtonEventController* MakeButton(SceneObject* canvas, const std::string& name, Vector2 position,
                                      ui::TextPopulator* status) {
    engine::Image* image = MakePanel(canvas, name, position, {220, 60});
    SceneObject* o = image->sceneObject();
    MakeLabel(o, name);
    o->AddComponent<engine::Button>();
    auto* controller = o->AddComponent<ui::ButtonEventController>();
    auto* colours = o->AddComponent<ui::ButtonColorBehaviour>();
    ui::ColorData entry;
    entry.graphic = image;
    entry.colors = kButtonColors;
    colours->colorData.push_back(entry);
    o->AddComponent<ui::GeneralButtonAnimation>();
    o->AddComponent<ui::ButtonSFXBase>()->buttonClickSFX =
        engine::AudioClip::Load(engine::Resources::FindFile("Sounds/Click.wav"));
    engine::Ref<ui::TextPopulator> statusRef(status);
    controller->onClick.Add(controller, [statusRef, name] {
        if (!statusRef) return;
        statusRef->Reset();
        statusRef->textContent = "Clicked " + name;
        statusRef->Populate(false);
    });
    return controller;
}

engine::Ref<ui::ToggleEventController> MakeToggle(SceneObject* canvas, const std::string& name, Vector2 position) {
    engine::Image* image = MakePanel(canvas, name, position, {160, 50});
    SceneObject* o = image->sceneObject();
    MakeLabel(o, name);
    o->AddComponent<engine::Toggle>();
    auto* controller = o->AddComponent<ui::ToggleEventController>();
    auto* colours = o->AddComponent<ui::ToggleColorBehaviour>();
    ui::ToggleColorData entry;
    entry.graphic = image;
    entry.colors = kButtonColors;
    entry.activeColors = kToggleOnColors;
    colours->colorData.push_back(entry);
    o->AddComponent<ui::GeneralToggleAnimation>();
    return controller;
}

void BuildKitDemo(engine::Scene&) {
    // The app's own event system, with the mouse (or first touch) as its pointer.
    SceneObject::Create("EventSystem")->AddComponent<Vantorel::Events::TouchableEventSystem>();
    auto* camera = SceneObject::Create("KitCamera")->AddComponent<engine::Camera>();
    SceneObject::Create("Mouse")->AddConfigured<Vantorel::Events::MousePointerBehaviour>(
        [camera](Vantorel::Events::MousePointerBehaviour& mouse) { mouse.m_Camera = camera; });

    SceneObject* canvas = SceneObject::Create("KitCanvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    canvas->AddComponent<engine::InterfaceGroup>();
    canvas->AddComponent<ui::FadeOnEnable>();
    canvas->AddComponent<engine::AudioSource>();    // the buttons' sounds play here
    canvas->AddComponent<engine::AudioListener>();  // the demo has no camera rig to hear with

    engine::Image* statusPanel = MakePanel(canvas, "Status", {0, 200}, {500, 50});
    statusPanel->color = Color(0, 0, 0, 0.4f);
    statusPanel->raycastTarget = false;
    auto* status = statusPanel->sceneObject()->AddComponent<ui::TextPopulator>();
    status->contentText = MakeLabel(statusPanel->sceneObject(), "");

    ui::ButtonEventController* play = MakeButton(canvas, "Play", {-130, 100}, status);
    MakeButton(canvas, "Info", {130, 100}, status);

    // Play lifts its label while hovered.
    auto* hover = play->sceneObject()->AddComponent<ui::OnPointerAnimation>();
    ui::AnimateValues lift;
    lift.animate = true;
    lift.rect = play->sceneObject()->transform().GetChild(0)->sceneObject()->GetComponent<engine::InterfaceRect>();
    lift.endVector = {0, 6, 0};
    hover->positions.push_back(lift);

    std::vector<engine::Ref<ui::ToggleEventController>> choices;
    const char* names[] = {"Whales", "Sharks", "Reefs"};
    for (int i = 0; i < 3; ++i) choices.push_back(MakeToggle(canvas, names[i], {-180.f + 180.f * i, 0}));

    ui::ButtonEventController* submit = MakeButton(canvas, "Submit", {0, -100}, status);
    auto* gate = submit->sceneObject()->AddComponent<ui::ButtonInteractableToggleIsOn>();
    gate->toggles = choices;
}

}  // namespace

void RegisterKitDemoScene() { engine::SceneManager::RegisterScene(kKitDemoScene, BuildKitDemo); }

}  // namespace content
