/*
 * Gives thumbnails focus, takes it away again and checks the turning, scaling, colliders and
 * preview playback that follow. The fixture wires up a thumbnail's child objects, and SlowPlayer
 * can hold a preview in the state where it is open but not yet playable. A test usually lets the
 * opening turn finish, sends a focus event, advances time and then reads both the thumbnail and
 * the player. Setting ready at a chosen moment shows whether something was still waiting to play.
 */
#include "app/experiences/PreviousThumbnails.h"
#include "app/experiences/ShowThumbnailButton.h"
#include "app/experiences/ThumbnailDisplay.h"
#include "app/experiences/ThumbnailPOI_Details.h"
#include "app/experiences/ThumbnailQuiz.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "tests/support/FakeMediaPlayer.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// A preview player that can play only once told so, and remembers whether it ever played.
class SlowPlayer : public testing_support::FakeMediaPlayer {
public:
    bool ready = false;
    int plays = 0;
    int opens = 0;  // of a preview, not of the empty path that unloads
    bool OpenVideoFromFile(video::FileLocation at, const std::string& file, bool autoStart) override {
        if (!file.empty()) ++opens;
        return FakeMediaPlayer::OpenVideoFromFile(at, file, autoStart);
    }
    // Both conditions are needed: being ready does not help while nothing is open. A test may
    // therefore set ready before or after the preview is opened.
    bool CanPlay() const override { return open && ready; }
    void Play() override {
        FakeMediaPlayer::Play();
        // Counted on each call, even if the player could not play yet, so a premature start shows
        // up in the tests as well.
        ++plays;
    }
};

class ThumbnailTest : public testing_support::EngineTest {
protected:
    // Builds a thumbnail around a base that turns and scales, with the picture visible and the
    // back transparent. The component is added last, when the objects it refers to exist, and
    // receives them through the configuring callback.
    template <typename T>
    T* Thumbnail(const std::string& name) {
        SceneObject* o = SceneObject::Create(name);
        SceneObject* base = SceneObject::Create("Base", &o->transform());
        o->AddComponent<Canvas>();
        auto* picture = SceneObject::Create("Picture", &o->transform())->AddComponent<InterfaceGroup>();
        auto* back = SceneObject::Create("Back", &o->transform())->AddComponent<InterfaceGroup>();
        back->SetAlpha(0);
        auto* collider = o->AddComponent<BoxCollider>();
        return o->AddConfigured<T>([&](T& t) {
            t.thumbnailName = name;
            t.thumbnailBase = base;
            t.thumbnailCanvasGroup = picture;
            t.videoCanvasGroup = back;
            t.interactionThumbnailCollider = collider;
        });
    }
    // Adds what a video preview needs: a player, handed back through the reference so the test can
    // control it, and a mask that starts transparent so that its fading in can be seen. Both are
    // assigned after the component was added, so call this before stepping any frame.
    app::ThumbnailDisplay* Display(const std::string& name, SlowPlayer*& player) {
        auto* t = Thumbnail<app::ThumbnailDisplay>(name);
        player = t->sceneObject()->AddComponent<SlowPlayer>();
        t->thumbnailMedia = player;
        auto* mask = SceneObject::Create("Mask", &t->transform())->AddComponent<Image>();
        mask->color = Color(1, 1, 1, 0);
        t->videoThumbnailMask = mask;
        return t;
    }
    static float ZAngle(const app::TurningThumbnail* t) {
        const float z = Math::EulerAngles(t->thumbnailBase->transform().localRotation()).z;
        // Euler angles come back between 0 and 360, so a turn ending just short of zero may read
        // 359.8; it becomes -0.2 and passes a comparison with 0. Values up to 270 stay as they
        // are, which keeps a half turn at 180.
        return z > 270.f ? z - 360.f : z;
    }
};

using ThumbnailDisplay = app::ThumbnailDisplay;

TEST_F(ThumbnailTest, TurnsToItsFaceWhenEnabledWithCollidersOffUntilTheTurnEnds) {
    auto* t = Thumbnail<app::ThumbnailQuiz>("Quiz1");
    Step();
    EXPECT_FALSE(t->interactionThumbnailCollider->enabled());
    Advance(0.45f);
    EXPECT_NEAR(ZAngle(t), 0.f, 0.5f);
    EXPECT_TRUE(t->interactionThumbnailCollider->enabled());
}

