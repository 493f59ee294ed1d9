/*
 * Instantiates a pop-up template by name, parents it to the shared canvas and lists it until it
 * closes. OpenPopUp subscribes ClosePopUp to the pop-up's own close event, so a pop-up that closes
 * itself is also unlisted and destroyed here. The canvas goes on before the first entry is added
 * and off once the list is empty again.
 */
#include "app/core/popups/GlobalPopUpManager.h"

#include "VantorelUtils/Memory.h"
#include "VantorelUtils/TransformExtensions.h"

#include <algorithm>

namespace app {

void GlobalPopUpManager::OnCreate() {
    SetCanvasActive(false);
    MonoSingleton::OnCreate();
}

PopUp* GlobalPopUpManager::OpenPopUp(const std::string& popUp, const std::string&) {
    const std::string path = popUpFolder + "/" + popUp;
    if (!engine::Resources::HasTemplate(path)) {
        engine::Log::DevError("Failed to load resource at path: {}", path);
        return nullptr;
    }
    engine::SceneObject* instance = engine::Resources::Instantiate(path);
    if (!instance) {
        engine::Log::DevError("Failed to create instance for resource: {}", popUp);
        return nullptr;
    }
    instance->SetName(popUp);
    PopUp* opened = instance->GetComponent<PopUp>();
    if (!opened) {
        engine::Log::DevError("No PopUp Instance exists on resource: {}", popUp);
        return nullptr;
    }
    SocketPopUp(instance->transform());
    if (currentPopUps.empty()) SetCanvasActive(true);
    currentPopUps.emplace_back(opened);
    // Registered before Open, so that a pop-up which closes during its own opening still reaches
    // ClosePopUp.
    opened->onPopUpClosed.Register(true, this, &GlobalPopUpManager::ClosePopUp);
    opened->Open("");
    return opened;
}

void GlobalPopUpManager::ClosePopUp(PopUp* popUp, const std::string&) {
    popUp->onPopUpClosed.Remove(this, &GlobalPopUpManager::ClosePopUp);
    // Entries whose pop-up has already been destroyed go too; left in, they would keep the list
    // from emptying and the canvas would stay on.
    std::erase_if(currentPopUps, [popUp](const engine::Ref<PopUp>& p) { return !p || p.get() == popUp; });
    if (currentPopUps.empty()) SetCanvasActive(false);
    engine::Destroy(popUp->sceneObject());
    Vantorel::Utils::Memory::Clear();
}

void GlobalPopUpManager::SocketPopUp(engine::Transform& popUp) {
    if (popUpCanvas) popUp.SetParent(&popUpCanvas->transform(), false);
    Vantorel::Utils::TransformExtensions::Identity(popUp);
}

void GlobalPopUpManager::SetCanvasActive(bool active) {
    if (popUpCanvas) popUpCanvas->sceneObject()->SetActive(active);
}

}  // namespace app
