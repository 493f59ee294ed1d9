/*
 * Assembles the opening video as one object tree and returns the component that controls it. The
 * root carries the decoder, the player and the controller; an inactive child canvas carries the
 * backdrop, the picture drawn from the player and the skip button with its two tweens. The
 * controller holds pointers to all of these, so it is configured last, and a press of skip goes
 * straight to its FinishOpeningVideo.
 */
#include "content/OpeningVideoBuilder.h"

#include "app/content/MediaPlayerEncryption.h"
#include "app/menu/OpeningVideo.h"
#include "app/tween/InterfaceTweeners.h"
#include "app/video/VideoImage.h"
#include "content/SceneWidgets.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/video.h"

namespace content {

app::OpeningVideo* BuildOpeningVideo(engine::Transform* parent) {
    using engine::SceneObject;
    SceneObject* root = SceneObject::Create("OpeningVideo", parent);
    // The streaming-assets media stay protected at rest: created first, the decoder makes them
    // plain before the player opens its file.
    auto* decoder = root->AddComponent<app::MediaPlayerEncryption>();
    auto* player = root->AddConfigured<video::FfmpegMediaPlayer>([](video::FfmpegMediaPlayer& p) {
        p.videoLocation = video::FileLocation::StreamingAssets;
        p.videoPath = kOpeningVideoPath;
    });
    // The decoder has to exist before the player, so its link to the player can only be filled in
    // here.
    decoder->media = player;

    // Over the onboarding screens (10), under the pop-ups.
    SceneObject* ui = SceneObject::CreateInactive("OpeningUI", &root->transform());
    ui->AddComponent<engine::Canvas>()->sortingOrder = 20;
    ui->AddComponent<engine::GraphicRaycaster>();
    SceneObject* backdrop = SceneObject::Create("Backdrop", &ui->transform());
    Stretch(backdrop);
    backdrop->AddComponent<engine::Image>()->color = engine::Color(0.02f, 0.1f, 0.16f, 1.f);
    SceneObject* picture = SceneObject::Create("Picture", &backdrop->transform());
    picture->AddComponent<engine::RawImage>()->raycastTarget = false;
    picture->AddConfigured<app::VideoImage>([&](app::VideoImage& v) { v.mediaPlayer = player; });

    // The skip button stays clear and flat until the first tap grows and shows it.
    engine::Button* skip = AddButton(ui, "Skip", "Skip", {1.f, 0.f}, {-24.f, 24.f}, {140.f, 56.f});
    SceneObject* skipObject = skip->sceneObject();
    auto* group = skipObject->AddComponent<engine::InterfaceGroup>();
    // Both tweens run for 0.3, so the fade and the growth end together when started together.
    auto* fade = skipObject->AddConfigured<app::CanvasGroupColourTween>([&](app::CanvasGroupColourTween& t) {
        t.canvasGroup = group;
        t.from = 0.f;
        t.to = 1.f;
        t.duration = 0.3f;
    });
    auto* grow = skipObject->AddConfigured<app::RectDeltaSizeTweener>([&](app::RectDeltaSizeTweener& t) {
        t.rectTransform = engine::InterfaceRect::Of(skipObject);
        // Only the height changes. It ends at 56, the size given to AddButton above, so a new
        // button size has to be repeated here.
        t.from = {140.f, 0.f};
        t.to = {140.f, 56.f};
        t.duration = 0.3f;
    });

    auto* opening = root->AddConfigured<app::OpeningVideo>([&](app::OpeningVideo& o) {
        o.openingFolder = "Opening";
        o.openingMedia = player;
        o.openingUI = ui;
        o.skipButton = skip;
        o.skipCanvasPositionTween = grow;
        o.skipCanvasAlphaTween = fade;
    });
    skip->onClick.Add(opening, &app::OpeningVideo::FinishOpeningVideo);
    return opening;
}

}  // namespace content