TEST_F(ThumbnailTest, GlancingAwayBeforeThePreviewCanPlayTurnsBackWithoutPlaying) {
    SlowPlayer* player = nullptr;
    ThumbnailDisplay* t = Display("Reef", player);
    Step();
    // Lets the opening turn end, so the angles and scale seen later come from the focus events
    // alone.
    Advance(0.5f);
    t->OnFocusStart({});
    // The test sets no folder, so the component supplies that part of the path.
    EXPECT_EQ(player->VideoPath(), "Thumbnails/Reef");
    EXPECT_TRUE(player->IsPaused());  // opened without starting
    Advance(0.2f);
    // Growing starts at once and does not wait for the player.
    EXPECT_GT(t->thumbnailBase->transform().localScale().x, 1.f);
    t->OnFocusEnd({});
    Advance(0.5f);
    EXPECT_EQ(player->plays, 0);
    EXPECT_FLOAT_EQ(t->thumbnailBase->transform().localScale().x, 1.f);
    EXPECT_NEAR(ZAngle(t), 0.f, 0.5f);
    EXPECT_FALSE(player->IsVideoOpen());  // the preview closed once the turn back ended
    EXPECT_TRUE(player->VideoPath().empty());
    EXPECT_FLOAT_EQ(t->thumbnailCanvasGroup->alpha(), 1.f);
    // A wait left over from the lost focus would now see a playable preview and start it.
    player->ready = true;
    Advance(0.2f);
    EXPECT_EQ(player->plays, 0);
}

TEST_F(ThumbnailTest, PreviewStartsAsSoonAsThePlayerCanPlayAndShowsTheVideoFace) {
    SlowPlayer* player = nullptr;
    ThumbnailDisplay* t = Display("Kelp", player);
    Advance(0.5f);
    t->OnFocusStart({});
    Steps(3);
    EXPECT_EQ(player->plays, 0);
    player->ready = true;
    // One frame must be enough, so the wait has to look at the player every frame.
    Step();
    EXPECT_EQ(player->plays, 1);
    Advance(0.6f);
    // Once started, the preview must not be started again while the turn goes on.
    EXPECT_EQ(player->plays, 1);
    EXPECT_FLOAT_EQ(t->videoCanvasGroup->alpha(), 1.f);
    EXPECT_FLOAT_EQ(t->videoThumbnailMask->color.a, 1.f);
    EXPECT_NEAR(t->thumbnailBase->transform().localScale().x, 1.2f, 1e-5f);
}

