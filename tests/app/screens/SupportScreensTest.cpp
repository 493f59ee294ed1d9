/*
 * Checks that pressing a help entry opens the right address, and how the menus around it behave. A
 * test builds a small scene by hand, invokes a button, advances the clock and reads the opened
 * addresses from the engine's list. An entry acts only when its flash is over, so time must pass
 * between the press and the check. Opening mail starts a second wait of half a second, after which
 * the web page opens unless focus left the app or it paused. The remaining tests cover volume
 * limits, panel switching, backgrounds and the back button.
 */
#include "app/screens/SupportScreens.h"

#include "app/server/AccountManager.h"
#include "app/video/VRVideoPlayerManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeMediaPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace app::test {
namespace {

class SupportScreensTest : public testing_support::EngineTest {
protected:
    // A support entry as the side panel has it: button, profile entry, support action.
    ContactSupport* AddSupportEntry() {
        auto* object = engine::SceneObject::Create("Support");
        button_ = object->AddComponent<engine::Button>();
        object->AddComponent<ProfileButton>();
        auto* support = object->AddComponent<ContactSupport>();
        support->supportEmail = "help@tidewander.test";
        support->supportPageURL = "https://tidewander.test/support";
        return support;
    }
    const std::vector<std::string>& Opened() const { return engine::Application::openedUrls(); }
    // A press, and frames until the entry's flash is over and its action has run.
    void Press(engine::Button* button) {
        button->onClick.Invoke();
        Advance(0.25f);
    }

