#pragma once
// A sprite (or a plain colour when there is none) drawn into the rectangle, whole or filled
// part-way: a fill amount of 0..1 reveals the image along a direction or round an origin.
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Graphic.h"

#include <memory>

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Where the fill starts, per method.
enum class FillOriginHorizontal { Left, Right };
enum class FillOriginVertical { Bottom, Top };
enum class FillOrigin90 { BottomLeft, TopLeft, TopRight, BottomRight };
enum class FillOrigin180 { Bottom, Left, Top, Right };
enum class FillOrigin360 { Bottom, Right, Top, Left };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // one of the FillOrigin enumerations of fillMethod
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1

    // Loads the sprite from a texture file; a missing file leaves no sprite and logs an error.
    void LoadSprite(std::string_view path);
    // Sizes the rectangle to the sprite's pixels (nothing without a sprite).
    void SetNativeSize();
    // The part of the rectangle the sprite covers: all of it, or the centred largest rect of
    // the sprite's aspect when preserveAspect is set.
    Rect GetDrawingRect() const;

private:
    float fillAmount_ = 1.f;
};

}  // namespace engine
