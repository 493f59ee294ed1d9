/*
 * Follows analytics events from the components that raise them, through the manager and the
 * service, to the events file and an HTTP collector. The senders sit on the manager's object and
 * react to control mode, experience and button changes; most tests then read the file back to see
 * what was recorded. A development build turns the service off. The batching and disabled cases
 * build their own service, so they do not touch the current one.
 */
#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/AnalyticsSenders.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "platform/engine/ui/Button.h"
#include "tests/app/core/TestExperience.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <fstream>
#include <set>
#include <thread>

using namespace engine;
using app::AnalyticsManager;
using app::Experience;
using app::ExperienceControlType;
using platform::AnalyticsService;

namespace {

struct Recorded {
    std::string event;
    std::string parameter;  // the one parameter, named like the event
};

class AnalyticsTest : public testing_support::EngineTest {
protected:
    // The build settings are filled before the manager's creation hooks run, so the development
    // flag is known from the start. The optional out pointer hands back the object for callers
    // that attach senders to it.
    AnalyticsManager* MakeManager(bool devBuild, SceneObject** object = nullptr) {
        SceneObject* o = SceneObject::Create("Analytics");
        if (object) *object = o;
        return o->AddConfigured<AnalyticsManager>([&](AnalyticsManager& m) {
            m.buildSettings.emplace();
            m.buildSettings->isDevBuild = devBuild;
        });
    }
    // Parses the events file, which holds one JSON object per line. The parameter is looked up
    // under the event's own name, with a marker text when it is absent, and each event must carry
    // exactly one. If the file was never created the stream fails to open and the list is empty.
    std::vector<Recorded> Events() const {
        std::vector<Recorded> out;
        std::ifstream in(data_ / AnalyticsService::kEventsFileName);
        for (std::string line; std::getline(in, line);) {
            auto j = Json::parse(line);
            const std::string name = j["event"];
            out.push_back({name, j["parameters"].value(name, std::string("<missing>"))});
            EXPECT_EQ(j["parameters"].size(), 1u) << line;
        }
        return out;
    }
};

MATCHER_P2(IsEvent, name, value, "") { return arg.event == name && arg.parameter == value; }

TEST_F(AnalyticsTest, DevelopmentBuildSendsNothingYetStoresTheDeviceFlag) {
    SceneObject* object = nullptr;
    MakeManager(true, &object);
    object->AddComponent<app::AnalyticsDevice>();
    auto* build = SceneObject::Create("BuildSetup")->AddComponent<app::BuildSetup>();
    object->AddComponent<app::AnalyticsControlMode>();
    // The senders get a frame to start before the control type changes; an empty event list would
    // prove little if nobody had been listening.
    Step();
    build->SetControlType(ExperienceControlType::Goggles);

    EXPECT_FALSE(AnalyticsService::Current().enabled());
    EXPECT_FALSE(AnalyticsService::Current().deviceStatsEnabled());
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(Settings::GetInt(app::AnalyticsDevice::kSubmittedKey), 1);
}

TEST_F(AnalyticsTest, DeviceModelIsOfferedOncePerInstallation) {
    // Returns whether the sender is still attached after two frames. It stays on the run that
    // submits the model and is gone on the run that finds it already submitted.
    auto run = [&] {
        SceneObject* object = nullptr;
        MakeManager(false, &object);
        object->AddComponent<app::AnalyticsDevice>();
        Steps(2);
        return object->GetComponent<app::AnalyticsDevice>() != nullptr;
    };
    EXPECT_TRUE(run());
    // The restart stands for a second launch of the same installation: the stored flag and the
    // events file both survive it, so the single event counted below covers both runs.
    RestartEngine();
    EXPECT_FALSE(run()) << "removes itself once handled";
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_THAT(events[0], IsEvent("device_model", AnalyticsService::DeviceModel()));
    EXPECT_FALSE(AnalyticsService::DeviceModel().empty());
}

TEST_F(AnalyticsTest, ControlModeExperienceAndButtonEventsCarryTheirNames) {
    auto* build = SceneObject::Create("BuildSetup")->AddComponent<app::BuildSetup>();
    auto* apps = SceneObject::Create("AppManager")->AddComponent<app::AppManager>();
    SceneObject* object = nullptr;
    LogCapture log;
    MakeManager(false, &object);
    object->AddComponent<app::AnalyticsControlMode>();
    object->AddComponent<app::AnalyticsExperience>();
    // Gives the app manager an experience to open under Menu.
    SceneObject::Create("Menu")->AddConfigured<app_test::TestExperience>(
        [](auto& t) { t.experience = Experience::Menu; });
    SceneObject* buttonObject = SceneObject::Create("QuizButton");
    auto* button = buttonObject->AddComponent<Button>();
    buttonObject->AddConfigured<app::AnalyticsExperienceButton>([](auto& b) { b.experienceName = "Quiz"; });
    Step();

    build->SetControlType(ExperienceControlType::Goggles);
    apps->OpenExperience(Experience::Menu);
    button->onClick.Invoke();
    buttonObject->GetComponent<app::AnalyticsExperienceButton>()->SetEnabled(false);
    button->onClick.Invoke();  // not counted while the sender is disabled

    // ElementsAre also checks the order, which is that of the three triggers above. The second
    // click is missing because its sender was disabled.
    EXPECT_THAT(Events(), testing::ElementsAre(IsEvent("controlmode_set_to", "Goggles"),
                                               IsEvent("experience_changed", "Menu"),
                                               IsEvent("experience_selected", "Quiz")));
    EXPECT_TRUE(log.Contains("sending mode change"));
    EXPECT_TRUE(log.Contains("sending exp change"));
    EXPECT_TRUE(log.Contains("sending exp select"));

    // The BuildSetup object outlives the senders, so a subscription left behind would be called on
    // a destroyed component at the next change.
    DestroyImmediate(object);
    build->SetControlType(ExperienceControlType::Phone);
    EXPECT_EQ(Events().size(), 3u) << "destroyed senders unsubscribe";
}

TEST_F(AnalyticsTest, ParametersAreRefilledForEveryEventAndHostileTextIsKept) {
    AnalyticsManager* manager = MakeManager(false);
    manager->ExperienceSelected("first");
    // The bytes FF and FE never occur in valid UTF-8, so each is replaced by U+FFFD, encoded as EF
    // BF BD. The newline and the quotes come back unchanged, and the event still fits on one line
    // of the file.
    manager->ExperienceSelected(std::string("bad \xff\xfe utf8\n\"quoted\""));
    // Still one entry after two events, so the first name was replaced and not added to.
    EXPECT_EQ(manager->customEventParams.size(), 1u);
    auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].parameter, "bad \xEF\xBF\xBD\xEF\xBF\xBD utf8\n\"quoted\"");
}

