#pragma once
// Hides the text box that iOS shows above its keyboard for one input field (other platforms
// keep theirs).
#include "platform/engine/Component.h"
#include "platform/engine/ui/InputField.h"

namespace Vantorel::UI {

class ToggleMobileInput : public engine::Component {
public:
    engine::Ref<engine::InputField> inputField;

    void OnEnable() override;
};

}  // namespace Vantorel::UI
