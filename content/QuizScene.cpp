/*
 * Builds the quiz scene from code: small helpers place rectangles, labels, buttons and sliding
 * panels, and BuildQuiz joins them into one tree under a single root. The tree is wired while that
 * root is inactive, so a component can be given references to pieces made after it, and the root
 * is switched on near the end. Data then flows between components through the fields set here,
 * from the question source to labels, scores and the end screen. The leaderboard canvas has a
 * builder of its own that takes the parent, so other screens can use it too.
 */
#include "content/QuizScene.h"

#include "VantorelQuiz/AnswerButtons.h"
#include "VantorelQuiz/Countdown.h"
#include "VantorelQuiz/Leaderboards.h"
#include "VantorelQuiz/QuestionCounter.h"
#include "VantorelQuiz/QuizManager.h"
#include "VantorelQuiz/QuizScreens.h"
#include "VantorelQuiz/RectAnimator.h"
#include "VantorelQuiz/Scoring.h"
#include "VantorelUI/ButtonColorBehaviour.h"
#include "VantorelUI/ButtonEventController.h"
#include "VantorelUI/InterfaceFades.h"
#include "VantorelUtils/PersistentId.h"
#include "app/content/MediaPlayerEncryption.h"
#include "app/experiences/LeaderboardPanel.h"
#include "app/experiences/QuizExperienceManager.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
namespace quiz = Vantorel::Quiz;
namespace ui = Vantorel::UI;

const Color kSea(0.03f, 0.2f, 0.33f);
// The alpha of 0.85 lets a little of what lies behind a panel show through.
const Color kPanel(0.02f, 0.12f, 0.22f, 0.85f);
const ui::SelectableColorsData kAnswerColors{Color(0.13f, 0.42f, 0.62f), Color(0.2f, 0.52f, 0.75f),
                                              Color(0.08f, 0.3f, 0.46f), Color(0.13f, 0.42f, 0.62f, 0.7f)};
// All four states are the same, so a marked answer keeps its result colour whether it is pressed,
// selected or disabled; the incorrect set below works the same way.
const ui::SelectableColorsData kCorrectColors{Color(0.15f, 0.62f, 0.35f), Color(0.15f, 0.62f, 0.35f),
                                               Color(0.15f, 0.62f, 0.35f), Color(0.15f, 0.62f, 0.35f)};
const ui::SelectableColorsData kIncorrectColors{Color(0.78f, 0.22f, 0.22f), Color(0.78f, 0.22f, 0.22f),
                                                 Color(0.78f, 0.22f, 0.22f), Color(0.78f, 0.22f, 0.22f)};
const ui::SelectableColorsData kButtonColors{Color(0.95f, 0.6f, 0.25f), Color(1.f, 0.7f, 0.35f),
                                              Color(0.8f, 0.5f, 0.2f), Color(0.6f, 0.6f, 0.6f, 0.6f)};

// A rectangle anchored at one point of its parent (`anchor` in 0..1).
SceneObject* Place(SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    SceneObject* o = SceneObject::Create(name, &parent->transform());
    // With both anchors on one point the rectangle does not stretch with its parent, so the size
    // delta is its actual size. The position is used as given, without the edge correction that
    // PlaceRect makes: the 200-high top bar at y -110 reaches from -10 to -210 below the top edge
    // when its pivot is central.
    auto* rect = engine::InterfaceRect::Of(o);
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return o;
}

// A rectangle filling its parent.
SceneObject* Fill(SceneObject* parent, const std::string& name) {
    SceneObject* o = SceneObject::Create(name, &parent->transform());
    auto* rect = engine::InterfaceRect::Of(o);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    // With the anchors on opposite corners the size delta is a margin added to the parent's size,
    // so zero matches the parent exactly.
    rect->SetSizeDelta({0, 0});
    return o;
}

// The label is a child that fills its parent and is named after it, so two labels under one parent
// would share a name. An empty text is fine for labels that are filled in during play.
engine::Text* Words(SceneObject* parent, const std::string& text, int size) {
    auto* label = Fill(parent, parent->name() + "Text")->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleCenter;
    // A label lies over its button, so it must not catch the tap meant for the button underneath.
    label->raycastTarget = false;
    return label;
}

