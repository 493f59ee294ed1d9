#pragma once
// The in-app board screens of the leaderboard service: one board's best scores, or every
// board with its leader, on a panel that a close button hides. Only an enabled panel answers.
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

#include <cstdint>
#include <string>

namespace app {

class LeaderboardPanel : public engine::Component {
public:
    static constexpr int kRows = 10;

    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> rows;
    engine::Ref<engine::Button> closeButton;

    // A submitted score as the board shows it: tenths of a point ("1234" reads "123.4").
    static std::string FormatBoardScore(std::int64_t score);
    // "SharksLeaderboard" reads "Sharks", "MarineMammalsLeaderboard" "Marine Mammals".
    static std::string BoardTitle(int board);

    void ShowBoard(int board);
    void ShowAll();
    void Close();

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace app
