/*
 * Looks for a host in three stages: the remembered reference, a search of the loaded scenes, then
 * a new object, which is made only while the app is playing. Starting a routine goes through that
 * lookup, whereas stopping uses just the remembered host and so creates none.
 */
#include "VantorelUtils/StaticRoutineHost.h"

#include "VantorelUtils/TypeName.h"

namespace Vantorel::Utils {

StaticRoutineHost* StaticRoutineHost::Build() {
    if (m_instance) return m_instance.get();
    m_instance = engine::SceneObject::FindObjectOfType<StaticRoutineHost>();
    if (m_instance) return m_instance.get();
    if (engine::Application::isPlaying()) {
        engine::SceneObject* object = engine::SceneObject::Create(TypeName<StaticRoutineHost>());
        m_instance = object->AddComponent<StaticRoutineHost>();
    }
    if (!m_instance) engine::Log::Error("Build did not generate a replacement instance. Method Failed!");
    return m_instance.get();
}

engine::RoutineHandle StaticRoutineHost::StartRoutine(engine::Routine routine) {
    StaticRoutineHost* host = Build();
    if (!host) return {};
    // The qualified call reaches the base component's member; the unqualified name would find this
    // static function again and recurse.
    return host->Component::StartRoutine(std::move(routine));
}

void StaticRoutineHost::StopHostedRoutines() {
    if (m_instance) m_instance->StopAllRoutines();
}

void StaticRoutineHost::OnDestroy() { StopHostedRoutines(); }

void StaticRoutineHost::OnAppQuit() { StopHostedRoutines(); }

}  // namespace Vantorel::Utils
