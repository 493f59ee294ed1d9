/*
 * Assembles the object tree of the video scene in code and connects the app's components to it.
 * RegisterVideoScene hands BuildVideo to the scene manager; BuildVideo makes one root object and
 * hangs the displays, the phone overlay, the goggles panel and the captions below it. The helpers
 * return raw pointers to what they made, which BuildVideo carries over into the fields of the
 * components. One media player feeds both displays and is shared by the menus, the manager, the
 * time line and the captions. Creation order matters in places, above all for the manager and the
 * components that refer to it.
 */
#include "content/VideoScene.h"

#include "app/camera/CameraModeOnExperience.h"
#include "app/camera/ControlTypeUISwapper.h"
#include "app/content/MediaPlayerEncryption.h"
#include "app/screens/SupportScreens.h"
#include "app/video/TestVRPlayer.h"
#include "app/video/TimeCountUI.h"
#include "app/video/VRSimpleVideoExperienceManager.h"
#include "app/video/VRVideoPlayerManager.h"
#include "app/video/VideoCaptionsUI.h"
#include "app/video/VideoControlPanels.h"
#include "app/video/VideoGazeButtons.h"
#include "app/video/VideoPlayerControls.h"
#include "content/Content.h"
#include "content/SceneWidgets.h"
#include "platform/engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/video.h"

#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// Where the viewer's eyes are: the sphere is centred on them, the Goggles panel sits below them
// at world height 0, where its slide shows it.
constexpr float kEyeHeight = 0.6f;
// The flat screen sits a little above the eyes, leaving room below it for the captions above
// the Phone panel.
constexpr float kFlatScreenRaise = 0.35f;

// Drag begin and end on the Phone time line's slider.
class TimelineDragRelay : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler {
public:
    // Filled in after the component has been added, so both handlers test it before use.
    engine::Ref<app::TimeCountUI> timeline;
    void OnBeginDrag(engine::PointerEventData&) override {
        if (timeline) timeline->ToggleDragging(true);
    }
    void OnEndDrag(engine::PointerEventData&) override {
        if (timeline) timeline->ToggleDragging(false);
    }
};

// The slider's own object is the faint track and a stretched child is the fill; there is no
// handle. The place is given as for PlaceRect.
engine::Slider* MakeSlider(SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    SceneObject* o = SceneObject::Create(name, &parent->transform());
    PlaceRect(o, anchor, position, size);
    o->AddComponent<engine::Image>()->color = Color(1, 1, 1, 0.25f);
    SceneObject* fill = SceneObject::Create(name + "Fill", &o->transform());
    Stretch(fill);
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->color = Color(0.3f, 0.8f, 0.95f, 1);
    // The fill lies over the track. It lets rays through so that presses land on the track's
    // object, which holds the slider and, on the phone time line, the drag relay.
    fillImage->raycastTarget = false;
    auto* slider = o->AddComponent<engine::Slider>();
    slider->fillRect = engine::InterfaceRect::Of(fill);
    return slider;
}

// A plain-coloured sphere round the viewer, inside the video sphere, that hides it.
void Backdrop(SceneObject* parent, const std::string& name, const Color& color) {
    SceneObject* room =
        engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::InsideOutSphere, name, &parent->transform());
    room->transform().SetLocalPosition({0, kEyeHeight, 0});
    // Has to stay below the 40 of the video sphere, which has the same shape and centre; a larger
    // backdrop would lie behind the video instead of hiding it.
    room->transform().SetLocalScale(Vector3(30.f));
    auto material = engine::Material::Create("Unlit/Color", name);
    material->SetColor(color);
    room->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}

