/*
 * Assembles three sets of menu controls in code and wires them to the app's behaviours: gaze
 * buttons standing in the world, a gutter on its own canvas, and a button back to the user menu. A
 * gaze button joins a collider, a dwell component and an ordinary Button, so a finished dwell
 * arrives as a click that runs the action and then refreshes the caption. The gutter is built once
 * per orientation, and both layouts point at one MiniMenuController, which is therefore created
 * first and activated last. The builders keep no state: what they make hangs under the parent
 * passed in.
 */
#include "content/MenuStandInParts.h"

#include "app/core/BuildSetup.h"
#include "app/core/popups/GlobalPopUpManager.h"
#include "app/gaze/GazeButtonSimpleClick.h"
#include "app/menu/GutterController.h"
#include "app/menu/MenuManager.h"
#include "app/menu/MiniMenuController.h"
#include "app/menu/ViewerModeSwitch.h"
#include "app/server/ErrorHandler.h"
#include "content/InterfaceParts.h"
#include "content/SceneWidgets.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/shapes.h"

#include <functional>
#include <string>

namespace content {
namespace {

using app::ExperienceControlType;
using engine::Color;
using engine::SceneObject;

// Slate and amber: apart from the teal and coral of the cube's world, which the camera-file
// test finds on screen by colour.
const Color kButtonColour{0.24f, 0.26f, 0.42f, 0.9f};
const Color kSelectedColour{0.85f, 0.62f, 0.2f, 1.f};
const Color kRingColour{1.f, 0.85f, 0.3f, 1.f};

// A gaze button: a box the gaze ray hits, with a world canvas on its face showing its label
// and the ring that fills while it is looked at. `onFire` runs when the dwell completes.
void DwellButton(engine::Transform* parent, const std::string& name, engine::Vector3 position,
                 const std::function<std::string()>& label, std::function<void()> onFire) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform().SetLocalPosition(position);
    o->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.3f, 0.05f};

    // The canvas is laid out in 500 by 300 units and scaled by 0.001, which gives 0.5 by 0.3, the
    // same face as the collider. Change one size without the other and the gaze hits beside the
    // drawn panel or misses its rim. The box is 0.05 deep, so its near side lies at z -0.025; at
    // -0.03 the face stands just in front of it.
    SceneObject* face = SceneObject::Create("Face", &o->transform());
    face->transform().SetLocalPosition({0, 0, -0.03f});
    face->transform().SetLocalScale(engine::Vector3(0.001f));
    face->AddComponent<engine::Canvas>()->renderMode = engine::CanvasRenderMode::WorldSpace;
    engine::InterfaceRect::Of(face)->SetSizeDelta({500, 300});
    auto* background = MakePanel<platform::RoundedRect>(face, "Background", {0, 0}, {500, 300});
    background->cornerRadius = 40;
    background->color = kButtonColour;
    // The ring is created after the background so that it lies over it. Its fill starts at zero,
    // and the dwell component below receives it as the image to fill.
    auto* ring = MakePanel<platform::Circle>(face, "Ring", {0, 10}, {140, 140});
    ring->ringThickness = 13;
    ring->color = kRingColour;
    ring->type = engine::ImageType::Filled;
    ring->fillMethod = engine::FillMethod::Radial360;
    ring->fillOrigin = static_cast<int>(engine::FillOrigin360::Top);
    ring->SetFillAmount(0);
    engine::Image* caption = MakePanel(face, "Caption", {0, -100}, {480, 80});
    // Fully transparent: this panel only gives the text its place under the ring.
    caption->color = {0, 0, 0, 0};
    engine::Text* text = MakeLabel(caption->sceneObject(), label(), 40);

    auto* button = o->AddComponent<engine::Button>();
    // The click holds a weak reference because the label can be gone by the time it runs, and
    // onFire may itself tear down the scene; hence a test before the action and another after it.
    // The label function is asked again since its answer can change: once the mode goes from Phone
    // to Goggles, the caption turns from "Goggles" to "Phone".
    engine::Ref<engine::Text> textRef(text);
    button->onClick.Add(button, [textRef, onFire, label] {
        if (!textRef) return;
        onFire();
        if (textRef) textRef->text = label();
    });
    auto* dwell = o->AddComponent<app::GazeButtonSimpleClick>();
    dwell->loadTime = 1.5f;
    dwell->loadingImage = ring;
    dwell->button = button;
}