    engine::Button* button_ = nullptr;
};

// Undoes the encoding for comparison: %26 becomes an ampersand, and the index skips the two
// digits. A percent sign with fewer than two characters after it is copied as it stands. Otherwise
// hex digits must follow, as std::stoi throws when it finds no number.
std::string PercentDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

TEST_F(SupportScreensTest, SupportPressOpensMailAndFallsBackToWebPageOnlyWhenFocusStays) {
    struct Case {
        const char* name;
        void (*hostReacts)();  // what the desktop reports after the mail address is opened
        bool webPageOpened;
    };
    const Case cases[] = {
        {"no mail client", [] {}, true},
        {"mail client takes focus", [] { engine::Application::focusChanged().Invoke(false); }, false},
        {"app paused", [] { engine::Application::pauseChanged().Invoke(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A restart clears the old scene and the list of opened addresses, so the counts 1 and 2
        // hold for this case alone; the entry must then be added again.
        RestartEngine();
        AddSupportEntry();
        Press(button_);
        ASSERT_EQ(Opened().size(), 1u);
        EXPECT_TRUE(Opened()[0].starts_with("mailto:help@tidewander.test?subject=Tidewander%20Support%20Request&body="));
        c.hostReacts();
        // The half second began inside Press, when the flash ended. After 0.4 more the page must
        // not be open; after 0.6 it must be, unless focus went or the app paused.
        Advance(0.4f);
        EXPECT_EQ(Opened().size(), 1u);  // not before half a second
        Advance(0.2f);
        if (c.webPageOpened) {
            ASSERT_EQ(Opened().size(), 2u);
            EXPECT_EQ(Opened()[1], "https://tidewander.test/support");
        } else {
            EXPECT_EQ(Opened().size(), 1u);
        }
    }
}

TEST_F(SupportScreensTest, BodyKeepsTheEmailStoredAtCreationAndCannotAlterTheAddress) {
    auto* account = AccountManager::Instance();
    // Holds three characters that would split or end a query: ampersand, question mark and hash.
    // They must travel encoded and come back whole after decoding.
    account->SetEmailAccount("a&b?c#d@example.org");
    AddSupportEntry();
    account->SetEmailAccount("later@example.org");
    Press(button_);
    ASSERT_FALSE(Opened().empty());
    const std::string& address = Opened()[0];
    // One query separator, one parameter separator, no fragment: the body stays the body.
    EXPECT_EQ(std::count(address.begin(), address.end(), '?'), 1);
    EXPECT_EQ(std::count(address.begin(), address.end(), '&'), 1);
    EXPECT_EQ(address.find('#'), std::string::npos);
    std::string body = PercentDecode(address.substr(address.find("&body=") + 6));
    EXPECT_TRUE(body.starts_with("\n\nThis information is automatically added to the email, and is useful for us to "
                                 "help with your support request. Please do not delete.\n\nApp Account: "
                                 "a&b?c#d@example.org\n O/S Version: "));
    EXPECT_NE(body.find("\n Device: "), std::string::npos);
    EXPECT_NE(body.find("\n App Version: "), std::string::npos);
    EXPECT_EQ(body.find("later@"), std::string::npos);
}

// Output is compared exactly, which fixes two choices: a space becomes %20 rather than a plus
// sign, and hex digits are uppercase, as in newline to %0A.
TEST_F(SupportScreensTest, PercentEncodingKeepsUnreservedAndEscapesEverythingElse) {
    EXPECT_EQ(PercentEncode("aZ09-_.~"), "aZ09-_.~");
    EXPECT_EQ(PercentEncode("a b&c?d#e\n"), "a%20b%26c%3Fd%23e%0A");
    EXPECT_EQ(PercentEncode("\xC3\xA9\xFF"), "%C3%A9%FF");  // bytes as they are, even malformed UTF-8
}

TEST_F(SupportScreensTest, FaqAndPrivacyEntries) {
    auto* object = engine::SceneObject::Create("Help");
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<ProfileButton>();
    auto* faq = object->AddComponent<FAQ>();
    faq->faqURL = "https://tidewander.test/faq";
    auto* privacyObject = engine::SceneObject::Create("Privacy");
    auto* privacyButton = privacyObject->AddComponent<engine::Button>();
    privacyObject->AddComponent<ProfileButton>();
    privacyObject->AddComponent<Privacy>();

    Press(button);
    Press(privacyButton);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], "https://tidewander.test/faq");
    // Only the FAQ component is disabled. The button and its profile entry stay enabled, but the
    // page must not open.
    faq->SetEnabled(false);
    Press(button);
    EXPECT_EQ(Opened().size(), 1u);  // only while enabled
}

TEST_F(SupportScreensTest, VolumeButtonsStepAndClamp) {
    struct Case {
        float start;
        bool up;
        float expected;
    };
    // The step is 0.1, as 0.5 to 0.6 shows. Near the ends it is cut off: 0.05 down gives 0, not
    // -0.05, and 0.95 up gives 1, not 1.05.
    const Case cases[] = {{0.05f, false, 0.f}, {1.f, true, 1.f}, {0.95f, true, 1.f}, {0.5f, true, 0.6f},
                          {0.f, false, 0.f}};
    auto* object = engine::SceneObject::Create("Menu");
    auto* menu = object->AddComponent<MainMenuUI>();
    auto* player = object->AddComponent<testing_support::FakeMediaPlayer>();
    menu->media = player;
    menu->volumeSlider = engine::SceneObject::Create("Slider")->AddComponent<engine::Slider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // Player and slider start equal, so the result is the same whichever one the step is taken
        // from. The slider is set silently to keep its change event out of the test.
        player->SetVolume(c.start);
        menu->volumeSlider->SetValueWithoutNotify(c.start);
        c.up ? menu->VolumeUpPressed() : menu->VolumeDownPressed();
        EXPECT_NEAR(player->volume(), c.expected, 1e-5f);
        EXPECT_NEAR(menu->volumeSlider->value(), c.expected, 1e-5f);
    }
    // Comparisons with NaN are false, so a plain clamp would pass it on to the player; here it
    // must end as 0. Huge values stop at 1.
    menu->SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(player->volume(), 0.f);
    menu->SetVolume(1e30f);
    EXPECT_EQ(player->volume(), 1.f);
}

TEST_F(SupportScreensTest, ShowAndHideSwitchesOnlyBetweenDifferentRegisteredPanels) {
    auto makePanel = [](const char* name, bool active) {
        auto* object = engine::SceneObject::Create(name);
        auto* panel = object->AddComponent<MainMenuUI>();
        panel->menuName = name;
        GUIManager::Register(panel);
        object->SetActive(active);
        return panel;
    };
    MainMenuUI* main = makePanel("MainMenu", true);
    MainMenuUI* settings = makePanel(MainMenuUI::kSettingsMenu, false);

    // Hiding the caller is right only if another panel takes its place. Its own name or an unknown
    // one therefore leaves it showing, or the user would be left without a menu.
    GUIManager::ShowAndHide("MainMenu", main);  // its own name
    EXPECT_TRUE(main->sceneObject()->activeSelf());
    GUIManager::ShowAndHide("Nowhere", main);
    EXPECT_TRUE(main->sceneObject()->activeSelf());

    main->SettingsButtonPressed();
    EXPECT_TRUE(settings->sceneObject()->activeSelf());
    EXPECT_FALSE(main->sceneObject()->activeSelf());

    engine::Destroy(settings->sceneObject());
    // The destroyed panel must be gone from the static map after this frame, or the map would keep
    // a dead pointer.
    Step();
    EXPECT_EQ(GUIManager::m_Controls.count(MainMenuUI::kSettingsMenu), 0u);
    // The map is static and outlives this scene, so the other panel is removed by hand.
    GUIManager::Unregister(main);
}

TEST_F(SupportScreensTest, BackgroundButtonsShowAtMostOneBackground) {
    auto* object = engine::SceneObject::Create("Backgrounds");
    // Kept inactive until all fields are assigned, so the component has its buttons when it first
    // becomes active.
    object->SetActive(false);
    auto* ui = object->AddComponent<BackgroundUI>();
    auto makeButton = [] { return engine::SceneObject::Create("Button")->AddComponent<engine::Button>(); };
    ui->icebergButton = makeButton();
    ui->darkButton = makeButton();
    ui->clearFlagsBUtton = makeButton();
    ui->icebergModel = engine::SceneObject::Create("Iceberg");
    ui->darkSphere = engine::SceneObject::Create("DarkSphere");
    object->SetActive(true);

    ui->icebergButton->onClick.Invoke();
    EXPECT_TRUE(ui->icebergModel->activeSelf());
    EXPECT_FALSE(ui->darkSphere->activeSelf());
    ui->darkButton->onClick.Invoke();
    EXPECT_FALSE(ui->icebergModel->activeSelf());
    EXPECT_TRUE(ui->darkSphere->activeSelf());
    ui->clearFlagsBUtton->onClick.Invoke();
    EXPECT_FALSE(ui->icebergModel->activeSelf());
    EXPECT_FALSE(ui->darkSphere->activeSelf());
}

TEST_F(SupportScreensTest, BackWithoutAnAppManagerClosesTheVideoExperienceItFinds) {
    engine::SceneObject::Create("Video")->AddComponent<VRVideoPlayerManager>();
    auto* object = engine::SceneObject::Create("Back");
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<BackButton>();
    int closed = 0;
    // The event is static and the listener writes to a local, so it is removed before the test
    // returns.
    ExperienceManager::onExperienceClosed().Add(this, [&closed] { ++closed; });
    Step();  // the first frame finds the experience and the button
    button->onClick.Invoke();
    EXPECT_EQ(closed, 1);
    ExperienceManager::onExperienceClosed().Remove(this);
}

}  // namespace
}  // namespace app::test