// The image keeps its default raycast setting; callers that want pure decoration switch
// raycastTarget off on the returned image.
engine::Image* Backdrop(SceneObject* o, const Color& color) {
    auto* image = o->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

// A tappable button with colour states on `face` (the button's own image when empty).
ui::ButtonEventController* MakeButton(SceneObject* o, const std::string& text, engine::Image* face = nullptr,
                                      const ui::SelectableColorsData& colors = kButtonColors) {
    // Without a face the image goes on the button object itself; with one, the image, its label
    // and its colours belong to the child while the button stays on `o`.
    if (!face) face = Backdrop(o, Color::White());
    // An empty text makes no label at all, which the answer buttons rely on because they add their
    // own.
    if (!text.empty()) Words(face->sceneObject(), text, 26);
    o->AddComponent<engine::Button>();
    auto* controller = o->AddComponent<ui::ButtonEventController>();
    // The colour behaviour needs both the face and the controller, so it comes after them.
    // `colors` is copied into the entry, so the shared palettes stay untouched.
    o->AddConfigured<ui::ButtonColorBehaviour>([&](ui::ButtonColorBehaviour& c) {
        ui::ColorData entry;
        entry.graphic = face;
        entry.colors = colors;
        c.colorData.push_back(entry);
        c.buttonEventController = controller;
    });
    return controller;
}

// A panel that waits below the screen and rises into place.
quiz::RectAnimator* SlidingPanel(SceneObject* o, Vector2 shown) {
    // Returns the animator, which the caller hands to a player or to the component that drives the
    // panel.
    o->AddComponent<engine::InterfaceGroup>();
    return o->AddConfigured<quiz::RectAnimator>([&](quiz::RectAnimator& r) {
        // The three stops lie on one vertical line, 300 apart: a panel shown at y -470 starts at
        // -770 and leaves towards -170.
        r.startPosition = shown + Vector2(0, -300);
        r.displayedPosition = shown;
        r.offPosition = shown + Vector2(0, 300);
        r.tweenDuration = 0.6f;
    });
}

// Groups panels so that they can be played together. With autoPlay off, the player waits for
// another component to start it.
quiz::RectAnimatorPlayer* Player(SceneObject* o, std::vector<quiz::RectAnimsInfo> panels, bool autoPlay) {
    return o->AddConfigured<quiz::RectAnimatorPlayer>([&](quiz::RectAnimatorPlayer& p) {
        // The list is moved out inside the callback, so `panels` must not be used after this.
        p.rectAnimators = std::move(panels);
        p.autoPlay = autoPlay;
    });
}

// One segment of the progress counter; the segments share their colours and their pulse.
engine::TemplateBuilder CounterSegment() {
    // The data is held by shared pointers that the returned builder captures by value, so it
    // outlives this call. A colour changed here changes for every segment made by the same
    // builder.
    auto colors = std::make_shared<quiz::MarkerColorData>();
    colors->defaultColor = Color(0.55f, 0.7f, 0.85f);
    colors->correctColor = Color(0.2f, 0.8f, 0.4f);
    colors->incorrectColor = Color(0.9f, 0.3f, 0.3f);
    auto pulse = std::make_shared<quiz::MarkerAnimationData>();
    return [colors, pulse] {
        SceneObject* segment = SceneObject::Create("Segment");
        engine::InterfaceRect::Of(segment)->SetSizeDelta({30, 30});
        SceneObject* pip = Fill(segment, "Pip");
        // The pip starts at scale zero, so the segment looks empty until something scales the pip
        // up.
        pip->transform().SetLocalScale(engine::Vector3(0));
        auto* image = Backdrop(pip, Color::White());
        segment->AddConfigured<quiz::MarkerColor>([&](quiz::MarkerColor& m) {
            m.graphic = image;
            m.colorData = colors;
            m.animationData = pulse;
        });
        return segment;
    };
}

void BuildQuiz(engine::Scene&) {
    // The root stays inactive until the whole tree is wired. If it were active, components could
    // start before fields assigned later, such as the manager's answer animation, were set.
    SceneObject* root = SceneObject::CreateInactive("Quiz");
    root->AddConfigured<Vantorel::Utils::PersistentId>([](auto& p) { p.guid = kQuizControllerId; });

    SceneObject* cameraObject = SceneObject::Create("QuizCamera", &root->transform());
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = kSea;
    // The camera is off in its own right, so activating the root does not switch it on; the
    // experience manager receives it as its quiz camera.
    cameraObject->SetActive(false);

    // The interface root carries the run and the screens that follow it.
    SceneObject* canvas = SceneObject::Create("QuizCanvas", &root->transform());
    // The leaderboard canvas uses order 6, so a board opens above the quiz.
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 5;
    canvas->AddComponent<engine::GraphicRaycaster>();
    // Added without its references because the banners and the question panel do not exist yet;
    // answerAnimation and questionGroup are filled in further down.
    auto* manager = canvas->AddComponent<quiz::QuizManager>();
    // The quiz is handed over first: the leaderboard pieces read it when created.
    auto* questions = canvas->AddConfigured<quiz::GetQuestions>([&](quiz::GetQuestions& g) { g.quizManager = manager; });

    // Top bar: title, progress counter and its pointer, running score, exit.
    SceneObject* hud = Place(canvas, "TopBar", {0.5f, 1.f}, {0, -110}, {680, 200});
    Backdrop(hud, kPanel)->raycastTarget = false;
    // The shown position repeats the one given to Place, so the bar comes to rest where it was
    // laid out; change both together.
    auto* hudPanel = SlidingPanel(hud, {0, -110});
    questions->quizNameLabel = Words(Place(hud, "Title", {0.5f, 1.f}, {0, -30}, {600, 44}), "", 30);
    SceneObject* counterObject = Place(hud, "QuestionCounter", {0.5f, 0.5f}, {0, -5}, {600, 40});
    auto* counter = counterObject->AddConfigured<quiz::QuestionCounter>([](quiz::QuestionCounter& c) {
        c.segmentTemplate = CounterSegment();
        // Segments are 30 wide, so a spacing of 44 from centre to centre leaves gaps of 14.
        c.segmentSpacing = 44.f;
    });
    // The x of -198 is 4.5 spacings of 44 left of the middle, the centre of the first segment in a
    // centred row of ten. A new spacing or row length needs a new start here.
    SceneObject* pointer = Place(counterObject, "CurrentQuestionMarker", {0.5f, 0.5f}, {-198, -30}, {16, 10});
    Backdrop(pointer, Color(1, 0.85f, 0.3f))->raycastTarget = false;
    counterObject->AddConfigured<quiz::QuestionMarkerPosition>([&](quiz::QuestionMarkerPosition& m) {
        m.marker = engine::InterfaceRect::Of(pointer);
    });
    engine::Text* runningLabel = Words(Place(hud, "RunningScore", {1.f, 0.f}, {-80, 30}, {140, 36}), "0", 26);
    auto* running = hud->AddComponent<quiz::RunningScore>();
    running->scoreLabel = runningLabel;
    SceneObject* exitObject = Place(hud, "ExitButton", {0.f, 0.f}, {70, 30}, {110, 40});
    auto* exitButton = MakeButton(exitObject, "Exit");

    // The time bonus bar under the top bar.
    SceneObject* bar = Place(canvas, "TimeBonus", {0.5f, 1.f}, {0, -235}, {600, 24});
    // The bar begins fully transparent, so its empty segments are not seen before the bonus is in
    // play.
    bar->AddComponent<engine::InterfaceGroup>()->SetAlpha(0);
    std::vector<engine::Ref<engine::Image>> segments;
    for (int i = 0; i < 10; ++i) {
        // Centres run from -270 to 270 in steps of 60. At 56 wide the segments leave gaps of 4 and
        // span -298 to 298, just inside the 600-wide bar.
        SceneObject* s = Place(bar, "Bonus" + std::to_string(i), {0.5f, 0.5f}, {-270.f + 60.f * i, 0}, {56, 20});
        auto* fill = Backdrop(s, Color(0.35f, 0.85f, 0.95f));
        // The fill amount only has an effect on an image of the Filled type, so the type is set
        // along with it. Zero means that the segment starts empty.
        fill->type = engine::ImageType::Filled;
        fill->fillMethod = engine::FillMethod::Horizontal;
        fill->SetFillAmount(0);
        fill->raycastTarget = false;
        segments.emplace_back(fill);
    }
    // The segments are passed in order from left to right.
    auto* decay = bar->AddConfigured<quiz::ScoreDecay>([&](quiz::ScoreDecay& d) { d.scoreSegments = segments; });
    // The score manager is tied to this decay object, so the bar has to be built first.
    canvas->AddConfigured<quiz::ScoreManager>([&](quiz::ScoreManager& s) { s.scoreDecay = decay; });

    // The question and its answers; fades away for the bonus panel and at the end.
    SceneObject* questionPanel = Fill(canvas, "QuestionPanel");
    questionPanel->AddComponent<engine::InterfaceGroup>();
    // The same panel is handed on in two forms: this fade goes to the quiz manager, and the object
    // itself goes to the bonus manager.
    auto* questionFade = questionPanel->AddComponent<ui::FadeOffBeforeDisable>();
    SceneObject* questionBox = Place(questionPanel, "Question", {0.5f, 0.5f}, {0, 230}, {640, 200});
    // A group of its own gives the question an alpha separate from that of the whole panel.
    questionBox->AddComponent<engine::InterfaceGroup>();
    // The text sits on the box itself rather than on a child made by Words, next to the component
    // that populates it.
    auto* questionLabel = questionBox->AddComponent<engine::Text>();
    questionLabel->fontSize = 32;
    questionLabel->alignment = engine::TextAnchor::MiddleCenter;
    questionLabel->raycastTarget = false;
    questionBox->AddComponent<quiz::PopulateQuestionLabel>();
    SceneObject* answers = Place(questionPanel, "Answers", {0.5f, 0.5f}, {0, -110}, {640, 420});
    for (int i = 0; i < quiz::QuizData::kMaxAnswers; ++i) {
        // Rows are 105 apart and 90 high, so 15 stays free between them: y is -50 for the first,
        // -155 for the second and -365 for a fourth, whose lower edge at -410 still fits the
        // 420-high area. A fifth row would not fit.
        SceneObject* slot = Place(answers, "Answer" + std::to_string(i + 1), {0.5f, 1.f}, {0, -50.f - 105.f * i},
                                  {620, 90});
        SceneObject* face = Fill(slot, "Face");
        // The face has its own group, so its look can be animated or faded while the slot that
        // holds the button stays put.
        face->AddComponent<engine::InterfaceGroup>();
        engine::Image* faceImage = Backdrop(face, Color::White());
        // The empty text keeps MakeButton from adding a label; the next line adds one that starts
        // blank and can be filled for each question.
        MakeButton(slot, "", faceImage, kAnswerColors);
        Words(face, "", 26);
        slot->AddConfigured<quiz::AnswerButton>([](quiz::AnswerButton& b) {
            // These are the colours the button was made with, so going back to the default
            // restores the look it started with.
            b.defaultColors = kAnswerColors;
            b.correctColors = kCorrectColors;
            b.incorrectColors = kIncorrectColors;
        });
        slot->AddComponent<engine::AudioSource>();
        slot->AddComponent<quiz::AnswerButtonPlaySound>();
    }
    // Added once all the slots are in place beneath this object.
    answers->AddComponent<quiz::AnswerManager>();
    // The next-question button sits on the question panel, so that a bonus panel is closed
    // before the next question comes.
    SceneObject* next = Place(questionPanel, "NextQuestion", {0.5f, 0.f}, {0, 90}, {300, 80});
    // The button is a child while NextQuestion sits on the holder, so the button can be hidden
    // without disabling that component.
    MakeButton(Fill(next, "NextButton"), "Next");
    next->AddComponent<quiz::NextQuestion>();

    // The right / wrong banners slide across under the answers.
    SceneObject* banners = Fill(canvas, "Banners");
    // Builds one banner parked at the left, at the same point as startPosition below, and returns
    // its rectangle because the animation moves rectangles.
    auto banner = [&](const std::string& name, const std::string& text, const Color& color) {
        SceneObject* b = Place(banners, name, {0.5f, 0.5f}, {-900, -470}, {420, 110});
        Backdrop(b, color)->raycastTarget = false;
        Words(b, text, 44);
        return engine::InterfaceRect::Of(b);
    };
    auto* rightBanner = banner("RightBanner", "Right!", Color(0.15f, 0.62f, 0.35f));
    auto* wrongBanner = banner("WrongBanner", "Not quite", Color(0.78f, 0.22f, 0.22f));
    manager->answerAnimation = banners->AddConfigured<quiz::AnswerAnimation>([&](quiz::AnswerAnimation& a) {
        a.correct = rightBanner;
        a.incorrect = wrongBanner;
        // The height is the same at all three stops, so a banner moves purely sideways, from -900
        // through 0 to 900.
        a.startPosition = {-900, -470};
        a.displayedPosition = {0, -470};
        a.offPosition = {900, -470};
    });
    manager->questionGroup = questionFade;

    // The points of a right answer pop up as the banner leaves.
    SceneObject* points = Place(canvas, "Points", {0.5f, 0.5f}, {0, -470}, {260, 90});
    Backdrop(points, Color(0.95f, 0.75f, 0.25f))->raycastTarget = false;
    engine::Text* pointsLabel = Words(points, "", 40);
    // The panel comes to rest at y -470, the same spot as a displayed banner, which is why it has
    // to wait for the banner to leave.
    auto* pointsPanel = SlidingPanel(points, {0, -470});
    canvas->AddConfigured<quiz::PopulateQuestionScoreLabel>([&](auto& p) { p.questionScoreLabel = pointsLabel; });
    canvas->AddConfigured<quiz::AnimateScoreLabel>([&](auto& a) { a.rectAnimator = pointsPanel; });

    // The bonus panel: a picture, a video or text alone, with the bonus text and a close button.
    SceneObject* bonus = Place(canvas, "BonusPanel", {0.5f, 0.5f}, {0, 0}, {660, 760});
    // This backdrop still catches taps, so those that miss the close button do not reach the
    // answers behind it.
    Backdrop(bonus, kPanel);
    auto* bonusPanel = SlidingPanel(bonus, {0, 0});
    SceneObject* imageLayout = Place(bonus, "ImageLayout", {0.5f, 1.f}, {0, -200}, {600, 340});
    auto* picture = imageLayout->AddComponent<engine::RawImage>();
    imageLayout->AddConfigured<quiz::PopulateBonusImage>([&](auto& p) { p.bonusImage = picture; });
    // The video takes exactly the same rectangle as the picture, so the rest of the panel needs no
    // second arrangement; the two must not be shown together.
    SceneObject* videoLayout = Place(bonus, "VideoLayout", {0.5f, 1.f}, {0, -200}, {600, 340});
    auto* videoPlayer = videoLayout->AddComponent<video::FfmpegMediaPlayer>();
    // The streaming-assets media stay protected at rest: plain while the quiz scene is loaded.
    videoLayout->AddComponent<app::MediaPlayerEncryption>()->media = videoPlayer;
    auto* videoImage = videoLayout->AddComponent<engine::RawImage>();
    videoLayout->AddConfigured<quiz::PopulateBonusVideo>([&](quiz::PopulateBonusVideo& p) {
        p.mediaPlayer = videoPlayer;
        p.videoImage = videoImage;
    });
    SceneObject* textLayout = Place(bonus, "TextLayout", {0.5f, 1.f}, {0, -60}, {600, 60});
    Words(textLayout, "Did you know?", 34);
    engine::Text* bonusText = Words(Place(bonus, "BonusInfo", {0.5f, 0.f}, {0, 260}, {600, 300}), "", 26);
    bonus->AddConfigured<quiz::PopulateBonusLabel>([&](auto& p) { p.bonusInfoLabel = bonusText; });
    auto* closeBonus = MakeButton(Place(bonus, "CloseBonus", {0.5f, 0.f}, {0, 60}, {240, 70}), "Close");
    // This player does not start by itself; the bonus manager receives it together with the button
    // that closes the panel.
    auto* bonusPlayer = Player(bonus, {{bonusPanel, 0.f}}, false);
    canvas->AddConfigured<quiz::BonusInfoManager>([&](quiz::BonusInfoManager& b) {
        b.videoParent = videoLayout;
        b.imageParent = imageLayout;
        b.noVisualParent = textLayout;
        b.labelAnimatorPlayer = bonusPlayer;
        b.closePanelEventController = closeBonus;
        b.questionGroup = questionPanel;
    });

    // The end screen: right answers of the total, the score, the board and the way out.
    SceneObject* end = Place(canvas, "EndScreen", {0.5f, 0.5f}, {0, 0}, {620, 640});
    Backdrop(end, kPanel);
    auto* endPanel = SlidingPanel(end, {0, 0});
    Words(Place(end, "Heading", {0.5f, 1.f}, {0, -60}, {560, 60}), "Quiz complete", 40);
    engine::Text* correctOfTotal = Words(Place(end, "CorrectOfTotal", {0.5f, 1.f}, {0, -170}, {560, 60}), "", 36);
    engine::Text* finalScore = Words(Place(end, "Score", {0.5f, 1.f}, {0, -250}, {560, 60}), "", 36);
    SceneObject* boardButton = Place(end, "LeaderboardButton", {0.5f, 0.f}, {0, 200}, {360, 80});
    MakeButton(boardButton, "Leaderboard");
    boardButton->AddComponent<quiz::Leaderboards::DisplayCurrentLeaderboard>();
    auto* quitButton = MakeButton(Place(end, "QuitButton", {0.5f, 0.f}, {0, 90}, {360, 80}), "Back to menu");
    auto* endPlayer = Player(end, {{endPanel, 0.f}}, false);
    // The top bar plays as soon as the scene starts, while the end screen waits. Both players are
    // then given to QuizComplete, one to hide and one to show.
    auto* hudPlayer = Player(hud, {{hudPanel, 0.f}}, true);
    canvas->AddConfigured<quiz::FinalScore>([&](quiz::FinalScore& f) {
        f.counter = counter;
        // The score manager was added above without keeping its pointer, so it is looked up here.
        // This lookup has to stay after that step, or it would find nothing.
        f.scoreManager = canvas->GetComponent<quiz::ScoreManager>();
        f.questionCount = correctOfTotal;
        f.finalScore = finalScore;
    });
    canvas->AddConfigured<quiz::QuizComplete>([&](quiz::QuizComplete& c) {
        c.playersToHide = {hudPlayer};
        c.playersToShow = {endPlayer};
        // The delay is longer than the panels' 0.6 tween; a shorter one could bring the end screen
        // in while the top bar is still moving.
        c.showDelay = 1.f;
    });
    canvas->AddComponent<quiz::Leaderboards::SubmitLeaderboardScore>();

    // The exit dialogue.
    SceneObject* dialogue = Place(canvas, "ExitDialogue", {0.5f, 0.5f}, {0, 0}, {560, 320});
    Backdrop(dialogue, kPanel);
    auto* dialoguePanel = SlidingPanel(dialogue, {0, 0});
    Words(Place(dialogue, "Ask", {0.5f, 1.f}, {0, -70}, {500, 60}), "Leave the quiz?", 34);
    // The two buttons are 220 wide and centred at -130 and 130, which leaves 40 between them.
    auto* confirm = MakeButton(Place(dialogue, "Leave", {0.5f, 0.f}, {-130, 70}, {220, 70}), "Leave");
    auto* stay = MakeButton(Place(dialogue, "Stay", {0.5f, 0.f}, {130, 70}, {220, 70}), "Keep playing");

    // The count that starts the run, over everything else.
    SceneObject* countdown = Place(canvas, "Countdown", {0.5f, 0.5f}, {0, 60}, {300, 200});
    engine::Text* countLabel = Words(countdown, "", 96);
    countdown->AddConfigured<quiz::StartCountdown>([&](quiz::StartCountdown& s) {
        s.useText = true;
        s.label = countLabel;
        // The strings are listed in the order in which they are counted; the label stays blank
        // until the first is set.
        s.countStrings = {"3", "2", "1", "Go!"};
    });

    // Placed under the root, so the board goes away with the quiz. The returned panel is not
    // needed here.
    BuildLeaderboardCanvas(&root->transform());

    auto* experience = root->AddConfigured<app::QuizExperienceManager>([&](app::QuizExperienceManager& q) {
        q.experience = app::Experience::Quiz;
        // This must be the name the scene is registered under, so both places use the same
        // constant.
        q.sceneName = kQuizScene;
        q.quizCamera = cameraObject;
    });
    root->AddConfigured<app::ExitQuiz>([&](app::ExitQuiz& e) {
        e.experienceManager = experience;
        // ExitQuiz takes the button controllers that MakeButton returns, whereas the leaderboard
        // panel takes the plain engine button.
        e.exitQuizButton = exitButton;
        e.confirmExitButton = confirm;
        e.continueQuizButton = stay;
        e.endScreenQuitButton = quitButton;
        e.exitDialogue = dialogue;
        e.animator = dialoguePanel;
    });
    root->SetActive(true);
    // The dialogue is hidden only after the root goes on, so it is activated once with everything
    // else. Hidden earlier, it would first become active when opened.
    dialogue->SetActive(false);
}

}  // namespace

