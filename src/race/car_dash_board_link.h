#pragma once
// The race HUD of the player's car (`car::CarDashBoard`) as the race's standings, lap
// counting and modes see it.
#include "race/race_dashboard.h"

namespace car {
class CarDashBoard;
}

class CarDashBoardLink : public RaceDashboard {
public:
    explicit CarDashBoardLink(car::CarDashBoard& board) : board_(board) {}

    float generalSeconds() const override;
    platform::ui::Text* playerPositionText() const override;
    platform::ui::Text* lapCountText() const override;
    platform::ui::Text* bestTimeText() const override;
    platform::GameObject* wrongWayObject() const override;
    void playPlayerPositionAnimation(int position) override;
    std::string getTimeRepresentation(float seconds) override;
    std::string getTimeRepresentationClassic(float seconds) override;
    void setDemoMode(bool demo) override;
    void enableControlSelectPanel() override;

    car::CarDashBoard& board() const { return board_; }

private:
    car::CarDashBoard& board_;
};
