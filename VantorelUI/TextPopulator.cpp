#include "VantorelUI/TextPopulator.h"

#include <vector>

namespace Vantorel::UI {
namespace {

// Length of the UTF-8 sequence starting with `lead` (1 for a stray continuation byte).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Drops the last UTF-8 character.
void PopCharacter(std::string& text) {
    std::size_t i = text.size();
    while (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) --i;
    text.resize(i > 0 ? i - 1 : 0);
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

engine::Routine TextPopulator::Write(std::string content) {
    for (const std::string& c : Characters(content)) {
        co_await engine::Seconds{updateInterval};
        if (contentText) contentText->text += c;
    }
    populateRoutine = {};
    onPopulationFinished.Invoke();
}

engine::Routine TextPopulator::Erase() {
    while (contentText && !contentText->text.empty()) {
        co_await engine::Seconds{updateInterval};
        if (contentText) PopCharacter(contentText->text);
    }
    populateRoutine = {};
}

void TextPopulator::SetLabel(std::string text) {
    if (contentText) contentText->text = std::move(text);
}

}  // namespace Vantorel::UI