TEST_F(ThumbnailTest, ThumbnailsCancelEachOthersTurnsOnlyWhenTheyShareAName) {
    struct Case {
        const char* second;
        bool firstEndsTurned;
    } cases[] = {{"B", false}, {"A", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        auto* a = Thumbnail<app::ThumbnailQuiz>("A");
        auto* b = Thumbnail<app::ThumbnailQuiz>(c.second);  // both start turning to their faces
        Advance(0.5f);
        EXPECT_NEAR(ZAngle(b), 0.f, 0.5f);
        // No frame runs between the two creations, so a cancelled first turn stays near its
        // starting angle of 180 while the second reaches 0. With different names both reach 0.
        EXPECT_EQ(std::abs(ZAngle(a) - 180.f) < 0.5f, c.firstEndsTurned);
        Destroy(a->sceneObject());
        Destroy(b->sceneObject());
        // The old objects have to be gone before the next pass, which creates another thumbnail
        // named A and would otherwise share that name with them.
        Step();
    }
}

TEST_F(ThumbnailTest, PlaceWithABackslashNSpansTwoLines) {
    auto* details = SceneObject::Create("Details")->AddConfigured<app::ThumbnailPOI_Details>(
        [](app::ThumbnailPOI_Details& d) { d.experienceLocation = "Coral Sea\\nAustralia"; });
    // The doubled backslash in the input stands for two characters, a backslash and an n; here a
    // single line break is expected. No frame is stepped, so the replacement happens while the
    // component is being created.
    EXPECT_EQ(details->experienceLocation, "Coral Sea\nAustralia");
}

TEST_F(ThumbnailTest, PopUpPreviewShowsOnceItCanPlayAndIsNotReopenedWhileLoaded) {
    SceneObject* o = SceneObject::Create("OpenButton");
    auto* player = o->AddComponent<SlowPlayer>();
    SceneObject* visual = SceneObject::Create("Preview", &o->transform());
    visual->SetActive(false);
    auto* preview = o->AddConfigured<app::ShowThumbnailButton>([&](app::ShowThumbnailButton& b) {
        b.thumbnailFolder = "Thumbnails";
        b.thumbnailName = "Habitat.mp4";
        b.thumbnailMedia = player;
        b.thumbnailVisual = visual;
    });
    preview->OnFocusStart({});
    EXPECT_EQ(player->VideoPath(), "Thumbnails/Habitat.mp4");
    EXPECT_TRUE(player->IsPaused());
    // The preview is open but not playable, and its visual must stay hidden for as long as that
    // lasts.
    Steps(2);
    EXPECT_FALSE(visual->activeSelf());
    player->ready = true;
    Step();
    EXPECT_TRUE(visual->activeSelf());
    EXPECT_EQ(player->plays, 1);

    preview->OnFocusStart({});  // looked at again while the preview is still loaded
    EXPECT_EQ(player->opens, 1);

    // No step follows, so hiding and unloading must happen inside this call. ThumbnailDisplay, in
    // contrast, closes its preview only after turning back.
    preview->OnFocusEnd({});
    EXPECT_FALSE(visual->activeSelf());
    EXPECT_TRUE(player->VideoPath().empty());  // unloaded at once
}

TEST_F(ThumbnailTest, FlippingThumbnailSwapsToItsBackCanvasWhilePlayingAndBackAfterwards) {
    SceneObject* o = SceneObject::Create("Previous");
    auto* player = o->AddComponent<SlowPlayer>();
    player->ready = true;
    auto* front = SceneObject::Create("Front", &o->transform())->AddComponent<Canvas>();
    auto* back = SceneObject::Create("Back", &o->transform())->AddComponent<Canvas>();
    front->sortingOrder = 2;
    back->sortingOrder = 1;
    SceneObject* scaled = SceneObject::Create("Scaled", &o->transform());
    // The scaler sits on a child, so growing is checked on that child and turning on the parent.
    auto* scaler = scaled->AddComponent<app::ScaleTweener>();
    auto* flip = o->AddConfigured<app::PreviousThumbnails>([&](app::PreviousThumbnails& p) {
        p.thumbnailFolder = "Thumbnails";
        p.thumbnailName = "Shark.mp4";
        p.thumbnailScaler = scaler;
        p.thumbnailCanvases = {front, back};
        p.thumbnailMedia = player;
    });
    // Read before any frame has run: creation alone must leave just the first canvas of the list
    // enabled.
    EXPECT_TRUE(front->enabled());
    EXPECT_FALSE(back->enabled());

    flip->OnFocusStart({});
    // The flag changes inside the focus call, before the turn has made any progress.
    EXPECT_TRUE(flip->isFlipped);
    Advance(0.45f);
    EXPECT_EQ(player->plays, 1);
    EXPECT_FALSE(front->enabled());
    EXPECT_TRUE(back->enabled());
    EXPECT_NEAR(scaled->transform().localScale().x, 1.2f, 1e-5f);
    EXPECT_NEAR(Math::Angle(o->transform().localRotation(), Math::Euler(0, 0, 180)), 0.f, 0.5f);

    flip->OnFocusEnd({});
    Advance(0.45f);
    EXPECT_FALSE(flip->isFlipped);
    EXPECT_TRUE(front->enabled());
    EXPECT_FALSE(back->enabled());
    EXPECT_EQ(front->sortingOrder, 2);
    EXPECT_NEAR(scaled->transform().localScale().x, 1.f, 1e-5f);
    EXPECT_TRUE(player->VideoPath().empty());
    EXPECT_NEAR(Math::Angle(o->transform().localRotation(), Math::Euler(0, 0, 180)), 0.f, 0.5f);  // the half turn stays
}

}  // namespace
