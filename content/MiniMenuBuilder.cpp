/*
 * Builds the on-screen mini menu and the button back to the user menu, and connects both to the
 * app's menu classes. BuildMiniMenu makes the canvas and an inactive MiniMenuController, has
 * GutterLayout build a portrait and a landscape version of the same controls, then activates the
 * controller. A click on a mode button goes to its ViewerModeSwitch, which knows that controller;
 * the settings and back buttons are handed to the layout's GutterController without an action of
 * their own.
 */
#include "content/MiniMenuBuilder.h"

#include "app/menu/GutterController.h"
#include "app/menu/MenuManager.h"
#include "app/menu/MiniMenuController.h"
#include "app/menu/ViewerModeSwitch.h"
#include "content/InterfaceParts.h"
#include "content/SceneWidgets.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/shapes.h"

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

// One layout of the gutter: the two mode buttons and a settings button along one edge, and a
// settings panel that slides in from below.
app::GutterController* GutterLayout(SceneObject* gutter, const std::string& name, engine::Vector2 anchor,
                                    engine::Vector2 inward, engine::Vector2 step, app::MiniMenuController* menu) {
    // Stretched over the whole gutter with no margin, so that the strip and the settings panel
    // inside it can be anchored to any edge or to the centre of the screen.
    SceneObject* o = SceneObject::CreateInactive(name, &gutter->transform());
    auto* rect = engine::InterfaceRect::Of(o);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    auto* layout = o->AddComponent<app::GutterController>();

    // The strip is a rectangle of zero size on the anchor point. Its children therefore take their
    // offsets from that point, whatever the screen's size.
    SceneObject* strip = SceneObject::Create("Default", &o->transform());
    auto* stripRect = engine::InterfaceRect::Of(strip);
    stripRect->SetAnchorMin(anchor);
    stripRect->SetAnchorMax(anchor);
    stripRect->SetPivot(anchor);
    stripRect->SetSizeDelta({0, 0});
    // One-pixel textures filled with a flat colour serve as button faces, since the switch is
    // given sprites rather than colours. Both mode buttons of a layout share the pair, idle at
    // index 0 and selected at index 1.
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
    // In landscape, inward (-90, 0) less step (0, -76) starts at (-90, 76); the next places are
    // (-90, 0) and (-90, -76). Controls 56 high leave gaps of 20, so a taller button needs a
    // longer step.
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
        engine::Ref<app::ViewerModeSwitch> target(mode);
        image->sceneObject()->AddComponent<engine::Button>()->onClick.Add(mode, [target] {
            if (target) target->SwitchToModeType();
        });
        layout->viewModes.emplace_back(mode);
        at += step;
    }
    // The loop has already moved `at` past both modes, so this is the third place. A further mode
    // in the table would push the settings button on and put the row off centre.
    engine::Image* settingsButton = MakePanel(strip, "SettingsButton", at, {150, 56});
    settingsButton->color = {0.2f, 0.2f, 0.25f, 1.f};
    MakeLabel(settingsButton->sceneObject(), "Settings");
    layout->SwitchToSettingsUIButton = settingsButton->sceneObject()->AddComponent<engine::Button>();

    // A child of the layout, not of the strip, so either panel can be moved or hidden without the
    // other.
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
    layout->UI_Panels = {strip, settings->sceneObject()};
    layout->offScreenPosition = -1500;  // below the bottom edge of screens up to 3000 pixels tall
    return layout;
}

}  // namespace

void BuildMiniMenu(engine::Transform* parent) {
    SceneObject* gutter = SceneObject::Create("Gutter", parent);
    auto* canvas = gutter->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 800;
    gutter->AddComponent<engine::GraphicRaycaster>();
    // Created first because the switches need its address, and activated last so that it does not
    // start with an empty list of layouts.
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
    // The same sorting order as the gutter's canvas, well above the 10 of the onboarding canvas.
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 800;
    canvas->AddComponent<engine::GraphicRaycaster>();
    engine::Button* button = AddButton(canvas, "ReturnButton", "Account", {0.f, 0.f}, {12.f, 40.f}, {150.f, 50.f});
    button->onClick.Add(menu, &app::MenuManager::ReturnToUserMenu);
    return button->sceneObject();
}

}  // namespace content
