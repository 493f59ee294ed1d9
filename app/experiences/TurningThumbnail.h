#pragma once
// What the picture thumbnails of the menu share: a base that turns over between its picture
// face and its back face, tweens tagged with the thumbnail's own name so that thumbnails never
// end each other's tweens, and colliders off while it turns.
#include "app/gaze/GazeButton.h"
#include "platform/engine.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/tween.h"

#include <string>

namespace app {

class TurningThumbnail : public GazeButton {
public:
    static constexpr const char* TWEEN_ID_SCALE = "scaleTween";
    static constexpr const char* TWEEN_ID_ROTATE = "rotateTween";
    static constexpr const char* TWEEN_ID_CANVAS_FLIP = "delayCanvasFlip";
    static constexpr const char* TWEEN_ID_CANVAS_ALPHA = "alphaFade";

    std::string thumbnailName;  // also the prefix of the tween identifiers
    float tweenDuration = 0.4f;
    tween::Ease tweenEaseType = tween::Ease::InOutQuad;
    engine::Ref<engine::SceneObject> thumbnailBase;  // the part that turns and grows
    engine::Ref<engine::InterfaceGroup> thumbnailCanvasGroup;  // the picture face
    engine::Ref<engine::InterfaceGroup> videoCanvasGroup;      // the back face
    engine::Ref<engine::Collider> interactionButtonCollider;
    engine::Ref<engine::Collider> interactionThumbnailCollider;

    std::string scaleID, rotateID, canvasFlipID, alphaFadeID;

    // Forward: from turned away to the picture face; backward: turned away. The colliders are
    // off until the turn ends.
    void TweenToShowFace(bool forward);

    void OnCreate() override;
    void OnEnable() override;

protected:
    // Kills all four of this thumbnail's tweens, then grows to `grownScale` and turns to the
    // back face (forward) or back to 1 and the picture face, cross-fading the two faces.
    // `turnedBack` runs when a backward turn completes.
    void TweenFaces(bool forward, float grownScale, tween::Callback turnedBack);
    void KillTweens();
    // A tween of the base's local rotation to `euler`, under rotateID.
    tween::Tween TurnBase(const engine::Vector3& euler);
    tween::TweenTarget BaseTarget() const;

private:
    void SetCollidersEnabled(bool enabled);
};

}  // namespace app
