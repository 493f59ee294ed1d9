#include "VantorelUI/UIEventDataBehaviour.h"

#include "platform/engine/SceneObject.h"

namespace Vantorel::UI {

void UIEventDataBehaviour::OnPointerDown(engine::PointerEventData&) {
    isPointerDown_ = true;
    UpdateState();
}

void UIEventDataBehaviour::OnPointerUp(engine::PointerEventData&) {
    isPointerDown_ = false;
    UpdateState();
}

void UIEventDataBehaviour::OnPointerEnter(engine::PointerEventData&) {
    isPointerInside_ = true;
    UpdateState();
}

void UIEventDataBehaviour::OnPointerExit(engine::PointerEventData&) {
    isPointerInside_ = false;
    UpdateState();
}

void UIEventDataBehaviour::OnSelect(engine::BaseEventData&) {
    hasSelection_ = true;
    UpdateState();
}

void UIEventDataBehaviour::OnDeselect(engine::BaseEventData&) {
    hasSelection_ = false;
    UpdateState();
}

void UIEventDataBehaviour::OnEnable() {
    // Groups may have changed while this was inactive.
    ReadGroups();
    ApplyStateAtOnce(CurrentState());
}

void UIEventDataBehaviour::OnDisable() {
    isPointerInside_ = false;
    isPointerDown_ = false;
    hasSelection_ = false;
    ApplyStateAtOnce(State::None);
}

void UIEventDataBehaviour::OnInterfaceGroupChanged() {
    ReadGroups();
    UpdateState();
}

UIEventDataBehaviour::State UIEventDataBehaviour::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (isPointerDown_ && isPointerInside_) return State::Pressed;
    if (hasSelection_ || isPointerInside_) return State::Highlighted;
    return State::Normal;
}

void UIEventDataBehaviour::UpdateState() { ApplyState(CurrentState()); }

void UIEventDataBehaviour::ApplyStateAtOnce(State state) {
    const float fade = duration;
    duration = 0;
    ApplyState(state);
    duration = fade;
}

void UIEventDataBehaviour::ReadGroups() {
    // The same rule the controls use, so an element never looks disabled while it works: a
    // group that ignores its parents shields it from the groups above.
    m_GroupsAllowInteraction = engine::InterfaceGroup::AllowsInteraction(sceneObject());
}

}  // namespace Vantorel::UI
