#pragma once
// The colours an interface element shows per state: a data asset under the resources folder,
// each colour written as {"r", "g", "b", "a"} (missing members keep the defaults).
#include "platform/engine/Json.h"
#include "platform/engine/Math.h"

namespace Vantorel::UI {

struct SelectableColorsData {
    engine::Color normal = engine::Color::White();
    engine::Color highlighted = engine::Color::White();
    engine::Color pressed = engine::Color::White();
    engine::Color disabled = engine::Color::White().WithAlpha(0.5f);
};

void to_json(engine::Json& j, const SelectableColorsData& data);
void from_json(const engine::Json& j, SelectableColorsData& data);

}  // namespace Vantorel::UI