// One layout of the gutter: the two mode buttons and a settings button along one edge, and a
// settings panel that slides in from below.
app::GutterController* GutterLayout(SceneObject* gutter, const std::string& name, engine::Vector2 anchor,
                                    engine::Vector2 inward, engine::Vector2 step, app::MiniMenuController* menu) {
    // `anchor` is the point of the screen the strip hangs on, `inward` the offset of the middle
    // control from that point, and `step` the distance from one control to the next. The layout is
    // left inactive here, so whoever holds the returned controller decides when it shows.
    SceneObject* o = SceneObject::CreateInactive(name, &gutter->transform());
    auto* rect = engine::InterfaceRect::Of(o);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    auto* layout = o->AddComponent<app::GutterController>();

    SceneObject* strip = SceneObject::Create("Default", &o->transform());
    auto* stripRect = engine::InterfaceRect::Of(strip);
    stripRect->SetAnchorMin(anchor);
    stripRect->SetAnchorMax(anchor);
    stripRect->SetPivot(anchor);
    stripRect->SetSizeDelta({0, 0});
    auto selected = std::make_shared<engine::Texture2D>(1, 1, "Selected");
    selected->Fill(kSelectedColour);
    auto idle = std::make_shared<engine::Texture2D>(1, 1, "NotSelected");
    idle->Fill(kButtonColour);
    const auto selectedSprite = engine::Sprite::FromTexture(selected);
    const auto idleSprite = engine::Sprite::FromTexture(idle);
    const struct {
        const char* label;
        ExperienceControlType type;
    } modes[] = {{"Phone", ExperienceControlType::Phone}, {"Goggles", ExperienceControlType::Goggles}};
    // In portrait, inward (0, 44) less step (170, 0) starts at (-170, 44); the loop then reaches
    // (0, 44), and the settings button lands on (170, 44). Controls 150 wide leave gaps of 20.
    engine::Vector2 at = inward - step;  // three controls centred on the anchor
    for (const auto& m : modes) {
        engine::Image* image = MakePanel(strip, m.label, at, {150, 56});
        image->sprite = idleSprite;
        MakeLabel(image->sceneObject(), m.label);
        auto* mode = image->sceneObject()->AddComponent<app::ViewerModeSwitch>();
        mode->miniMenuController = menu;
        mode->desiredControlType = m.type;
        mode->backgroundImage = image;
        mode->buttonSprites = {idleSprite, selectedSprite};
        // The click goes through a weak reference, so a switch that has been destroyed is skipped.
        engine::Ref<app::ViewerModeSwitch> target(mode);
        image->sceneObject()->AddComponent<engine::Button>()->onClick.Add(mode, [target] {
            if (target) target->SwitchToModeType();
        });
        layout->viewModes.emplace_back(mode);
        at += step;
    }
    engine::Image* settingsButton = MakePanel(strip, "SettingsButton", at, {150, 56});
    settingsButton->color = {0.2f, 0.2f, 0.25f, 1.f};
    MakeLabel(settingsButton->sceneObject(), "Settings");
    layout->SwitchToSettingsUIButton = settingsButton->sceneObject()->AddComponent<engine::Button>();

    engine::Image* settings = MakePanel(o, "Settings", {0, -400}, {420, 220});
    auto* settingsRect = settings->sceneObject()->GetComponent<engine::InterfaceRect>();
    settingsRect->SetAnchorMin({0.5f, 0.5f});
    settingsRect->SetAnchorMax({0.5f, 0.5f});
    settings->color = {0.04f, 0.16f, 0.26f, 0.95f};
    engine::Image* info = MakePanel(settings->sceneObject(), "Info", {0, 40}, {400, 80});
    info->color = {0, 0, 0, 0};
    MakeLabel(info->sceneObject(), "Phone: touch and tilt. Goggles: look to select.", 18);
    engine::Image* back = MakePanel(settings->sceneObject(), "Back", {0, -60}, {150, 50});
    back->color = kButtonColour;
    MakeLabel(back->sceneObject(), "Back");
    layout->SwitchToDefaultUIButton = back->sceneObject()->AddComponent<engine::Button>();
    // The order counts: the strip is entry 0 and the settings panel entry 1.
    layout->UI_Panels = {strip, settings->sceneObject()};
    layout->offScreenPosition = -1500;  // below the bottom edge of screens up to 3000 pixels tall
    return layout;
}

}  // namespace

