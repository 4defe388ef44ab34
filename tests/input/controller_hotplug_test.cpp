// Pads plugged in and out while the game runs, with SDL's virtual joystick standing in for a
// real one: each is opened and logged as it comes and goes, its buttons arrive as keys, and
// its stick presses a key only when pushed well over.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/window/game_controllers.h"

namespace {

class ControllerHotPlug : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
        sink_ = platform::log::addSink([this](platform::log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        platform::log::removeSink(sink_);
        pads.closeAll();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }
    // SDL's events into the pads, then a frame of input.
    void pump() {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.handle(e, input);
        input.beginFrame();
    }
    bool logged(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    platform::GameControllers pads;
    platform::Input input;
    std::vector<std::string> lines;

private:
    int sink_ = 0;
};

TEST_F(ControllerHotPlug, APadPluggedInIsOpenedReadAndClosedWhenPulledOut) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    ASSERT_EQ(pads.connected(), 1u);
    EXPECT_TRUE(logged("game controller connected")) << "what is connected is logged";
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(pad, nullptr);

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, 1);
    pump();
    EXPECT_TRUE(input.getKeyDown("Gamepad X"));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
    pump();
    EXPECT_TRUE(input.getKeyUp("Gamepad X"));
    EXPECT_TRUE(input.getKeyDown("Escape")) << "B is the back key";

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767 * 3 / 10);  // a stick resting a little off centre
    pump();
    EXPECT_FALSE(input.getKey("Gamepad Stick Right"));
    EXPECT_GT(input.getAxis("Horizontal"), 0.0f) << "it still steers the tilt axis a little";
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pump();
    EXPECT_TRUE(input.getKeyDown("Gamepad Stick Right"));
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.0f);

    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    pump();
    EXPECT_EQ(pads.connected(), 0u);
    EXPECT_TRUE(logged("game controller disconnected"));

    // Plugged in again, it is opened again.
    ASSERT_GE(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0), 0);
    pump();
    EXPECT_EQ(pads.connected(), 1u);
}

}  // namespace
