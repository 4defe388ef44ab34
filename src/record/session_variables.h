#pragma once
// The parts of the player's record both scenes use: selected car and level, stars and
// career at the end of a race, the race reward, race damage, upgrade increments and the
// race car's colour. Every call reads and writes the store at once; nothing is cached.
#include <string>

#include "platform/math.h"
#include "platform/prefs/prefs.h"

class SessionVariables {
public:
    static inline const std::string LEVEL = "Level";
    static inline const std::string SELECTED_CAR = "Selected Car";
    static inline const std::string LEVEL_REWARD_VIP = "Level Reward VIP";
    static inline const std::string INFLICT_DEMAGE = "Inflict Demage#";
    static inline const std::string CAR_DEMAGE = "Car Demage#";
    static inline const std::string TOTAL_STARS = "Total Stars";
    static inline const std::string LEVEL_STARS = "Level Stars";
    static inline const std::string PLAYER_CARRER = "Player Career";
    static inline const std::string GOLD = "Gold";
    static inline const std::string DIAMONDS = "Diamonds";
    static inline const std::string CAR_SPEED_INCREMENT = "Car SpeedI#";
    static inline const std::string CAR_TORQUE_INCREMENT = "Car TorqueI#";
    static inline const std::string CAR_NOS_INCREMENT = "Car NosI#";
    static inline const std::string CAR_GRIP_INCREMET = "Car GripI#";
    static inline const std::string CAR_COLOR = "Car Color#";

    static int getSelecteCar(const platform::Prefs& prefs);
    static int getCurrentLevel(const platform::Prefs& prefs);
    static int getCurrentLevelStars(const platform::Prefs& prefs);
    // Records a finished race: `_playerPosition` is the rank from 0 (0 wins 3 stars, 3 or later none).
    static void Set_Level_Stars(platform::Prefs& prefs, int _playerPosition);
    static void addReward(platform::Prefs& prefs, int _ammount);
    static void Apply_Car_Demage(platform::Prefs& prefs, int _demageInflictAmmount);
    static float getIncrementedAttribute(const platform::Prefs& prefs, const std::string& _key, int _index);
    // The selected car's stored colour; magenta when none is stored.
    static platform::Color getCarColor(const platform::Prefs& prefs);

private:
    static constexpr int MAX_POSITION = 3;
    static void checkLevelStatus(platform::Prefs& prefs);
};