// The sphere around the viewer and the flat screen in front of them, both fed by the player.
video::FfmpegMediaPlayer* BuildDisplays(SceneObject* root, SceneObject*& flatDisplay) {
    SceneObject* sphere = engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::InsideOutSphere, "VideoSphere",
                                                              &root->transform());
    sphere->transform().SetLocalPosition({0, kEyeHeight, 0});
    sphere->transform().SetLocalScale(Vector3(40.f));
    auto* sphereRenderer = sphere->GetComponent<engine::MeshRenderer>();
    sphereRenderer->SetSharedMaterial(engine::Material::Create("Video/360", "VideoSphere"));

    // The flat display hides the sphere behind a dark room of its own.
    flatDisplay = SceneObject::Create("FlatDisplay", &root->transform());
    // BuildVideoMenu looks this object up by the name "FlatRoom" and the one below by "Iceberg",
    // and uses the results without a null test. A new name has to be changed in both places.
    Backdrop(flatDisplay, "FlatRoom", {0.02f, 0.04f, 0.06f, 1});
    SceneObject* screen = engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::Quad, "FlatScreen",
                                                              &flatDisplay->transform());
    screen->transform().SetLocalPosition({0, kEyeHeight + kFlatScreenRaise, 2.5f});
    // A 16:9 picture: 2.8 * 9 / 16 = 1.575. With its centre at 0.6 + 0.35 = 0.95, the lower edge
    // is at about 0.16.
    screen->transform().SetLocalScale({2.8f, 1.575f, 1});
    auto* screenRenderer = screen->GetComponent<engine::MeshRenderer>();
    screenRenderer->SetSharedMaterial(engine::Material::Create("Unlit/Textured", "FlatScreen"));

    // The other background of the flat display: an iceberg in pale water, off until chosen.
    SceneObject* iceberg = SceneObject::CreateInactive("Iceberg", &flatDisplay->transform());
    // Same scale and centre as FlatRoom, so the two spheres would coincide if both were active.
    // That is why the iceberg starts inactive.
    Backdrop(iceberg, "IcebergWater", {0.2f, 0.45f, 0.6f, 1});
    auto iceMaterial = engine::Material::Create("Lit", "Ice");
    iceMaterial->SetColor({0.9f, 0.96f, 1.f, 1});
    // Positions are relative to the flat display. At z 6 to 8 the blocks stand beyond the flat
    // screen, which is at z 2.5, and within the water sphere.
    const struct {
        Vector3 position, scale, euler;
    } blocks[] = {{{-4.f, -1.f, 7.f}, {3.f, 4.f, 3.f}, {0, 20, 8}},
                  {{-2.2f, -1.5f, 6.f}, {2.f, 2.2f, 2.f}, {0, -15, -6}},
                  {{4.5f, -1.2f, 8.f}, {2.5f, 3.f, 2.5f}, {5, 40, 0}}};
    for (const auto& b : blocks) {
        SceneObject* block = engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::Cube, "IceBlock", &iceberg->transform());
        block->transform().SetLocalPosition(b.position);
        block->transform().SetLocalScale(b.scale);
        block->transform().SetLocalRotation(engine::Math::Euler(b.euler.x, b.euler.y, b.euler.z));
        // All the blocks share one material, so a change of its colour shows on each of them.
        block->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(iceMaterial);
    }

    SceneObject* playerObject = SceneObject::Create("MediaPlayer", &root->transform());
    auto* player = playerObject->AddComponent<video::FfmpegMediaPlayer>();
    player->videoLocation = video::FileLocation::StreamingAssets;
    // Both renderers are given to the player once. Going from sphere to flat screen needs no
    // change here, because the flat display's backdrop covers the sphere.
    player->displays = {sphereRenderer, screenRenderer};
    return player;
}

// A world canvas of one caption line area, `metres` wide, with its label.
engine::Text* CaptionCanvas(SceneObject* parent, const std::string& name, float metres) {
    SceneObject* canvas = SceneObject::Create(name, &parent->transform());
    // The canvas is laid out 1000 units wide, so this scale makes it `metres` wide. For 2.8 a unit
    // is 0.0028, and the height of 140 units comes to about 0.39.
    canvas->transform().SetLocalScale(Vector3(metres / 1000.f));
    canvas->AddComponent<engine::Canvas>()->renderMode = engine::CanvasRenderMode::WorldSpace;
    PlaceRect(canvas, {0.5f, 0.5f}, {0, 0}, {1000, 140});
    SceneObject* back = SceneObject::Create(name + "Back", &canvas->transform());
    Stretch(back);
    auto* image = back->AddComponent<engine::Image>();
    image->color = Color(0, 0, 0, 0.5f);
    image->raycastTarget = false;
    // Callers reach the canvas as the parent of this label, to place it or make it follow the
    // view. An extra object between the two would break that.
    engine::Text* label = AddLabel(canvas, name + "Text", "", 44);
    return label;
}

