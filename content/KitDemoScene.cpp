/*
 * Assembles a demo of the interface kit on one canvas, entirely in code. The scene builder first
 * sets up pointer input and the canvas, then the status label, because the buttons made after it
 * keep a reference to it and write their clicks there. The toggles likewise come before the submit
 * button whose gate receives them. The ring, the rich-text label and the frame-rate monitor stand
 * apart from this and run without input.
 */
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
#include "app/tween/InterfaceTweeners.h"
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
#include "platform/fps_monitor.h"
#include "platform/shapes.h"
#include "platform/text.h"

#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
namespace ui = Vantorel::UI;

const ui::SelectableColorsData kButtonColors{
    Color(0.16f, 0.42f, 0.66f), Color(0.25f, 0.55f, 0.82f), Color(0.1f, 0.28f, 0.45f), Color(0.5f, 0.5f, 0.5f, 0.5f)};
// Toggles use this set as their active colours and the button set for their other state, so an
// unselected toggle looks like a button.
const ui::SelectableColorsData kToggleOnColors{
    Color(0.1f, 0.6f, 0.45f), Color(0.2f, 0.72f, 0.56f), Color(0.05f, 0.4f, 0.3f), Color(0.5f, 0.5f, 0.5f, 0.5f)};

// A rounded button face with a light border and a soft drop shadow.
platform::RoundedRect* MakeButtonFace(SceneObject* parent, const std::string& name, Vector2 position, Vector2 size) {
    auto* face = MakePanel<platform::RoundedRect>(parent, name, position, size);
    // The radius follows the height, so faces of different sizes look alike: 21 for a height of
    // 60, 17.5 for 50.
    face->cornerRadius = size.y * 0.35f;
    face->borderWidth = 3;
    face->borderColor = Color(0.85f, 0.95f, 1.f, 0.9f);
    face->shadow.color = Color(0, 0, 0, 0.45f);
    return face;
}

// A button with colour states, the punch and the click sound; its click is written to the
// status label.
ui::ButtonEventController* MakeButton(SceneObject* canvas, const std::string& name, Vector2 position,
                                      ui::TextPopulator* status) {
    engine::Image* image = MakeButtonFace(canvas, name, position, {220, 60});
    SceneObject* o = image->sceneObject();
    // The label must stay the button's first child: BuildKitDemo finds the one on Play by index 0.
    MakeLabel(o, name);
    o->AddComponent<engine::Button>();
    auto* controller = o->AddComponent<ui::ButtonEventController>();
    auto* colours = o->AddComponent<ui::ButtonColorBehaviour>();
    ui::ColorData entry;
    entry.graphic = image;
    entry.colors = kButtonColors;
    colours->colorData.push_back(entry);
    o->AddComponent<ui::GeneralButtonAnimation>();
    o->AddComponent<ui::ButtonSFXBase>()->buttonClickSFX = engine::Resources::LoadSound("Click");
    // The click handler lives on after this call, so it copies `name`, which may refer to a
    // temporary string, and holds the label through a reference that is tested on each click.
    engine::Ref<ui::TextPopulator> statusRef(status);
    controller->onClick.Add(controller, [statusRef, name] {
        if (!statusRef) return;
        // The old message is reset before the new text is set, and populating comes last, so the
        // label types the message of the latest click.
        statusRef->Reset();
        statusRef->textContent = "Clicked " + name;
        statusRef->Populate(false);
    });
    return controller;
}

