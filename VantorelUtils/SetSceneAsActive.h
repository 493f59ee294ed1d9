#pragma once
#include "platform/engine.h"

namespace Vantorel::Utils {

// Makes the scene that holds it the active scene as soon as that scene has loaded.
class SetSceneAsActive : public engine::Component {
public:
    void OnCreate() override;
    void OnDisable() override;

private:
    void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
};

}  // namespace Vantorel::Utils
