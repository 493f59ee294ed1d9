/*
 * Converts the state colours to and from JSON, with both directions walking one table of names and
 * member pointers. A colour added to the struct needs a row there to be written and read.
 */
#include "VantorelUI/SelectableColorsData.h"

#include <utility>

namespace Vantorel::UI {
namespace {

engine::Json ColorToJson(const engine::Color& c) { return {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

// A missing or null entry leaves the colour as it was, while any other value that is not an object
// throws an error carrying the field's name.
void ReadColor(const engine::Json& j, const char* name, engine::Color& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_object()) throw engine::JsonFieldError(name, "expected an object of r, g, b, a");
    engine::detail::ReadField(*it, "r", out.r);
    engine::detail::ReadField(*it, "g", out.g);
    engine::detail::ReadField(*it, "b", out.b);
    engine::detail::ReadField(*it, "a", out.a);
}

// Each state's colour under its member name.
constexpr std::pair<const char*, engine::Color SelectableColorsData::*> kStateColors[] = {
    {"normal", &SelectableColorsData::normal},
    {"highlighted", &SelectableColorsData::highlighted},
    {"pressed", &SelectableColorsData::pressed},
    {"disabled", &SelectableColorsData::disabled},
};

}  // namespace

void to_json(engine::Json& j, const SelectableColorsData& data) {
    j = engine::Json::object();
    for (const auto& [name, color] : kStateColors) j[name] = ColorToJson(data.*color);
}

// Colours are read in table order straight into data, so an error in a later one leaves the
// earlier ones already changed.
void from_json(const engine::Json& j, SelectableColorsData& data) {
    if (!j.is_object()) throw std::runtime_error("expected an object for SelectableColorsData");
    for (const auto& [name, color] : kStateColors) ReadColor(j, name, data.*color);
}

}  // namespace Vantorel::UI
