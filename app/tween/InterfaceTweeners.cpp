/*
 * Carries tween values to interface objects and back. A read returns none and a write does nothing
 * when the reference tests false, so a play can outlast the object it drives. The colour tweeners
 * share two templates because their targets all expose a color member; the others go through the
 * target's accessors.
 */
#include "app/tween/InterfaceTweeners.h"

namespace app {

using engine::Color;
using engine::Vector2;

namespace {
// Returning none makes PropertyTweener skip its already-at-target check and start the play as
// usual.
template <typename G>
std::optional<Color> ColourOf(const engine::Ref<G>& graphic) {
    if (graphic) return graphic->color;
    return std::nullopt;
}
template <typename G>
void SetColourOf(const engine::Ref<G>& graphic, const Color& value) {
    if (graphic) graphic->color = value;
}
}  // namespace

std::optional<Vector2> RectPositionTweener::ReadProperty() {
    if (rectTransform) return rectTransform->anchoredPosition();
    return std::nullopt;
}
// Sets both coordinates at once, so two tweeners on the same rectangle's position overwrite each
// other and the later write stays.
void RectPositionTweener::WriteProperty(const Vector2& value) {
    if (rectTransform) rectTransform->SetAnchoredPosition(value);
}

std::optional<Vector2> RectDeltaSizeTweener::ReadProperty() {
    if (rectTransform) return rectTransform->sizeDelta();
    return std::nullopt;
}
void RectDeltaSizeTweener::WriteProperty(const Vector2& value) {
    if (rectTransform) rectTransform->SetSizeDelta(value);
}

std::optional<Color> ImageColourTweener::ReadProperty() {
    return ColourOf(image);
}
void ImageColourTweener::WriteProperty(const Color& value) {
    SetColourOf(image, value);
}

std::optional<Color> RawImageColourTweener::ReadProperty() {
    return ColourOf(image);
}
void RawImageColourTweener::WriteProperty(const Color& value) {
    SetColourOf(image, value);
}

std::optional<Color> TextColourTween::ReadProperty() {
    return ColourOf(text);
}
void TextColourTween::WriteProperty(const Color& value) {
    SetColourOf(text, value);
}

std::optional<Color> RichTextColourTweener::ReadProperty() {
    return ColourOf(text);
}
void RichTextColourTweener::WriteProperty(const Color& value) {
    SetColourOf(text, value);
}

std::optional<float> CanvasGroupColourTween::ReadProperty() {
    if (canvasGroup) return canvasGroup->alpha();
    return std::nullopt;
}
// Changes the group's alpha alone; the colours of the graphics are not written.
void CanvasGroupColourTween::WriteProperty(const float& value) {
    if (canvasGroup) canvasGroup->SetAlpha(value);
}

std::optional<float> ImageFillTweener::ReadProperty() {
    if (image) return image->fillAmount();
    return std::nullopt;
}
void ImageFillTweener::WriteProperty(const float& value) {
    if (image) image->SetFillAmount(value);
}

}  // namespace app
