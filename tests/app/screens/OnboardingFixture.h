#pragma once
// The onboarding screens as the app builds them, a stand-in server on an ephemeral loopback
// port, the server client pointed at it, and a menu experience that records the control type
// the screens choose.
#include "app/core/ExperienceManager.h"
#include "app/screens/IExperienceControlTypeChooser.h"
#include "app/screens/MenuUIController.h"
#include "platform/engine/ui/Button.h"
#include "server/StandInServer.h"
#include "tests/app/server/ServerClientTest.h"

#include <optional>
#include <string>

namespace app::test {

class RecordingMenu : public ExperienceManager, public IExperienceControlTypeChooser {
public:
    std::optional<ExperienceControlType> chosen;
    void ChooseExperienceControlType(ExperienceControlType controlType) override { chosen = controlType; }
};

class OnboardingTest : public ServerClientTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the client and the screens in the running engine (again after a restart).
    void BuildApp();
    // A new engine on the same data folder, as the next start of the app.
    void RestartApp();
    RecordingMenu* AddMenu();

    bool Active(ScreenID id) const { return controller_->IsScreenActive(id); }
    // The screens' active flags, in ScreenID order, as "0101…" for one-line comparisons.
    std::string ActiveScreens() const;
    template <typename T>
    T* Screen(ScreenID id) const {
        engine::SceneObject* screen = controller_->GetScreen(id);
        return screen ? screen->GetComponent<T>() : nullptr;
    }
    static void Click(const engine::Ref<engine::Button>& button);
    // Runs frames until the answers in flight have arrived, twice for calls their answers send.
    void AwaitChain(int links = 2);
    std::string LatestCode() const { return LatestOutboxCode(server_.OutboxFolder()); }
    // An activated account on the stand-in server.
    void CreateServerAccount(const std::string& name, const std::string& email, const std::string& password);

    testing_support::TempFolder serverData_;
    tidewander::server::StandInServer server_;
    MenuUIController* controller_ = nullptr;
};

}  // namespace app::test