// The panel component sits on the canvas and the board is a child, so hiding the board does not
// switch off the component that has to show it again. The objects belong to the scene tree, and
// the returned pointer is only a reference.
app::LeaderboardPanel* BuildLeaderboardCanvas(engine::Transform* parent) {
    SceneObject* boardCanvas = SceneObject::Create("LeaderboardCanvas", parent);
    boardCanvas->AddComponent<engine::Canvas>()->sortingOrder = 6;
    boardCanvas->AddComponent<engine::GraphicRaycaster>();
    SceneObject* board = Place(boardCanvas, "Board", {0.5f, 0.5f}, {0, 0}, {620, 820});
    Backdrop(board, Color(0.01f, 0.08f, 0.15f, 0.95f));
    engine::Text* boardTitle = Words(Place(board, "BoardTitle", {0.5f, 1.f}, {0, -50}, {560, 60}), "", 36);
    engine::Text* boardRows = Words(Place(board, "BoardRows", {0.5f, 0.5f}, {0, 20}, {560, 560}), "", 24);
    SceneObject* boardClose = Place(board, "BoardClose", {0.5f, 0.f}, {140, 60}, {240, 70});
    MakeButton(boardClose, "Close");
    // From one board to every board.
    SceneObject* allBoards = Place(board, "AllBoards", {0.5f, 0.f}, {-140, 60}, {240, 70});
    MakeButton(allBoards, "All boards");
    allBoards->AddComponent<quiz::Leaderboards::ShowAllLeaderboards>();
    // Title and rows are blank labels for the panel to fill when a board is shown.
    return boardCanvas->AddConfigured<app::LeaderboardPanel>([&](app::LeaderboardPanel& p) {
        p.panel = board;
        p.title = boardTitle;
        p.rows = boardRows;
        // MakeButton returns its controller, so the engine button is fetched from the object,
        // which works only after MakeButton has added it.
        p.closeButton = boardClose->GetComponent<engine::Button>();
    });
}

// Passes on the builder without building anything here; it has to run before the scene is loaded
// by name.
void RegisterQuizScene() { engine::SceneManager::RegisterScene(kQuizScene, BuildQuiz); }

}  // namespace content
