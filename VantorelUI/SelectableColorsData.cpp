#include "VantorelUI/SelectableColorsData.h"

namespace Vantorel::UI {
namespace {

engine::Json ColorToJson(const engine::Color& c) { return {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

void ReadColor(const engine::Json& j, const char* name, engine::Color& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_object()) throw engine::JsonFieldError(name, "expected an object of r, g, b, a");
    engine::detail::ReadField(*it, "r", out.r);
    engine::detail::ReadField(*it, "g", out.g);
    engine::detail::ReadField(*it, "b", out.b);
    engine::detail::ReadField(*it, "a", out.a);
}

}  // namespace

void to_json(engine::Json& j, const SelectableColorsData& data) {
    j = engine::Json::object();
    j["normal"] = ColorToJson(data.normal);
    j["highlighted"] = ColorToJson(data.highlighted);
    j["pressed"] = ColorToJson(data.pressed);
    j["disabled"] = ColorToJson(data.disabled);
}

void from_json(const engine::Json& j, SelectableColorsData& data) {
    if (!j.is_object()) throw std::runtime_error("expected an object for SelectableColorsData");
    ReadColor(j, "normal", data.normal);
    ReadColor(j, "highlighted", data.highlighted);
    ReadColor(j, "pressed", data.pressed);
    ReadColor(j, "disabled", data.disabled);
}

}  // namespace Vantorel::UI
