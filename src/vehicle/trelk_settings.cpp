/*
 * Holds the tuning numbers and sound clip paths that the cars share, one record per engine. The
 * first Instance call for an engine builds the holder service, whose constructor loads the JSON
 * file and passes it to fromJson. There the field list is run over a JSON reader, and numbers
 * outside their usable range are then replaced. Instance hands out a mutable reference, so a
 * change made through it is seen by whoever reads the record afterwards.
 */
#include "vehicle/trelk_settings.h"

#include <tuple>

#include "platform/fields.h"
#include "platform/json_fields.h"
#include "platform/log.h"

namespace vehicle {
namespace {

constexpr const char* kSettingsFile = "vehicle/Trelk_Settings.json";

// Keeping the record in an engine service instead of a static variable gives each engine its own
// copy, so two engines in one process do not share changes.
class SettingsHolder : public platform::EngineService {
public:
    explicit SettingsHolder(platform::Engine& engine) {
        if (const auto* data = engine.resources().loadFile(kSettingsFile))
            settings = Trelk_Settings::fromJson(*data, kSettingsFile);
        else
            platform::log::error(std::string(kSettingsFile) + " is missing; cars use the built-in settings");
    }
    Trelk_Settings settings;
};

}  // namespace

// The strings are the keys of the JSON file. Renaming one here without changing the file turns the
// file's entry into an unknown key, and the member keeps its default.
void Trelk_Settings::fields(platform::FieldVisitor& v) {
    v.field("fixedTimeStep", fixedTimeStep);
    v.field("maxAngularVelocity", maxAngularVelocity);
    v.field("garageTorqueScale", garageTorqueScale);
    v.field("aiCornerGrip", aiCornerGrip);
    v.field("aiBraking", aiBraking);
    // Enumerations are matched by name, so the numbers behind the enumerators can change without
    // touching the file, but a new enumerator needs an entry here before a file can use it.
    v.enumeration("controllerType", controllerType,
                  {{"Keyboard", ControllerType::Keyboard}, {"Mobile", ControllerType::Mobile}, {"Custom", ControllerType::Custom}});
    v.enumeration("behaviorType", behaviorType,
                  {{"Simulator", BehaviorType::Simulator}, {"Racing", BehaviorType::Racing},
                   {"SemiArcade", BehaviorType::SemiArcade}, {"Drift", BehaviorType::Drift},
                   {"Fun", BehaviorType::Fun}, {"Custom", BehaviorType::Custom}});
    v.field("useAutomaticGear", useAutomaticGear);
    v.field("runEngineAtAwake", runEngineAtAwake);
    v.field("autoReverse", autoReverse);
    v.field("gearShiftingClips", gearShiftingClips);
    v.field("crashClips", crashClips);
    v.field("reversingClip", reversingClip);
    v.field("windClip", windClip);
    v.field("brakeClip", brakeClip);
    v.field("NOSClip", NOSClip);
    v.field("turboClip", turboClip);
    v.field("turboBlowOffClip", turboBlowOffClip);
    v.field("blowoutClip", blowoutClip);
    v.field("exhaustFlameClips", exhaustFlameClips);
    v.field("engineClipOn", engineClipOn);
    v.field("engineClipOff", engineClipOff);
    v.field("engineClipIdle", engineClipIdle);
    v.field("skidClip", skidClip);
}

Trelk_Settings Trelk_Settings::fromJson(const nlohmann::json& data, const std::string& source) {
    Trelk_Settings settings;
    // The reader wants a list for object references to resolve later; the record has no reference
    // fields, so the list is not looked at again.
    std::vector<platform::PendingRef> noRefs;
    platform::JsonFieldReader reader(data, source, noRefs);
    settings.fields(reader);
    // Has to follow fields(), because the reader learns which keys are known from the fields asked
    // of it.
    reader.reportUnknown();
    // Written as a negated comparison so that NaN is caught too: every comparison with NaN is
    // false, so a plain "<= 0" would let it through.
    if (!(settings.garageTorqueScale > 0.0f)) {
        platform::log::error(source + ": garageTorqueScale " + std::to_string(settings.garageTorqueScale) +
                             " is no scale; 10 stays");
        settings.garageTorqueScale = 10.0f;
    }
    // A driver's shares of its car: more than nothing, at most all of it.
    for (auto [name, share, fallback] : {std::tuple{"aiCornerGrip", &settings.aiCornerGrip, 0.65f},
                                         std::tuple{"aiBraking", &settings.aiBraking, 0.75f}})
        if (!(*share > 0.0f && *share <= 1.5f)) {
            platform::log::error(source + ": " + name + " " + std::to_string(*share) + " is no share of the car; " +
                                 std::to_string(fallback) + " stays");
            *share = fallback;
        }
    // The upper bound is included: 0.05 s (20 steps a second) is kept, while 0.06, 0 or a negative
    // step becomes 0.01 s.
    if (!(settings.fixedTimeStep > 0.0f && settings.fixedTimeStep <= 0.05f)) {
        platform::log::error(source + ": fixedTimeStep " + std::to_string(settings.fixedTimeStep) +
                             " s is not a usable physics step; using 0.01 s");
        settings.fixedTimeStep = 0.01f;
    }
    return settings;
}

Trelk_Settings& Trelk_Settings::Instance(platform::Engine& engine) { return engine.service<SettingsHolder>().settings; }

}  // namespace vehicle
