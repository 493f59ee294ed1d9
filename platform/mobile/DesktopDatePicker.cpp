// The desktop's stand-in for the maker's calendar class: an in-app panel with a day, a month
// and a year to step up and down, which answers the date picker object with the same messages
// the phone's dialog sends.
#include "platform/mobile.h"

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>

namespace platform {
namespace {

// Month and day count from 1; DaysInMonth relies on a month of 1 to 12 for its table index.
struct PickedDate {
    int year = 2000;
    int month = 1;
    int day = 1;
};

int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: February has 28 days in 1900 and 29 in
    // 2000.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[static_cast<std::size_t>(month - 1)];
}

PickedDate Today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 become January 2024.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

engine::InterfaceRect* Place(engine::SceneObject* o, engine::Vector2 position, engine::Vector2 size) {
    auto* rect = engine::InterfaceRect::Of(o);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::Text* Label(engine::SceneObject* parent, const std::string& name, const std::string& text,
                    engine::Vector2 position, engine::Vector2 size) {
    engine::SceneObject* o = engine::SceneObject::Create(name, &parent->transform());
    Place(o, position, size);
    auto* label = o->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = 22;
    label->alignment = engine::TextAnchor::MiddleCenter;
    // A button's label lies over it, so it must not catch the taps meant for the button.
    label->raycastTarget = false;
    return label;
}

// The panel: over everything, removed when answered or cancelled.
class DatePickerPanel : public engine::Component {
public:
    // Shared with the calendar that opened the panel. It must be set before OnCreate, which reads
    // it; ShowCalendar does so while adding the component.
    std::shared_ptr<PickedDate> date;

    void OnCreate() override {
        // Edits go to this copy, so Cancel leaves the shared date as it was.
        picked_ = *date;
        auto* canvas = sceneObject()->AddComponent<engine::Canvas>();
        canvas->sortingOrder = 1000;
        sceneObject()->AddComponent<engine::GraphicRaycaster>();
        engine::Image* shade = sceneObject()->AddComponent<engine::Image>();
        shade->color = engine::Color(0, 0, 0, 0.6f);  // takes the taps meant for the screen below

        engine::SceneObject* box = engine::SceneObject::Create("DateBox", &sceneObject()->transform());
        Place(box, {0, 0}, {400, 320});
        box->AddComponent<engine::Image>()->color = engine::Color(0.08f, 0.2f, 0.3f, 1.f);
        Label(box, "Title", "Date of birth", {0, 130}, {380, 40});
        const char* names[] = {"Day", "Month", "Year"};
        // Row 0 is the day, 1 the month and 2 the year, the numbering Nudge and Show use too; the
        // rows sit at y 70, 10 and -50.
        for (int row = 0; row < 3; ++row) {
            const float y = 70.f - 60.f * row;
            Label(box, std::string(names[row]) + "Name", names[row], {-130, y}, {110, 50});
            values_[static_cast<std::size_t>(row)] = Label(box, std::string(names[row]) + "Value", "", {30, y}, {110, 50});
            AddButton(box, std::string(names[row]) + "Down", "-", {-40, y}, {50, 50}, [this, row] { Nudge(row, -1); });
            AddButton(box, std::string(names[row]) + "Up", "+", {140, y}, {50, 50}, [this, row] { Nudge(row, 1); });
        }
        AddButton(box, "Cancel", "Cancel", {-90, -125}, {150, 50}, [this] { engine::Destroy(sceneObject()); });
        AddButton(box, "OK", "OK", {90, -125}, {150, 50}, [this] { Answer(); });
        Show();
    }

    const PickedDate& picked() const { return picked_; }

private:
    void AddButton(engine::SceneObject* parent, const std::string& name, const std::string& text,
                   engine::Vector2 position, engine::Vector2 size, std::function<void()> onClick) {
        engine::SceneObject* o = engine::SceneObject::Create(name, &parent->transform());
        Place(o, position, size);
        o->AddComponent<engine::Image>()->color = engine::Color(0.16f, 0.42f, 0.66f, 1.f);
        auto* button = o->AddComponent<engine::Button>();
        Label(o, name + "Label", text, {0, 0}, size);
        // Checked at each click, so a button pressed after the panel is gone does not call into
        // it.
        engine::Ref<DatePickerPanel> self(this);
        button->onClick.Add(button, [self, onClick = std::move(onClick)] {
            if (self) onClick();
        });
    }

    // Changes one part by a step, then brings the day back into the month. Day and month wrap
    // without carrying into the next part, while the year stops at 1900 and 9999.
    void Nudge(int row, int by) {
        if (row == 0) picked_.day = picked_.day + by;
        // Adding 12 keeps the remainder from going negative: stepping down from January gives (0 -
        // 1 + 12) % 12 + 1 = 12.
        if (row == 1) picked_.month = (picked_.month - 1 + by + 12) % 12 + 1;
        if (row == 2) picked_.year = std::clamp(picked_.year + by, 1900, 9999);
        const int days = DaysInMonth(picked_.year, picked_.month);
        if (picked_.day < 1) picked_.day = days;
        // Stepping past the last day returns to 1, but a month or year change shortens the day: 31
        // January becomes 28 or 29 February.
        if (picked_.day > days) picked_.day = row == 0 ? 1 : days;
        Show();
    }

    void Show() {
        const int parts[] = {picked_.day, picked_.month, picked_.year};
        for (std::size_t i = 0; i < values_.size(); ++i)
            if (values_[i]) values_[i]->text = std::to_string(parts[i]);
    }

    // Stores the choice first, so the next ShowCalendar starts from it unless SetInitialDates
    // resets it. The three parts are sent before SetAndroidDateValue, as plain numbers without
    // padding: 5 March 2001 goes out as 5, 3 and 2001.
    void Answer() {
        *date = picked_;
        engine::Destroy(sceneObject());
        SendPlatformMessage(kDatePickerObjectName, "SetDay", std::to_string(picked_.day));
        SendPlatformMessage(kDatePickerObjectName, "SetMonth", std::to_string(picked_.month));
        SendPlatformMessage(kDatePickerObjectName, "SetYear", std::to_string(picked_.year));
        SendPlatformMessage(kDatePickerObjectName, "SetAndroidDateValue", "");
    }

    PickedDate picked_;
    std::array<engine::Ref<engine::Text>, 3> values_;
};

// Keeps the picked date between openings, and holds it by shared_ptr so the date a panel still
// uses does not depend on this object's life.
class DesktopCalendar : public JavaClassStandIn {
public:
    bool Call(std::string_view method) override {
        // A panel already open is not changed by this, since it took its copy when created.
        if (method == "SetInitialDates") {
            *date_ = Today();
            return true;
        }
        if (method == "ShowCalendar") {
            if (panel_) return true;  // one panel at a time
            engine::SceneObject* o = engine::SceneObject::Create("DesktopDatePicker");
            panel_ = o->AddConfigured<DatePickerPanel>([this](DatePickerPanel& p) { p.date = date_; });
            return true;
        }
        return false;
    }

private:
    std::shared_ptr<PickedDate> date_ = std::make_shared<PickedDate>(Today());
    engine::Ref<DatePickerPanel> panel_;
};

}  // namespace

void RegisterDesktopDatePicker() {
    // A new calendar for each call of the factory, so no two share a date or a panel.
    JavaObject::RegisterStandIn(kCalendarJavaClass, [] { return std::make_unique<DesktopCalendar>(); });
}

}  // namespace platform