// What a sliding panel needs handed on: the object to switch on and off, the group to fade it as a
// whole, and the rectangle to move. The pointers are borrowed from the scene and own nothing.
struct Panel {
    SceneObject* object;
    engine::InterfaceGroup* group;
    engine::InterfaceRect* rect;
};

// Makes a dark, half-transparent panel. The group is added here, so that one alpha value covers
// the panel and its children.
Panel MakePanel(SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    SceneObject* o = SceneObject::Create(name, &parent->transform());
    auto* rect = PlaceRect(o, anchor, position, size);
    o->AddComponent<engine::Image>()->color = Color(0, 0, 0, 0.55f);
    return {o, o->AddComponent<engine::InterfaceGroup>(), rect};
}

// Play, pause and the skips on `panel`, in a row across its middle.
template <typename AddToButton>
void AddPlaybackButtons(SceneObject* panel, float height, AddToButton&& addToButton) {
    auto* controls = panel->AddComponent<app::VideoPlayerControls>();
    // The width follows from the height: 56 gives 134.4 by 56. The outer buttons sit 1.3 widths
    // from the middle, which leaves gaps of 0.3 widths, and the row takes 3.6 widths: about 484 of
    // the phone panel's 760.
    const Vector2 size{height * 2.4f, height};
    const Vector2 middle{0.5f, 0.6f};
    controls->skipBackward = AddButton(panel, "SkipBack", "-15 s", middle, {-size.x * 1.3f, 0}, size);
    // Play and Pause get the same place and size, so four buttons fill three places. Move them
    // together.
    controls->playButton = AddButton(panel, "Play", "Play", middle, {0, 0}, size);
    controls->pauseButton = AddButton(panel, "Pause", "Pause", middle, {0, 0}, size);
    controls->skipForward = AddButton(panel, "SkipForward", "+15 s", middle, {size.x * 1.3f, 0}, size);
    // Runs once the four fields are set. The callback lets a mode add what its input needs to each
    // button, without this function knowing about gaze.
    for (auto& b : {controls->skipBackward, controls->playButton, controls->pauseButton, controls->skipForward})
        addToButton(b->sceneObject(), size);
}

// The labels and buffering indicator of one mode, and its time line.
struct ModeUI {
    engine::Slider* slider;
    engine::Text* current;
    engine::Text* duration;
};

// `width` has to be the panel's width, since the shares are measured from its middle. For 760 the
// slider reaches 235.6 to each side, and a label runs from 243.2 to 349.6, inside the panel's edge
// at 380. The labels show 00:00 until something sets them.
ModeUI AddTimeLine(SceneObject* panel, float width, int fontSize) {
    ModeUI ui{};
    ui.slider = MakeSlider(panel, "TimeLine", {0.5f, 0.18f}, {0, 0}, {width * 0.62f, fontSize * 0.5f});
    SceneObject* current = SceneObject::Create("CurrentTime", &panel->transform());
    PlaceRect(current, {0.5f, 0.18f}, {-width * 0.39f, 0}, {width * 0.14f, fontSize * 1.4f});
    ui.current = AddLabel(current, "CurrentTimeText", "00:00", fontSize);
    SceneObject* total = SceneObject::Create("Duration", &panel->transform());
    PlaceRect(total, {0.5f, 0.18f}, {width * 0.39f, 0}, {width * 0.14f, fontSize * 1.4f});
    ui.duration = AddLabel(total, "DurationText", "00:00", fontSize);
    return ui;
}

