#pragma once
// Builds objects from scene or template data:
//
//   { "name": "Main UI System", "tag": "Untagged", "layer": 5, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "MainMenuManager", "someField": 3 } ],
//     "children": [ ... ] }
//
// An object may instead name a template: { "template": "Levels\\Levels 1", "name": ...,
// "position": ..., "overrides": { "ComponentType": { fields } }, "children": [ ... ] }.
// Object references in fields are names or "Parent/Child" paths, looked up first among
// the objects of the same build, then in the whole scene.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/json_fields.h"

namespace platform {

class Engine;
class GameObject;
class Transform;

class SceneBuilder {
public:
    // Objects nest at most this deep in one build, templates included: deeper data is
    // refused with an error rather than taking the stack down.
    static constexpr int kMaxObjectDepth = 100;

    SceneBuilder(Engine& engine, std::string source);

    GameObject* build(const nlohmann::json& object, Transform* parent);
    void buildAll(const nlohmann::json& objects, Transform* parent);
    // Resolves the object references gathered so far; call once all objects are built.
    void resolveReferences();
    int errors() const { return errors_; }
    const std::vector<GameObject*>& built() const { return built_; }

private:
    GameObject* buildObject(const nlohmann::json& object, Transform* parent);
    GameObject* buildFromTemplate(const nlohmann::json& object, Transform* parent, const std::string& where);
    void applyObjectSettings(GameObject& go, const nlohmann::json& object, const std::string& where);
    void addComponents(GameObject& go, const nlohmann::json& list, const std::string& where);
    // The component types' `built` steps of a finished object; what they make joins the build.
    void runBuiltSteps(GameObject& go);
    static void collectDescendants(GameObject& go, std::vector<GameObject*>& out);
    void applyOverrides(GameObject& go, const nlohmann::json& overrides, const std::string& where);
    GameObject* lookup(const std::string& path, size_t firstObject) const;
    void resolveFrom(size_t firstRef, size_t firstObject);
    void error(const std::string& line);

    Engine& engine_;
    std::string source_;
    std::vector<PendingRef> refs_;
    std::vector<GameObject*> built_;
    int errors_ = 0;
    int templateDepth_ = 0;
    int objectDepth_ = 0;
};

}  // namespace platform