// Follows the same steps as MakeButton, but with two colour sets, and with neither a click sound
// nor a line in the status label.
engine::Ref<ui::ToggleEventController> MakeToggle(SceneObject* canvas, const std::string& name, Vector2 position) {
    engine::Image* image = MakeButtonFace(canvas, name, position, {160, 50});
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
    // The camera is made before the mouse, which is given it while being configured.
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
    // The panel is only a backdrop for text, so it is kept from catching pointers.
    statusPanel->raycastTarget = false;
    auto* status = statusPanel->sceneObject()->AddComponent<ui::TextPopulator>();
    status->contentText = MakeLabel(statusPanel->sceneObject(), "");

    // With a width of 220 and centres at -130 and 130, the two buttons leave a gap of 40 between
    // them.
    ui::ButtonEventController* play = MakeButton(canvas, "Play", {-130, 100}, status);
    MakeButton(canvas, "Info", {130, 100}, status);

    // Play lifts its label while hovered.
    auto* hover = play->sceneObject()->AddComponent<ui::OnPointerAnimation>();
    ui::AnimateValues lift;
    lift.animate = true;
    // The animation moves the label's rectangle, not the button's, so the face and the area that
    // takes the pointer stay still while the text rises by 6 units.
    lift.rect = play->sceneObject()->transform().GetChild(0)->sceneObject()->GetComponent<engine::InterfaceRect>();
    lift.endVector = {0, 6, 0};
    hover->positions.push_back(lift);

    std::vector<engine::Ref<ui::ToggleEventController>> choices;
    const char* names[] = {"Whales", "Sharks", "Reefs"};
    // The centres fall at x = -180, 0 and 180; at a width of 160 that leaves 20 between
    // neighbours.
    for (int i = 0; i < 3; ++i) choices.push_back(MakeToggle(canvas, names[i], {-180.f + 180.f * i, 0}));

    ui::ButtonEventController* submit = MakeButton(canvas, "Submit", {0, -100}, status);
    auto* gate = submit->sceneObject()->AddComponent<ui::ButtonInteractableToggleIsOn>();
    // The gate gets its own copy of the list, so toggles added to `choices` after this line would
    // not count for it.
    gate->toggles = choices;

    // A dwell ring filling clockwise from the top, over a faint track, again and again.
    auto* track = MakePanel<platform::Circle>(canvas, "RingTrack", {-420, 100}, {110, 110});
    track->ringThickness = 12;
    track->color = Color(1, 1, 1, 0.2f);
    track->raycastTarget = false;
    // Position, size and thickness repeat those of the track, so the ring covers it exactly;
    // change them in both places. Being created later puts it on top.
    auto* ring = MakePanel<platform::Circle>(canvas, "Ring", {-420, 100}, {110, 110});
    ring->ringThickness = 12;
    ring->color = Color(0.35f, 0.85f, 1.f);
    // The fill method and origin take effect only with the filled image type.
    ring->type = engine::ImageType::Filled;
    ring->fillMethod = engine::FillMethod::Radial360;
    ring->fillOrigin = static_cast<int>(engine::FillOrigin360::Top);
    ring->raycastTarget = false;
    // The tween drives the fill amount from empty to full in 2 seconds, and the loop style then
    // starts it from empty again.
    ring->sceneObject()->AddConfigured<app::ImageFillTweener>([ring](app::ImageFillTweener& t) {
        t.image = ring;
        t.from = 0;
        t.to = 1;
        t.duration = 2;
        t.tweenStyle = app::TweenStyle::Loop;
        t.playOnAwake = true;
    });

    // A rich-text label that sizes itself to its box; its plain text pulses in colour.
    auto* richPanel = MakePanel<platform::RoundedRect>(canvas, "RichPanel", {0, -200}, {560, 70});
    richPanel->color = Color(0, 0, 0, 0.45f);
    richPanel->cornerRadius = 16;
    richPanel->raycastTarget = false;
    SceneObject* richObject = SceneObject::Create("RichLabel", &richPanel->sceneObject()->transform());
    auto* richRect = engine::InterfaceRect::Of(richObject);
    richRect->SetAnchorMin({0, 0});
    richRect->SetAnchorMax({1, 1});
    // With the anchors on the panel's corners, the negative delta is a margin: 560 by 70 becomes
    // 536 by 58, or 12 units free at each side and 6 above and below.
    richRect->SetSizeDelta({-24, -12});
    auto* rich = richObject->AddComponent<platform::Label>();
    rich->text = "Humpbacks sing <b>for hours</b>: <color=#FFD24A>songs</color> <size=28>travel</size> "
                 "<color=#7FE3FF>far</color> in the deep.";
    rich->alignment = engine::TextAnchor::MiddleCenter;
    // The size is chosen between 12 and 30 to fit the box; text too long even at 12 ends in an
    // ellipsis.
    rich->autoSize = true;
    rich->minSize = 12;
    rich->maxSize = 30;
    rich->overflow = platform::TextOverflow::Ellipsis;
    rich->raycastTarget = false;
    richObject->AddConfigured<app::RichTextColourTweener>([rich](app::RichTextColourTweener& t) {
        t.text = rich;
        t.from = Color::White();
        t.to = Color(0.7f, 0.9f, 1.f);
        t.duration = 1.5f;
        t.tweenStyle = app::TweenStyle::PingPong;
        t.playOnAwake = true;
    });

    // The frame-rate monitor in the top-right corner.
    SceneObject* monitor = SceneObject::Create("FpsMonitor", &canvas->transform());
    auto* monitorRect = engine::InterfaceRect::Of(monitor);
    monitorRect->SetAnchorMin({1, 1});
    monitorRect->SetAnchorMax({1, 1});
    // A pivot in the top-right corner makes the offset below count from corner to corner, so the
    // monitor keeps 10 units from both edges. With a centred pivot, part of it would lie off the
    // canvas.
    monitorRect->SetPivot({1, 1});
    monitorRect->SetSizeDelta({370, 70});
    monitorRect->SetAnchoredPosition({-10, -10});
    monitor->AddComponent<platform::FpsMonitor>();
}

}  // namespace

// Only hands over the name and the builder; the objects are made when the scene is built.
void RegisterKitDemoScene() { engine::SceneManager::RegisterScene(kKitDemoScene, BuildKitDemo); }

}  // namespace content
