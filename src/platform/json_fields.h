#pragma once
// Reads a component's (or record's) configurable fields from a JSON object.
// An unknown field or a value of the wrong type is reported with file, object and field;
// the field then keeps its default.
#include <nlohmann/json.hpp>
#include <functional>
#include <string>
#include <vector>

#include "platform/fields.h"

namespace platform {

struct PendingRef {
    std::string path;
    std::function<bool(GameObject*)> assign;
    std::string where;  // for the error line
};

class JsonFieldReader : public FieldVisitor {
public:
    // `where` names the source: "assets/scenes/Splash.json: object 'X', Splash".
    JsonFieldReader(const nlohmann::json& object, std::string where, std::vector<PendingRef>& refs);
    // Reports fields that no declaration read; call after fields() ran. Returns the count.
    int reportUnknown(std::initializer_list<const char*> ignored = {});
    int errors() const { return errors_; }

    void field(std::string_view name, bool& value) override;
    void field(std::string_view name, int& value) override;
    void field(std::string_view name, float& value) override;
    void field(std::string_view name, double& value) override;
    void field(std::string_view name, std::string& value) override;
    void field(std::string_view name, Vec2& value) override;
    void field(std::string_view name, Vec3& value) override;
    void field(std::string_view name, Color& value) override;
    void field(std::string_view name, std::vector<int>& value) override;
    void field(std::string_view name, std::vector<float>& value) override;
    void field(std::string_view name, std::vector<std::string>& value) override;
    void field(std::string_view name, OpArg& value) override;

protected:
    void enumField(std::string_view name, int& value, const std::vector<std::pair<std::string, int>>& names) override;
    void objectRef(std::string_view name, std::function<bool(GameObject*)> assign) override;
    void objectRefList(std::string_view name, std::function<void(size_t)> resize,
                       std::function<bool(size_t, GameObject*)> assign) override;
    bool beginRecord(std::string_view name) override;
    void endRecord() override;
    bool beginList(std::string_view name, size_t& count) override;
    void beginElement(size_t index) override;
    void endElement() override;
    void endList() override;

private:
    struct Level {
        const nlohmann::json* node;
        std::vector<std::string> used;
        std::string path;  // field path for messages, e.g. "levels[2].name"
    };
    const nlohmann::json* take(std::string_view name);
    void wrongType(std::string_view name, const char* expected);
    void reportLevel(const Level& level, std::initializer_list<const char*> ignored);
    std::string fieldPath(std::string_view name) const;

    std::string where_;
    std::vector<PendingRef>& refs_;
    std::vector<Level> stack_;
    const nlohmann::json* listNode_ = nullptr;
    std::vector<const nlohmann::json*> listStack_;
    int errors_ = 0;
};

}  // namespace platform
