/*
 * Lays out the pop-ups from shared helpers: a dimmed sheet with a centred panel, lines of text and
 * buttons. The upgrade and connection pop-ups are only registered as template functions, under
 * paths made from GlobalPopUpManager's folder and names, so registration has to come before
 * anything asks for them. BuildPopUps creates the live part: the canvas for pop-ups, its manager,
 * the server-error dialog with its canvas hidden, and the connection monitor.
 */
#include "content/PopUpBuilder.h"

#include "app/core/popups/ErrorUIController.h"
#include "app/core/popups/GlobalPopUpManager.h"
#include "app/core/popups/InternetConnectionPopUp.h"
#include "app/core/popups/ServerConnectionMonitor.h"
#include "app/core/popups/UpgradePopUp.h"
#include "app/server/ServerRecords.h"
#include "content/GeneratedTextures.h"
#include "content/InterfaceParts.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/InterfaceRect.h"

#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;

// The store pages of the app: index 0 everywhere but Android, index 1 on Android.
const std::vector<std::string> kStorePages = {"https://tidewander.example/download",
                                              "https://tidewander.example/download/android"};
const Color kPanelColour{0.04f, 0.16f, 0.26f, 0.95f};
const Color kButtonColour{0.24f, 0.26f, 0.42f, 1.f};

// A root that fills its canvas, dimming what is behind it, with a centred message panel.
SceneObject* Sheet(const std::string& name, SceneObject*& panel) {
    // The sheet starts without a parent, and its anchors make it fill whichever canvas it is later
    // put under.
    SceneObject* root = SceneObject::Create(name);
    auto* rect = engine::InterfaceRect::Of(root);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    root->AddComponent<engine::Image>()->color = {0, 0, 0, 0.5f};
    engine::Image* box = MakePanel(root, "Panel", {0, 0}, {560, 260});
    box->color = kPanelColour;
    // Callers get two objects: controls go on the panel, while the component that runs the pop-up
    // goes on the returned root.
    panel = box->sceneObject();
    return root;
}

// The height y counts from the middle of the panel, upwards positive. A strip is 60 high and the
// panel 260, so y between -100 and 100 keeps it inside.
engine::Text* Line(SceneObject* panel, const std::string& name, const std::string& text, float y, int size = 22) {
    engine::Image* strip = MakePanel(panel, name, {0, y}, {520, 60});
    strip->color = {0, 0, 0, 0};
    strip->raycastTarget = false;
    return MakeLabel(strip->sceneObject(), text, size);
}

engine::Button* ButtonOn(SceneObject* panel, const std::string& name, const std::string& text, float y) {
    engine::Image* image = MakePanel(panel, name, {0, y}, {220, 56});
    image->color = kButtonColour;
    MakeLabel(image->sceneObject(), text);
    return image->sceneObject()->AddComponent<engine::Button>();
}

SceneObject* UpgradeTemplate() {
    SceneObject* panel = nullptr;
    SceneObject* root = Sheet("Upgrade Pop Up", panel);
    Line(panel, "Title", "A newer Tidewander is available", 70, 26);
    Line(panel, "Message", "Please update the app from the store.", 20);
    auto* popUp = root->AddComponent<app::UpgradePopUp>();
    engine::Ref<app::UpgradePopUp> target(popUp);
    // The handler checks its Ref at the time of the click and does nothing once the pop-up is
    // gone.
    ButtonOn(panel, "Close", "Later", -70)->onClick.Add(popUp, [target] {
        if (target) target->Close("");
    });
    return root;
}

SceneObject* ConnectionTemplate() {
    SceneObject* panel = nullptr;
    SceneObject* root = Sheet("Internet Connection Pop Up", panel);
    Line(panel, "Title", "No connection to the server", 70, 26);
    Line(panel, "Message", "Trying again in", 15);
    auto* popUp = root->AddComponent<app::InternetConnectionPopUp>();
    // The component gets just this label, which starts empty. No button is added, so the user
    // cannot dismiss this pop-up from its panel.
    popUp->countdownLabel = Line(panel, "Countdown", "", -55, 40);
    return root;
}

// A hidden overlay canvas that controls can be pressed on.
SceneObject* OverlayCanvas(const std::string& name, engine::Transform* parent, int sortingOrder) {
    // The canvas comes back active. BuildErrorDialog switches its own off when it is finished.
    SceneObject* o = SceneObject::Create(name, parent);
    o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    o->AddComponent<engine::GraphicRaycaster>();
    return o;
}

void BuildErrorDialog(engine::Transform* parent) {
    SceneObject* host = SceneObject::Create("ErrorDialog", parent);
    // Order 940 keeps the dialog below the pop-up canvas at 950, so a pop-up covers it when both
    // show.
    SceneObject* canvas = OverlayCanvas("ErrorDialogCanvas", &host->transform(), 940);
    SceneObject* panel = nullptr;
    SceneObject* sheet = Sheet("Sheet", panel);
    // Passing false keeps the sheet's local layout, so it stretches over the new parent.
    sheet->transform().SetParent(&canvas->transform(), false);

    // The controller sits on the host, not on the canvas, so hiding the canvas does not switch the
    // controller off.
    auto* dialog = host->AddComponent<app::ErrorUIController>();
    dialog->uiCanvas = canvas->GetComponent<engine::Canvas>();
    dialog->errorImage = MakePanel(panel, "Icon", {0, 85}, {48, 48});
    dialog->errorImage->raycastTarget = false;
    dialog->errorDisplayLabel = Line(panel, "Message", "", 15);
    dialog->dialogConfirmButton = ButtonOn(panel, "Continue", "Continue", -75);
    const auto warning = engine::Sprite::FromTexture(RingTexture(48, 1.f));
    // Each entry ties an error code to its icon. Code 500 shares the sprite that the dialog starts
    // with.
    dialog->errorDisplayInformation = {
        {app::ErrorUIController::kUpgradeErrorCode, engine::Sprite::FromTexture(RingTexture(48, 0.35f)), true},
        {app::NO_RESPONSE_CODE, engine::Sprite::FromTexture(RingTexture(48, 0.15f)), true},
        {500, warning, true},
    };
    dialog->errorImage->sprite = warning;
    dialog->appLinks = kStorePages;
    canvas->SetActive(false);
}

}  // namespace

void RegisterPopUpTemplates() {
    // A temporary manager is made just to read its default folder, so the paths follow that
    // default.
    const std::string folder = app::GlobalPopUpManager{}.popUpFolder;
    engine::Resources::RegisterTemplate(folder + "/" + app::GlobalPopUpManager::kUpgradePopUp, UpgradeTemplate);
    engine::Resources::RegisterTemplate(folder + "/" + app::GlobalPopUpManager::kInternetConnectionPopUp,
                                        ConnectionTemplate);
}

void BuildPopUps(engine::Transform* parent) {
    SceneObject* canvas = OverlayCanvas("PopUpCanvas", parent, 950);
    // The object stays inactive until the canvas is set, so the manager does not start without it.
    SceneObject* managerObject = SceneObject::CreateInactive("GlobalPopUpManager", parent);
    auto* manager = managerObject->AddComponent<app::GlobalPopUpManager>();
    manager->popUpCanvas = canvas->GetComponent<engine::Canvas>();
    managerObject->SetActive(true);

    BuildErrorDialog(parent);
    SceneObject::Create("ServerConnectionMonitor", parent)->AddComponent<app::ServerConnectionMonitor>();
}

}  // namespace content
