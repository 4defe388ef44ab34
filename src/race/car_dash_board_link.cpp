/*
 * Passes the race's dashboard calls straight on to the one `car::CarDashBoard` it was built with,
 * reading the board's fields afresh at each call. It keeps no copies, only a reference, so the
 * board must outlive the link and a text or object pointer is whatever the board holds at that
 * moment.
 */
#include "race/car_dash_board_link.h"

#include "car/car_dash_board.h"

float CarDashBoardLink::generalSeconds() const { return board_._generalSeconds; }
platform::ui::Text* CarDashBoardLink::playerPositionText() const { return board_._playerPosition; }
platform::ui::Text* CarDashBoardLink::lapCountText() const { return board_._playerLapCount; }
platform::ui::Text* CarDashBoardLink::bestTimeText() const { return board_._bestTime; }
platform::GameObject* CarDashBoardLink::wrongWayObject() const { return board_._wrongWayObject; }
void CarDashBoardLink::playPlayerPositionAnimation(int position) { board_.playPlayerPositionAnimation(position); }
std::string CarDashBoardLink::getTimeRepresentation(float seconds) { return board_.getTimeRepresentation(seconds); }
std::string CarDashBoardLink::getTimeRepresentationClassic(float seconds) { return board_.getTimeRepresentationClassic(seconds); }
void CarDashBoardLink::setDemoMode(bool demo) { board_._isDemoMode = demo; }
void CarDashBoardLink::enableControlSelectPanel() { board_.enableControlSelectPanel(); }
