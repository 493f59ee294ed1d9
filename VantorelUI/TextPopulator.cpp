/*
 * Reveals or erases a label's text one character per interval in a coroutine. Starting either
 * direction first stops the routine in progress, so two never edit the label together;
 * populateRoutine holds the running one's handle.
 */
#include "VantorelUI/TextPopulator.h"

#include "platform/engine/ui/Utf8.h"

#include <algorithm>
#include <vector>

namespace Vantorel::UI {
namespace {

// Splits by code point, so a multi-byte character never appears half written: "aé" is three bytes
// but gives two entries, with i going 0, 1, 3.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view c = engine::Utf8::CharAt(text, i);
        out.emplace_back(c);
        i += c.size();
    }
    return out;
}

}  // namespace

void TextPopulator::Populate(bool instant) {
    StopPopulating();
    if (instant) {
        SetLabel(textContent);
        return;
    }
    if (textContent.empty()) return;
    populateRoutine = StartRoutine(Write(textContent));
}

void TextPopulator::Unpopulate(bool instant) {
    StopPopulating();
    if (instant) {
        SetLabel("");
        return;
    }
    if (contentText && !contentText->text.empty()) populateRoutine = StartRoutine(Erase());
}

void TextPopulator::StopPopulating() {
    if (populateRoutine) StopRoutine(populateRoutine);
    populateRoutine = {};
}

void TextPopulator::Reset() {
    StopPopulating();
    SetLabel("");
}

// Takes the content by value, so the routine keeps its own copy while suspended and later edits of
// textContent don't affect it.
engine::Routine TextPopulator::Write(std::string content) {
    for (const std::string& c : Characters(content)) {
        co_await engine::Seconds{updateInterval};
        if (contentText) contentText->text += c;
    }
    // Cleared before the event, so a listener that calls Populate again keeps its new handle.
    populateRoutine = {};
    onPopulationFinished.Invoke();
}

engine::Routine TextPopulator::Erase() {
    while (contentText && !contentText->text.empty()) {
        co_await engine::Seconds{updateInterval};
        // Checked again because the label may have been destroyed during the wait.
        if (contentText) contentText->text.erase(engine::Utf8::LastCharStart(contentText->text));
    }
    populateRoutine = {};
}

void TextPopulator::SetLabel(std::string text) {
    if (contentText) contentText->text = std::move(text);
}

}  // namespace Vantorel::UI
