// A newcomer's first start, played by the first-run script: the headless app on the printed
// cube's video, with data and pictures folders of its own and a copy of the streaming assets
// (a run encodes them again when it quits). Each screenshot line of its log says what the app
// showed at that step; the steps' pixels, the account left stored, the saved photo and the
// submitted score are checked against what the script did.
#include "VantorelQuiz/Leaderboards.h"
#include "app/screens/OnboardingScreens.h"
#include "app/server/AccountManager.h"
#include "platform/engine.h"
#include "platform/leaderboard.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using engine::Color;

namespace {

constexpr int kWidth = 720, kHeight = 1280;

// What one step's screenshot must show: the experience and onboarding screen the app reported,
// the account as stored, and a few places of the picture. A place is a rectangle (pixels from
// the bottom-left corner, as script taps are) of which at least `share` of the pixels are within
// `tolerance` of `colour` in each channel.
struct Place {
    int x0, y0, x1, y1;
    Color colour;
    float share = 0.9f;
    float tolerance = 0.1f;
};
struct Shot {
    const char* screenshot;
    const char* experience;
    const char* screen;
    const char* account;  // as stored; null where it is still on its way from the server
    std::vector<Place> places;
};

const Color kSea(0.02f, 0.16f, 0.26f), kPanel(0.05f, 0.25f, 0.38f), kButton(0.1f, 0.55f, 0.65f);
const Color kQuiet(0.2f, 0.34f, 0.44f), kField(0.93f, 0.96f, 0.98f), kOpeningBackdrop(0.02f, 0.1f, 0.16f);
const Color kSkip(0.07f, 0.27f, 0.41f), kOpeningSea(0.07f, 0.32f, 0.46f);
const Color kModeSelected(0.85f, 0.63f, 0.23f), kModeIdle(0.26f, 0.28f, 0.43f);
const Color kYellow(1.f, 1.f, 0.f), kBlue(0.f, 0.f, 1.f), kWhite(1.f, 1.f, 1.f), kSand(0.8f, 0.72f, 0.52f);
const Color kQuizBar(0.02f, 0.13f, 0.24f), kQuizSea(0.03f, 0.2f, 0.33f), kAnswer(0.12f, 0.4f, 0.59f);
const char* const kIn = "signed in as Mara Reef <mara@example.com>";
const char* const kRenamed = "signed in as Mara Tide <mara@example.com>";  // after profile editing
const char* const kOut = "signed out";
const Color kBoardButton(0.95f, 0.6f, 0.25f), kGazePanel(0.18f, 0.37f, 0.38f), kBackToMenu(0.13f, 0.25f, 0.38f);

// Five by five pixels round a script's tap, of which the caption's glyphs may cover half.
Place Spot(int x, int y, Color colour, float tolerance = 0.1f) { return {x - 2, y - 2, x + 3, y + 3, colour, 0.4f, tolerance}; }

// Buttons are probed where the script taps them, panels beside them. The menu's camera picture
// changes with the filmed cube's time, which the script's waits shift, so its steps are probed
// on the gutter; the test card's moving band is avoided likewise.
const std::vector<Shot>& Tour() {
    static const std::vector<Shot> shots = {
        {"01-opening", "Menu", "none", kOut, {Spot(100, 1100, kOpeningBackdrop), Spot(360, 640, kOpeningSea)}},
        {"02-opening-skip", "Menu", "none", kOut, {Spot(600, 52, kSkip, 0.06f)}},
        {"03-terms", "Menu", "termsconditions", kOut, {Spot(360, 692, kButton), Spot(360, 300, kPanel)}},
        {"04-cube", "Menu", "cubeRequired", kOut, {Spot(300, 732, kButton), Spot(360, 300, kPanel)}},
        {"05-camera", "Menu", "cameraAccess", kOut, {Spot(360, 300, kPanel), Spot(50, 640, kSea)}},
        {"06-photos", "Menu", "photoLibraryAccess", kOut, {Spot(360, 300, kPanel), Spot(50, 640, kSea)}},
        {"07-welcome", "Menu", "accountWelcome", kOut, {Spot(300, 792, kButton), Spot(300, 722, kQuiet)}},
        {"08-birth-date", "Menu", "newAccount", kOut, {}},
        {"09-new-account", "Menu", "newAccount", kOut, {Spot(520, 1060, kField), Spot(300, 664, kButton)}},
        {"10-activation", "Menu", "activationCode", kOut, {Spot(520, 975, kField), Spot(300, 782, kButton)}},
        {"11-activated", "Menu", "accountActivated", nullptr, {Spot(300, 822, kButton)}},
        {"12-display-mode", "Menu", "displayMode", kIn, {Spot(300, 822, kButton), Spot(300, 752, kButton)}},
        {"13-menu", "Menu", "none", kIn, {Spot(630, 716, kModeSelected, 0.06f), Spot(630, 640, kModeIdle, 0.08f)}},
        {"14-video-360", "VRVideoPlayer", "none", kIn,
         {{20, 1000, 300, 1080, kYellow, 0.95f, 0.1f}, {420, 1000, 700, 1080, kBlue, 0.95f, 0.1f}}},
        {"15-menu-after-video", "Menu", "none", kIn, {Spot(630, 716, kModeSelected, 0.06f)}},
        {"16-video-again", "VRVideoPlayer", "none", kIn, {}},  // the card's band is anywhere by now
        // The model and the diorama move with the filmed cube; their scenes' "Back to menu" does not.
        {"17-anatomy", "Anatomy_Humpback", "none", kIn, {Spot(30, 1240, kBackToMenu)}},
        {"18-habitat", "Natural_Habitat", "none", kIn, {Spot(30, 1240, kBackToMenu)}},
        {"19-photo-op", "PhotoOp", "none", kIn, {{0, 200, 720, 450, kSand, 0.5f, 0.15f}, Spot(360, 110, kWhite)}},
        {"20-photo-taken", "PhotoOp", "none", kIn, {{0, 200, 720, 450, kSand, 0.5f, 0.15f}}},
        {"21-quiz-question", "Quiz", "none", kIn, {Spot(360, 1100, kQuizBar, 0.06f), Spot(100, 690, kAnswer)}},
        {"22-quiz-answered", "Quiz", "none", kIn, {Spot(360, 1100, kQuizBar, 0.06f)}},
        {"23-quiz-end", "Quiz", "none", kIn, {Spot(360, 640, kQuizBar, 0.06f), Spot(360, 1100, kQuizSea, 0.06f)}},
        {"24-leaderboard", "Quiz", "none", kIn, {Spot(220, 290, kBoardButton)}},
        // Stereo: the line between the eyes.
        {"25-goggles-menu", "Menu", "none", kIn, {{359, 200, 361, 1100, kWhite, 0.9f, 0.15f}}},
        {"26-goggles-dwell", "VRVideoPlayer", "none", kIn, {Spot(100, 1000, kYellow), Spot(260, 1000, kBlue)}},
        {"27-goggles-controls", "VRVideoPlayer", "none", kIn, {Spot(100, 640, kGazePanel, 0.15f)}},
        {"28-menu-phone", "Menu", "none", kIn, {Spot(630, 716, kModeSelected, 0.06f)}},
        {"29-edit-profile", "Menu", "none", kIn, {Spot(450, 813, kField), Spot(230, 362, kButton), Spot(360, 480, kPanel)}},
        {"30-profile-saved", "Menu", "none", kRenamed, {Spot(230, 622, kButton), Spot(360, 480, kPanel)}},
        {"31-account", "Menu", "displayMode", kRenamed, {Spot(300, 822, kButton)}},
        {"32-signed-out", "Menu", "accountWelcome", kOut, {Spot(300, 792, kButton), Spot(300, 722, kQuiet)}},
    };
    return shots;
}

bool Within(const Color& a, const Color& b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

class FirstRun : public testing_support::EngineTest {
protected:
    // The test's engine reads the run's data folder (its settings and boards) once it is over.
    engine::EngineConfig Config() override {
        engine::EngineConfig c = EngineTest::Config();
        c.persistentDataPath = (fs::path(home_.path()) / "Tidewander").string();
        return c;
    }

    // A content folder like the source one, with its own copy of the streaming assets.
    void CopyContent() {
        const fs::path source = fs::path(std::getenv("TW_SOURCE_DIR")) / "content";
        fs::create_directories(content_);
        for (const auto& entry : fs::directory_iterator(source)) {
            const fs::path to = content_ / entry.path().filename();
            if (entry.path().filename() == "StreamingAssets") fs::copy(entry.path(), to, fs::copy_options::recursive);
            else fs::create_directory_symlink(entry.path(), to);
        }
    }

    // Runs the app on the script; its exit status.
    int RunApp() {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back("XDG_DATA_HOME=" + home_.path());
        env.push_back("XDG_PICTURES_DIR=" + pictures_.string());
        env.push_back("TW_CONTENT_DIR=" + content_.string());
        env.push_back("SDL_AUDIODRIVER=dummy");
        const std::string script = (fs::path(std::getenv("TW_SOURCE_DIR")) / "content/Scripts/first-run.json").string();
        std::vector<std::string> args = {TW_APP_BINARY, "--headless", "--size", "720x1280", "--script", script,
                                         "--capture", shots_.string(), "--camera-file", TW_CUBE_VIDEO, "--fail-on-error"};
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Log() const {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing_support::TempFolder home_;
    fs::path content_ = fs::path(home_.path()) / "content";
    fs::path pictures_ = fs::path(home_.path()) / "Pictures";
    fs::path shots_ = fs::path(home_.path()) / "shots";
    fs::path log_ = fs::path(home_.path()) / "run.log";
};

TEST_F(FirstRun, ScriptWalksFromTheOpeningVideoToSignOutShowingEachStep) {
    CopyContent();
    fs::create_directories(shots_);
    ASSERT_EQ(RunApp(), 0) << Log();
    const std::string log = Log();

    // "Screenshot <name>.png: experience <name>, screen <names>, <account>"
    std::map<std::string, std::smatch> reported;
    std::vector<std::string> lines;
    {
        std::istringstream in(log);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    const std::regex shotLine(R"(^Screenshot (\S+)\.png: experience (\S+), screen (\S+), (.*)$)");
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_match(line, m, shotLine)) reported[m[1]] = m;
    }
    ASSERT_EQ(reported.size(), Tour().size()) << log;
    for (const Shot& step : Tour()) {
        SCOPED_TRACE(step.screenshot);
        ASSERT_TRUE(reported.count(step.screenshot));
        const std::smatch& m = reported.at(step.screenshot);
        EXPECT_EQ(m[2], step.experience);
        EXPECT_EQ(m[3], step.screen);
        if (step.account) {
            EXPECT_EQ(m[4], step.account);
        }

        auto shot = engine::Texture2D::Load((shots_ / (std::string(step.screenshot) + ".png")).string());
        ASSERT_TRUE(shot);
        ASSERT_EQ(shot->width(), kWidth);
        ASSERT_EQ(shot->height(), kHeight);
        for (const Place& place : step.places) {
            int near = 0, all = 0;
            for (int y = place.y0; y < place.y1; ++y)
                for (int x = place.x0; x < place.x1; ++x, ++all) near += Within(shot->GetPixel(x, y), place.colour, place.tolerance);
            EXPECT_GE(static_cast<float>(near), place.share * static_cast<float>(all))
                << "at " << place.x0 << "," << place.y0 << ": " << near << " of " << all << " pixels near the colour";
        }
    }

    // The anatomy step's gaze completed the dorsal fin's hotspot before its picture.
    const auto lineOf = [&lines](const std::string& start) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); }) - lines.begin();
    };
    const auto hotspot = lineOf("Hotspot Whale_DorsalFin: its part swells and says its line");
    EXPECT_LT(hotspot, static_cast<long>(lines.size())) << log;
    EXPECT_LT(hotspot, lineOf("Screenshot 17-anatomy.png"));
    EXPECT_GT(hotspot, lineOf("Screenshot 16-video-again.png"));

    // Signed out at the end: nothing of the account is left stored.
    EXPECT_EQ(engine::Settings::GetInt(app::AccountManager::KEY_LOGGED_IN), 0);
    EXPECT_EQ(engine::Settings::GetString(app::AccountManager::KEY_EMAIL), "");
    EXPECT_EQ(engine::Settings::GetInt(app::Screen_PermissionsTermsConditions::kAcceptedTermsSetting), 1);

    // The photo: one picture of the screen in the album.
    std::vector<fs::path> photos;
    for (const auto& entry : fs::directory_iterator(pictures_ / "TidewanderScreenshots")) photos.push_back(entry.path());
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_TRUE(photos[0].filename().string().starts_with("Screenshot"));
    auto photo = engine::Texture2D::Load(photos[0].string());
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width(), kWidth);
    EXPECT_GT(photo->pixels().size(), 0u);

    // The quiz's last running score, submitted to the board of its quiz (the catalog's first).
    const std::regex scoreLine(R"(^current score: ([0-9.]+)$)");
    float score = -1;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_match(line, m, scoreLine)) score = std::stof(m[1]);
    }
    ASSERT_GE(score, 0) << "no score was reported";
    namespace boards = Vantorel::Quiz::Leaderboards;
    const auto board = platform::Leaderboards::Current().Top(static_cast<int>(boards::LeaderboardNames::SharksLeaderboard), 10);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].score, boards::SubmittedScore(score));
}

}  // namespace