// The video menu at the top of the phone interface: volume steps, and the display settings
// (the flat display's background) behind "Settings".
void BuildVideoMenu(SceneObject* phoneUI, video::MediaPlayer* player, SceneObject* flatDisplay) {
    // Ends 100 units from the right edge, which leaves the corner free for the 90-unit tap area of
    // the developer panel.
    Panel bar = MakePanel(phoneUI, "VideoMenu", {1, 1}, {-100, -16}, {560, 64});
    // The menu name is also the string that the Back button of the settings box passes to
    // GUIManager, so the two have to match.
    auto* menu = bar.object->AddConfigured<app::MainMenuUI>([&](app::MainMenuUI& m) {
        m.menuName = "VideoMenu";
        m.media = player;
    });
    const Vector2 size{110, 48};
    engine::Button* down = AddButton(bar.object, "VolumeDown", "Vol -", {0, 0.5f}, {8, 0}, size);
    menu->volumeSlider = MakeSlider(bar.object, "Volume", {0.5f, 0.5f}, {-25, 0}, {170, 14});
    // Shows the player's present volume without raising the slider's change event, so that setting
    // up the menu does not count as the user moving it.
    menu->volumeSlider->SetValueWithoutNotify(player->volume());
    engine::Button* up = AddButton(bar.object, "VolumeUp", "Vol +", {0.5f, 0.5f}, {110, 0}, size);
    engine::Button* settings = AddButton(bar.object, "VideoSettings", "Settings", {1, 0.5f}, {-8, 0}, size);
    down->onClick.Add(menu, &app::MainMenuUI::VolumeDownPressed);
    up->onClick.Add(menu, &app::MainMenuUI::VolumeUpPressed);
    settings->onClick.Add(menu, &app::MainMenuUI::SettingsButtonPressed);

    // Has the same corner and width as the bar, so that the settings appear in its place. It is a
    // second MainMenuUI under its own name.
    Panel box = MakePanel(phoneUI, app::MainMenuUI::kSettingsMenu, {1, 1}, {-100, -16}, {560, 150});
    auto* panel = box.object->AddConfigured<app::MainMenuUI>([&](app::MainMenuUI& m) {
        m.menuName = app::MainMenuUI::kSettingsMenu;
        m.media = player;
        m.hiddenAtStart = true;  // until "Settings"
    });
    SceneObject* heading = SceneObject::Create("BackgroundHeading", &box.object->transform());
    PlaceRect(heading, {0.5f, 1}, {0, -8}, {540, 36});
    AddLabel(heading, "BackgroundHeadingText", "Flat video background", 22);
    box.object->AddConfigured<app::BackgroundUI>([&](app::BackgroundUI& b) {
        // The three buttons step by 118, a width of 110 and a gap of 8: they start at 8, 126 and
        // 244. The last ends at 354, well before Back, which starts at 560 - 8 - 110 = 442.
        b.icebergButton = AddButton(box.object, "IcebergBackground", "Iceberg", {0, 0.5f}, {8, -6}, size);
        b.darkButton = AddButton(box.object, "DarkBackground", "Dark", {0, 0.5f}, {126, -6}, size);
        b.clearFlagsBUtton = AddButton(box.object, "NoBackground", "None", {0, 0.5f}, {244, -6}, size);
        // Needs BuildDisplays to have run, as both objects are found below the flat display. The
        // iceberg is still inactive at this point.
        b.darkSphere = flatDisplay->transform().Find("FlatRoom")->sceneObject();
        b.icebergModel = flatDisplay->transform().Find("Iceberg")->sceneObject();
    });
    engine::Button* back = AddButton(box.object, "SettingsBack", "Back", {1, 0.5f}, {-8, -6}, size);
    // The handler keeps a Ref and tests it on each click, so a click that comes after the menu
    // component has gone does nothing.
    engine::Ref<app::MainMenuUI> self(panel);
    back->onClick.Add(panel, [self] {
        if (self) app::GUIManager::ShowAndHide("VideoMenu", self.get());
    });
}

