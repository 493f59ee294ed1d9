/*
 * Declares one small class per driven property, each choosing its value type through the
 * PropertyTweener base and adding a public reference to the object it drives. The base calls
 * ReadProperty when a play starts, to see whether the target is already reached, and WriteProperty
 * for each value set. Assign the reference before starting a play, because with an empty one the
 * start check is skipped and values go nowhere.
 */
#pragma once
// Property tweeners of the interface layer: rectangles, graphic colours, fill amounts and
// interface-group alpha.
#include "app/tween/PropertyTweener.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "platform/text.h"

namespace app {

// The rectangle's anchored position.
class RectPositionTweener : public PropertyTweener<Vector2Tweener> {
public:
    engine::Ref<engine::InterfaceRect> rectTransform;

protected:
    std::optional<engine::Vector2> ReadProperty() override;
    void WriteProperty(const engine::Vector2& value) override;
};

// The rectangle's size delta.
class RectDeltaSizeTweener : public PropertyTweener<Vector2Tweener> {
public:
    engine::Ref<engine::InterfaceRect> rectTransform;

protected:
    std::optional<engine::Vector2> ReadProperty() override;
    void WriteProperty(const engine::Vector2& value) override;
};

// Drives the whole colour, so a fade also writes the red, green and blue of the tween's values.
class ImageColourTweener : public PropertyTweener<ColorTweener> {
public:
    engine::Ref<engine::Image> image;

protected:
    std::optional<engine::Color> ReadProperty() override;
    void WriteProperty(const engine::Color& value) override;
};

// The whole colour of a raw image, alpha included.
class RawImageColourTweener : public PropertyTweener<ColorTweener> {
public:
    engine::Ref<engine::RawImage> image;

protected:
    std::optional<engine::Color> ReadProperty() override;
    void WriteProperty(const engine::Color& value) override;
};

// The whole colour of an engine Text; RichTextColourTweener does the same for a platform Label.
class TextColourTween : public PropertyTweener<ColorTweener> {
public:
    engine::Ref<engine::Text> text;

protected:
    std::optional<engine::Color> ReadProperty() override;
    void WriteProperty(const engine::Color& value) override;
};

// The colour of a text-package label (its untagged text; tagged runs keep their colours).
class RichTextColourTweener : public PropertyTweener<ColorTweener> {
public:
    engine::Ref<platform::Label> text;

protected:
    std::optional<engine::Color> ReadProperty() override;
    void WriteProperty(const engine::Color& value) override;
};

// The interface group's alpha.
class CanvasGroupColourTween : public PropertyTweener<FloatTweener> {
public:
    engine::Ref<engine::InterfaceGroup> canvasGroup;

protected:
    std::optional<float> ReadProperty() override;
    void WriteProperty(const float& value) override;
};

// The image's fill amount. Values are passed on without a clamp here, so an easing curve that
// overshoots would hand the image amounts beyond the tween's ends.
class ImageFillTweener : public PropertyTweener<FloatTweener> {
public:
    engine::Ref<engine::Image> image;

protected:
    std::optional<float> ReadProperty() override;
    void WriteProperty(const float& value) override;
};

}  // namespace app
