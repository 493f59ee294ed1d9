#pragma once
// A label: the string and how it is set inside the rectangle. Glyphs are the renderer's.
#include "platform/engine/ui/Graphic.h"

#include <string>

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldItalic };

class Text : public Graphic {
public:
    std::string text;
    std::string font = "DejaVuSans";  // a font of the content's fonts folder, by name
    int fontSize = 14;                // pixels in canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.f;
    bool wrap = true;                 // wrap at the rectangle's width; overflow otherwise
};

}  // namespace engine