void BuildVideo(engine::Scene&) {
    SceneObject* root = SceneObject::Create("VRVideoPlayer");
    SceneObject* socket = SceneObject::Create("CameraSocket", &root->transform());
    // The same height as the centre of the video sphere. If the two differ, the viewer looks at
    // the 360 picture from off its centre.
    socket->transform().SetLocalPosition({0, kEyeHeight, 0});

    // An output of BuildDisplays, which sets it. The menu, the manager and the captions use it
    // afterwards.
    SceneObject* flatDisplay = nullptr;
    video::FfmpegMediaPlayer* player = BuildDisplays(root, flatDisplay);

    // ---- Phone: an overlay with the labels, the buffering line and the sliding panel ----
    SceneObject* phoneUI = SceneObject::Create("PhoneUI", &root->transform());
    // The render mode is left at its default here, while the goggles and caption canvases ask for
    // WorldSpace.
    phoneUI->AddComponent<engine::Canvas>()->sortingOrder = 10;
    phoneUI->AddComponent<engine::GraphicRaycaster>();
    Stretch(phoneUI);
    SceneObject* cover = SceneObject::Create("ScreenCover", &phoneUI->transform());
    Stretch(cover);
    // Fully transparent, but still the graphic that pointer rays hit, so a tap on a free part of
    // the screen reaches the button. It is made before the other widgets on this canvas, so that
    // they lie over it and keep their own taps.
    cover->AddComponent<engine::Image>()->color = Color(0, 0, 0, 0);
    auto* coverButton = cover->AddComponent<engine::Button>();
    SceneObject* titleBox = SceneObject::Create("Title", &phoneUI->transform());
    PlaceRect(titleBox, {0, 1}, {24, -16}, {700, 40});
    engine::Text* title = AddLabel(titleBox, "TitleText", "", 30, engine::TextAnchor::UpperLeft);
    SceneObject* placeBox = SceneObject::Create("Location", &phoneUI->transform());
    // Starts at 56, where the title ends (16 + 40), and ends at 86, above the Back button at 100.
    PlaceRect(placeBox, {0, 1}, {24, -56}, {700, 30});
    engine::Text* place = AddLabel(placeBox, "LocationText", "", 22, engine::TextAnchor::UpperLeft);
    AddButton(phoneUI, "BackButton", "Back", {0, 1}, {24, -100}, {120, 50})->sceneObject()->AddComponent<app::BackButton>();
    SceneObject* phoneBuffering = SceneObject::Create("PhoneBuffering", &phoneUI->transform());
    PlaceRect(phoneBuffering, {0.5f, 0.5f}, {0, 0}, {400, 60});
    AddLabel(phoneBuffering, "PhoneBufferingText", "Buffering...", 32);

    BuildVideoMenu(phoneUI, player, flatDisplay);

    const float phoneWidth = 760.f;
    Panel phonePanel = MakePanel(phoneUI, "PhoneControls", {0.5f, 0}, {0, 0}, {phoneWidth, 150});
    // The phone's buttons need no collider or dwell timer, so the callback is empty.
    AddPlaybackButtons(phonePanel.object, 56.f, [](SceneObject*, Vector2) {});
    ModeUI phoneTime = AddTimeLine(phonePanel.object, phoneWidth, 22);
    // Its slide moves the bottom edge: world height 0 is the bottom of the screen.
    phonePanel.rect->SetPivot({0.5f, 0});
    // The position counts from the anchor to the pivot, so it is set again after the pivot has
    // moved: with a middle pivot this place was 75, half of 150, and now it is 0. Children here
    // are placed, not stretched, because stretched ones would be drawn shifted under this pivot.
    phonePanel.rect->SetAnchoredPosition({0, 0});
    auto* phoneControls = phonePanel.object->AddComponent<app::DisplayPhoneVideoControlsUI>();
    phoneControls->button = coverButton;
    phoneControls->rectToMove = phonePanel.rect;
    // The panel is 150 high, so at -170 its top edge is 20 below the bottom of the screen.
    phoneControls->hiddenYPos = -170.f;
    phonePanel.group->SetAlpha(0);

    // The developer panel: three quick taps in the top-right corner show it.
    SceneObject* testTap = SceneObject::Create("TestTap", &phoneUI->transform());
    PlaceRect(testTap, {1, 1}, {0, 0}, {90, 90});
    testTap->AddComponent<engine::Image>()->color = Color(0, 0, 0, 0);
    auto* testTapButton = testTap->AddComponent<engine::Button>();
    Panel testPanel = MakePanel(phoneUI, "TestPanel", {1, 1}, {-100, -100}, {520, 190});
    SceneObject* field = SceneObject::Create("AddressField", &testPanel.object->transform());
    PlaceRect(field, {0.5f, 1}, {0, -20}, {480, 44});
    field->AddComponent<engine::Image>()->color = Color(1, 1, 1, 0.9f);
    auto* address = field->AddComponent<engine::InputField>();
    address->textComponent = AddLabel(field, "AddressText", "", 20, engine::TextAnchor::MiddleLeft);
    // Dark text, to be readable on the nearly white field.
    address->textComponent->color = Color(0, 0, 0, 1);
    engine::Button* playAddress = AddButton(testPanel.object, "PlayAddress", "Play address", {0.25f, 0}, {0, 20}, {220, 56});
    engine::Button* playFixed = AddButton(testPanel.object, "PlayFixed", "Test file", {0.75f, 0}, {0, 20}, {220, 56});
    SceneObject* testOn = SceneObject::Create("TestOn", &testTap->transform());
    SceneObject* testOff = SceneObject::Create("TestOff", &testTap->transform());

    // ---- Goggles: a world panel below the eyes, opened and closed by gaze ----
    SceneObject* vrUI = SceneObject::Create("GogglesUI", &root->transform());
    vrUI->transform().SetLocalPosition({0, 0, 2.f});
    // One unit is 0.002, so the 900 by 500 canvas measures 1.8 by 1 in the world, 2 in front of
    // the root.
    vrUI->transform().SetLocalScale(Vector3(0.002f));
    auto* vrCanvas = vrUI->AddComponent<engine::Canvas>();
    vrCanvas->renderMode = engine::CanvasRenderMode::WorldSpace;
    vrUI->AddComponent<engine::GraphicRaycaster>();
    PlaceRect(vrUI, {0.5f, 0.5f}, {0, 0}, {900, 500});
    SceneObject* vrBuffering = SceneObject::Create("VRBuffering", &vrUI->transform());
    // 300 * 0.002 = 0.6 above the canvas centre, which is eye height. It has to be worked out
    // again if kEyeHeight or the canvas scale changes.
    PlaceRect(vrBuffering, {0.5f, 0.5f}, {0, 300}, {500, 70});
    AddLabel(vrBuffering, "VRBufferingText", "Buffering...", 40);
    // Gives a button a thin box for gaze to hit. The box is centred on the object's origin, so it
    // fits the button only because PlaceRect keeps the pivot in the middle.
    auto gazeTarget = [](SceneObject* o, Vector2 size) {
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = {size.x, size.y, 10.f};
    };
    const float vrWidth = 800.f;
    // Holds the panel and the Open and Close buttons side by side. The component that opens the
    // panel sits here, so it stays active while the panel is switched off.
    SceneObject* vrControlsRoot = SceneObject::Create("GogglesControls", &vrUI->transform());
    Panel vrPanel = MakePanel(vrControlsRoot, "GogglesPanel", {0.5f, 0.5f}, {0, -60}, {vrWidth, 220});
    AddPlaybackButtons(vrPanel.object, 70.f, [&](SceneObject* o, Vector2 size) {
        gazeTarget(o, size);
        // A strip 8 units high along the button's lower edge, handed to VRPlayerButton as its
        // loading image. It starts empty and inactive, so nothing shows before the gaze rests on
        // the button.
        SceneObject* charge = SceneObject::Create(o->name() + "Charge", &o->transform());
        PlaceRect(charge, {0.5f, 0}, {0, 0}, {size.x, 8});
        auto* fill = charge->AddComponent<engine::Image>();
        fill->color = Color(0.3f, 0.8f, 0.95f, 1);
        fill->type = engine::ImageType::Filled;
        fill->fillMethod = engine::FillMethod::Horizontal;
        fill->SetFillAmount(0);
        fill->raycastTarget = false;
        charge->SetActive(false);
        auto* dwell = o->AddComponent<app::VRPlayerButton>();
        dwell->loadTime = 1.2f;
        dwell->loadingImage = fill;
    });
    ModeUI vrTime = AddTimeLine(vrPanel.object, vrWidth, 30);
    engine::Button* openControls = AddButton(vrControlsRoot, "OpenControls", "Controls", {0.5f, 0.5f}, {0, -200}, {240, 64});
    // In the same place as Open, so just one of them may be active at a time.
    engine::Button* closeControls = AddButton(vrControlsRoot, "CloseControls", "Close", {0.5f, 0.5f}, {0, -200}, {240, 64});
    for (engine::Button* b : {openControls, closeControls}) {
        // Repeats the size given to AddButton above; change them together, or gaze and picture no
        // longer agree.
        gazeTarget(b->sceneObject(), {240, 64});
        b->sceneObject()->AddComponent<app::VRPlayerOpenButton>();
    }
    auto* vrControls = vrControlsRoot->AddComponent<app::DisplayVRVideoControlsUI>();
    vrControls->openVideoControls = openControls;
    vrControls->closeVideoControls = closeControls;
    vrControls->canvasGroup = vrPanel.group;
    vrControls->rectToMove = vrPanel.rect;
    // A world height, unlike the canvas units of the positions above: 0.6 below the height of 0 at
    // which the slide shows the panel.
    vrControls->hiddenYPos = -0.6f;
    // The closed state: Open is active, Close and the panel are not. These two lines belong
    // together, and come after the references have been handed over.
    closeControls->sceneObject()->SetActive(false);
    vrPanel.object->SetActive(false);

    // The normal camera while a video plays, without AR tracking.
    root->AddConfigured<app::CameraModeOnExperience>([](app::CameraModeOnExperience& mode) {
        mode.experience = app::Experience::VRVideoPlayer;
        mode.useAR = false;
    });
    auto* swapper = root->AddComponent<app::ControlTypeUISwapper>();
    // The displays and the caption canvases hang below neither of these two objects, so they do
    // not depend on which interface is showing.
    swapper->phoneUI = phoneUI;
    swapper->vrUI = vrUI;

    // ---- the experience ----
    auto* manager = root->AddComponent<app::VRVideoPlayerManager>();
    // The same constant under which the scene is registered.
    manager->sceneName = kVideoScene;
    manager->cameraSocket = socket;
    manager->media = player;
    manager->vrBufferingUI = vrBuffering;
    manager->phoneBufferingUI = phoneBuffering;
    manager->phoneVideoDisplay = flatDisplay;
    manager->videoTitleLabel = title;
    manager->videoLocationLabel = place;
    // The phone controls are made before the manager exists, so this reference is filled in late.
    phoneControls->experienceManager = manager;
    // After the manager, which takes over the player's events when it is created.
    player->sceneObject()->AddComponent<app::MediaPlayerEncryption>()->media = player;
    root->AddComponent<app::VRSimpleVideoExperienceManager>();

    auto* timeline = root->AddComponent<app::TimeCountUI>();
    // One component serves the sliders and labels of both modes.
    timeline->media = player;
    timeline->experienceManager = manager;
    timeline->phoneSlider = phoneTime.slider;
    timeline->phoneCurrentTimeText = phoneTime.current;
    timeline->phoneDurationLabel = phoneTime.duration;
    timeline->vrSlider = vrTime.slider;
    timeline->vrCurrentTimeText = vrTime.current;
    timeline->vrDurationLabel = vrTime.duration;
    // Has to sit on the slider's own object, where the drag events arrive. Only the phone's slider
    // gets a relay and a change listener here.
    phoneTime.slider->sceneObject()->AddComponent<TimelineDragRelay>()->timeline = timeline;
    engine::Ref<app::TimeCountUI> scrub(timeline);
    // The new value is dropped, as ScrubTimeline takes no argument.
    phoneTime.slider->onValueChanged.Add(timeline, [scrub](float) {
        if (scrub) scrub->ScrubTimeline();
    });

    // Captions: under the flat screen, or on a panel that follows the view.
    engine::Text* flatCaption = CaptionCanvas(flatDisplay, "FlatCaptions", 2.8f);
    // Moves the canvas, not the label: its centre goes to 0.6 + 0.35 - 0.97 = -0.02, so its top
    // edge meets the lower edge of the screen. The z is that of the screen.
    flatCaption->transform().parent()->SetLocalPosition({0, kEyeHeight + kFlatScreenRaise - 0.97f, 2.5f});
    // Hangs below the root and not the flat display, so it can show while the flat display is
    // switched off.
    engine::Text* panelCaption = CaptionCanvas(root, "FollowCaptions", 1.4f);
    auto* captions = root->AddComponent<app::VideoCaptionsUI>();
    captions->media = player;
    captions->experienceManager = manager;
    captions->flatCaption = flatCaption;
    captions->panelCaption = panelCaption;
    captions->followPanel = panelCaption->transform().parent()->sceneObject();

    auto* test = root->AddComponent<app::TestVRPlayer>();
    test->videoPlayer = manager;
    test->inputField = address;
    test->testUIObject = testPanel.object;
    test->testButtonON = testOn;
    test->testButtonOFF = testOff;
    engine::Ref<app::TestVRPlayer> testRef(test);
    // Passes on every single tap; counting them is left to TestVRPlayer.
    testTapButton->onClick.Add(test, [testRef] {
        if (testRef) testRef->TestButtonTap();
    });
    playAddress->onClick.Add(test, [testRef] {
        if (testRef) testRef->PlayTestVideo();
    });
    playFixed->onClick.Add(test, [testRef] {
        if (testRef) testRef->PlayFixedTestVideo();
    });
}

}  // namespace

// Has to run before the scene is opened by this name.
void RegisterVideoScene() { engine::SceneManager::RegisterScene(kVideoScene, BuildVideo); }

}  // namespace content