TEST_F(AnalyticsTest, BatchesGoToTheCollectorAndTheFileKeepsEveryEvent) {
    httplib::Server collector;
    std::mutex mutex;
    std::vector<std::string> batches;
    collector.Post("/events", [&](const httplib::Request& request, httplib::Response& response) {
        // The server calls this handler on its own threads, possibly two at a time, so the list
        // needs the lock.
        std::lock_guard lock(mutex);
        batches.push_back(request.body);
        response.status = 204;
    });
    // Bound before the serving thread starts, so the port is known when the URL is built.
    const int port = collector.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { collector.listen_after_bind(); });
    {
        platform::AnalyticsSettings settings;
        settings.eventsFile = data_ / "events.jsonl";
        settings.collectorUrl = "http://127.0.0.1:" + std::to_string(port) + "/events";
        settings.batchSize = 2;
        AnalyticsService service(settings);
        // With a batch size of 2, a and b fill a batch and leave, and c stays behind as the one
        // pending event.
        for (const char* name : {"a", "b", "c"}) service.CustomEvent(name, {{name, "1"}});
        EXPECT_EQ(service.pendingCount(), 1u);
    }  // the last, partial batch leaves when the service goes
    // The collector may stop only after the service has sent its last batch. Once the thread is
    // joined no handler runs any more, so the batches are read below without the lock.
    collector.stop();
    serving.join();

    // Two connections may deliver the batches in either order.
    std::multiset<std::string> posted;
    std::multiset<std::size_t> sizes;
    for (const std::string& body : batches) {
        const Json batch = Json::parse(body);
        sizes.insert(batch.size());
        for (const auto& event : batch) posted.insert(event["event"].get<std::string>());
    }
    EXPECT_EQ(sizes, (std::multiset<std::size_t>{1, 2}));
    EXPECT_EQ(posted, (std::multiset<std::string>{"a", "b", "c"}));
    std::ifstream in(data_ / "events.jsonl");
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    EXPECT_EQ(lines, 3);
}

TEST_F(AnalyticsTest, DisabledServiceRecordsNothing) {
    AnalyticsService service(platform::AnalyticsSettings{data_ / "off.jsonl", "", 1});
    service.SetEnabled(false);
    // Two separate refusals: first the service is off, then it is on but the name is empty. The
    // file must not even exist afterwards, so neither creating the service nor a refused event may
    // open it.
    EXPECT_FALSE(service.CustomEvent("x", {}));
    service.SetEnabled(true);
    EXPECT_FALSE(service.CustomEvent("", {})) << "an event needs a name";
    EXPECT_FALSE(std::filesystem::exists(data_ / "off.jsonl"));
}

}  // namespace
