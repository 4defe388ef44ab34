#pragma once
// What a widget event does, as scene data writes it: call an operation of a component
// on an object, or show or hide an object.
//
//   { "target": "Main UI System", "component": "MainMenuManager", "operation": "OnRepairNow" }
//   { "target": "Main UI System", "component": "MainMenuManager", "operation": "OnLevelSelect", "arg": 3 }
//   { "target": "Main UI System", "component": "SoundManager", "operation": "OnMusicValueChanged", "dynamic": true }
//   { "target": "Canvas/Settings Dialog", "setActive": false }
//
// Bindings resolve when the event happens, not at load, so they may name objects that
// appear later. A binding that does not resolve logs one error and is skipped; the
// event's other bindings still run.
#include <string>
#include <string_view>
#include <vector>

#include "platform/component_types.h"

namespace platform {
class FieldVisitor;
class GameObject;
}

namespace platform::ui {

struct Binding {
    std::string target;     // object name or "Parent/Child" path
    std::string component;  // component type name
    std::string operation;  // registered operation of that type
    OpArg arg;              // fixed argument, optional
    bool dynamic = false;   // pass the event's value (new bool, float or text) instead of arg
    OpArg setActive;        // true/false: show or hide the target instead of calling

    void fields(FieldVisitor& v);
    std::string describe() const;
};

// The object a binding names, looked up first under the source's own ancestors, nearest
// first (so a template's widgets reach the objects of their own copy), then in the whole
// scene, inactive objects included.
GameObject* findBindingTarget(GameObject& source, std::string_view path);

// Runs the bindings of one event of `source` (`listName` names the event in log lines:
// "Button 'Repair': onClick[1] ..."). `eventValue` is what dynamic bindings pass.
void runBindings(const std::vector<Binding>& bindings, Component& source, std::string_view listName,
                 const OpArg& eventValue = OpArg{});

}  // namespace platform::ui