void BuildDwellRow(engine::Transform* parent) {
    SceneObject* row = SceneObject::Create("DwellRow", parent);
    row->transform().SetLocalPosition({0, 1.15f, -0.5f});
    row->transform().SetLocalRotation(engine::Math::Euler(20, 0, 0));  // faces the camera above
    // The caption names the mode a click leads to, not the current one. Caption and action both
    // treat whatever is not Phone as Goggles, so they must be changed together. At x -0.7, 0 and
    // 0.7 the three buttons, each 0.5 wide, stand 0.2 apart.
    DwellButton(
        &row->transform(), "ModeButton", {-0.7f, 0, 0},
        [] { return app::BuildSetup::CurrentControlType() == ExperienceControlType::Phone ? std::string("Goggles") : std::string("Phone"); },
        [] {
            // BuildSetup may be absent, so this is asked before Instance is used; the click then
            // changes nothing.
            if (!app::BuildSetup::IsAvailable()) return;
            app::BuildSetup* build = app::BuildSetup::Instance();
            build->SetControlType(build->controlType() == ExperienceControlType::Phone ? ExperienceControlType::Goggles
                                                                                       : ExperienceControlType::Phone);
        });
    DwellButton(
        &row->transform(), "UpgradeNoticeButton", {0, 0, 0}, [] { return std::string("Upgrade notice"); },
        [] {
            app::GlobalPopUpManager::Instance()->OpenPopUp(app::GlobalPopUpManager::kUpgradePopUp, "");
        });
    DwellButton(
        &row->transform(), "ServerErrorButton", {0.7f, 0, 0}, [] { return std::string("Server error"); },
        [] { app::ErrorHandler::HandleErrorMessageResponse(410, nullptr); });
}

void BuildMiniMenu(engine::Transform* parent) {
    SceneObject* gutter = SceneObject::Create("Gutter", parent);
    auto* canvas = gutter->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 800;
    gutter->AddComponent<engine::GraphicRaycaster>();
    // The controller object stays inactive until its gutter and both layouts are assigned, so
    // activation finds them in place. It has to exist before the layouts are built, because their
    // mode switches store the pointer to it.
    SceneObject* menuObject = SceneObject::CreateInactive("MiniMenuController", parent);
    auto* menu = menuObject->AddComponent<app::MiniMenuController>();
    menu->gutterParent = gutter;
    menu->gutterControllers = {
        GutterLayout(gutter, "Portrait", {0.5f, 0.f}, {0, 44}, {170, 0}, menu),     // along the bottom edge
        GutterLayout(gutter, "Landscape", {1.f, 0.5f}, {-90, 0}, {0, -76}, menu),  // down the right edge
    };
    menuObject->SetActive(true);
}

engine::SceneObject* BuildReturnButton(engine::Transform* parent, app::MenuManager* menu) {
    SceneObject* canvas = SceneObject::Create("ReturnCanvas", parent);
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 800;
    canvas->AddComponent<engine::GraphicRaycaster>();
    engine::Button* button = AddButton(canvas, "ReturnButton", "Account", {0.f, 1.f}, {12.f, -84.f}, {150.f, 50.f});
    button->onClick.Add(menu, &app::MenuManager::ReturnToUserMenu);
    // The caller gets the button's object, not the canvas; hiding it leaves the empty canvas
    // active.
    return button->sceneObject();
}

}  // namespace content
