/*
 * Fills a component's variables from a JSON object while its declared fields are visited. A lookup
 * by name searches the innermost open level, checks the JSON type and overwrites the variable if
 * the value fits. Records, lists and list elements push levels onto a stack, so begin calls that
 * opened one need their matching end calls in order. Levels remember the names asked for, which
 * lets closing a record or element report the leftover keys; the root level waits for
 * reportUnknown. References to objects are queued in the caller's list rather than resolved here.
 */
#include "platform/json_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/component_types.h"
#include "platform/log.h"

namespace platform {

using nlohmann::json;

JsonFieldReader::JsonFieldReader(const json& object, std::string where, std::vector<PendingRef>& refs)
    : where_(std::move(where)), refs_(refs) {
    // The level holds a pointer into the caller's JSON, so that object must outlive the reader.
    // This bottom entry has an empty path and stays on the stack for reportUnknown.
    stack_.push_back({&object, {}, ""});
}

// With the level path "levels[2]", the name "name" gives "levels[2].name"; at the root it stays
// "name".
std::string JsonFieldReader::fieldPath(std::string_view name) const {
    const auto& prefix = stack_.back().path;
    return prefix.empty() ? std::string(name) : prefix + "." + std::string(name);
}

// A null result means the field is absent, which is no error: callers leave the variable as it
// was. A name that is found counts as used before its type is checked, so a wrong value is not
// reported a second time as an unknown field.
const json* JsonFieldReader::take(std::string_view name) {
    auto& level = stack_.back();
    // Reached for a list element that is not a record: its level exists, but has no fields to
    // find.
    if (!level.node->is_object()) return nullptr;
    auto it = level.node->find(std::string(name));
    if (it == level.node->end()) return nullptr;
    level.used.emplace_back(name);
    return &*it;
}

void JsonFieldReader::wrongType(std::string_view name, const char* expected) {
    ++errors_;
    log::error(where_ + ": field '" + fieldPath(name) + "' should be " + expected);
}

void JsonFieldReader::field(std::string_view name, bool& value) {
    if (auto* j = take(name)) {
        if (j->is_boolean()) value = j->get<bool>();
        else wrongType(name, "true or false");
    }
}

namespace {

// A whole number that fits an int; 3000000000 is not silently wrapped.
bool isInt(const json& j) {
    // Unsigned values go first because reading them as int64_t could wrap: 18446744073709551615
    // would turn into -1 and pass the range test below.
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
    if (!j.is_number_integer()) return false;
    int64_t v = j.get<int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// A number a float can hold: 1e300 would overflow the conversion.
bool isFloat(const json& j) {
    // Whole numbers pass too, so a float field accepts 2 as well as 2.0.
    return j.is_number() && std::abs(j.get<double>()) <= double(std::numeric_limits<float>::max());
}

bool floats(const json& j, size_t n) {
    return j.is_array() && j.size() == n && std::all_of(j.begin(), j.end(), isFloat);
}

}  // namespace

void JsonFieldReader::field(std::string_view name, int& value) {
    if (auto* j = take(name)) {
        if (isInt(*j)) value = j->get<int>();
        else wrongType(name, "a whole number from -2147483648 to 2147483647");
    }
}

void JsonFieldReader::field(std::string_view name, float& value) {
    if (auto* j = take(name)) {
        if (isFloat(*j)) value = j->get<float>();
        else wrongType(name, "a number within float range");
    }
}

void JsonFieldReader::field(std::string_view name, double& value) {
    if (auto* j = take(name)) {
        if (j->is_number()) value = j->get<double>();
        else wrongType(name, "a number");
    }
}

void JsonFieldReader::field(std::string_view name, std::string& value) {
    if (auto* j = take(name)) {
        if (j->is_string()) value = j->get<std::string>();
        else wrongType(name, "a text");
    }
}

void JsonFieldReader::field(std::string_view name, Vec2& value) {
    if (auto* j = take(name)) {
        if (floats(*j, 2)) value = Vec2((*j)[0].get<float>(), (*j)[1].get<float>());
        else wrongType(name, "[x, y]");
    }
}

void JsonFieldReader::field(std::string_view name, Vec3& value) {
    if (auto* j = take(name)) {
        if (floats(*j, 3)) value = Vec3((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>());
        else wrongType(name, "[x, y, z]");
    }
}

void JsonFieldReader::field(std::string_view name, Color& value) {
    if (auto* j = take(name)) {
        // Three numbers mean an opaque colour: [1, 0, 0] is stored as 1, 0, 0 with alpha 1.
        if (floats(*j, 4)) value = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(), (*j)[3].get<float>()};
        else if (floats(*j, 3)) value = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(), 1.0f};
        else wrongType(name, "[r, g, b] or [r, g, b, a]");
    }
}

void JsonFieldReader::field(std::string_view name, std::vector<int>& value) {
    if (auto* j = take(name)) {
        // One bad element rejects the whole list, leaving the old contents. An empty list passes
        // and does replace them.
        if (j->is_array() && std::all_of(j->begin(), j->end(), isInt))
            value = j->get<std::vector<int>>();
        else wrongType(name, "a list of whole numbers");
    }
}

void JsonFieldReader::field(std::string_view name, std::vector<float>& value) {
    if (auto* j = take(name)) {
        if (j->is_array() && std::all_of(j->begin(), j->end(), isFloat))
            value = j->get<std::vector<float>>();
        else wrongType(name, "a list of numbers");
    }
}

void JsonFieldReader::field(std::string_view name, std::vector<std::string>& value) {
    if (auto* j = take(name)) {
        if (j->is_array() && std::all_of(j->begin(), j->end(), [](const json& e) { return e.is_string(); }))
            value = j->get<std::vector<std::string>>();
        else wrongType(name, "a list of texts");
    }
}

void JsonFieldReader::field(std::string_view name, OpArg& value) {
    if (auto* j = take(name)) {
        if (j->is_boolean()) value = j->get<bool>();
        else if (isInt(*j)) value = j->get<int>();
        else if (isFloat(*j)) value = j->get<float>();
        else if (j->is_string()) value = j->get<std::string>();
        else if (j->is_null()) value = OpArg{};
        else wrongType(name, "a number, a text or true/false");
    }
}

// Accepts either a listed name or a listed number; a number missing from the table is refused even
// though it fits an int.
void JsonFieldReader::enumField(std::string_view name, int& value, const std::vector<std::pair<std::string, int>>& names) {
    auto* j = take(name);
    if (!j) return;
    if (j->is_string()) {
        for (auto& [n, v] : names)
            if (n == j->get<std::string>()) { value = v; return; }
    } else if (isInt(*j)) {
        for (auto& [n, v] : names)
            if (v == j->get<int>()) { value = v; return; }
    }
    // Unknown names, unlisted numbers and other JSON types all end here, with the value untouched.
    std::string choices;
    for (auto& [n, v] : names) choices += (choices.empty() ? "" : ", ") + n;
    ++errors_;
    log::error(where_ + ": field '" + fieldPath(name) + "' should be one of " + choices);
}

// Only queues the name with its setter. The error text is built now, because the level that
// supplies the field path may be closed by the time the reference is resolved. A null counts as
// read and queues nothing.
void JsonFieldReader::objectRef(std::string_view name, std::function<bool(GameObject*)> assign) {
    auto* j = take(name);
    if (!j || j->is_null()) return;
    if (!j->is_string()) { wrongType(name, "an object name"); return; }
    refs_.push_back({j->get<std::string>(), std::move(assign), where_ + ": field '" + fieldPath(name) + "'"});
}

void JsonFieldReader::objectRefList(std::string_view name, std::function<void(size_t)> resize,
                                    std::function<bool(size_t, GameObject*)> assign) {
    auto* j = take(name);
    if (!j) return;
    if (!j->is_array()) { wrongType(name, "a list of object names"); return; }
    // Sizing comes first so that skipped entries keep their slots: ["A", null, "B"] makes three
    // slots and queues setters for 0 and 2.
    resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
        const auto& e = (*j)[i];
        if (e.is_null()) continue;
        if (!e.is_string()) { wrongType(std::string(name) + "[" + std::to_string(i) + "]", "an object name"); continue; }
        // Captures the setter and index by value, since the queued function outlives this loop.
        refs_.push_back({e.get<std::string>(), [assign, i](GameObject* go) { return assign(i, go); },
                         where_ + ": field '" + fieldPath(name) + "[" + std::to_string(i) + "]'"});
    }
}

// False means no level was pushed, so endRecord belongs only after a true result; an extra one
// would pop the enclosing level.
bool JsonFieldReader::beginRecord(std::string_view name) {
    auto* j = take(name);
    if (!j) return false;
    if (!j->is_object()) { wrongType(name, "a record { ... }"); return false; }
    stack_.push_back({j, {}, fieldPath(name)});
    return true;
}

void JsonFieldReader::endRecord() {
    reportLevel(stack_.back(), {});
    stack_.pop_back();
}

bool JsonFieldReader::beginList(std::string_view name, size_t& count) {
    auto* j = take(name);
    if (!j) return false;
    if (!j->is_array()) { wrongType(name, "a list [ ... ]"); return false; }
    // Lists can nest through their elements, so the innermost array is kept on a stack of its own,
    // pushed and popped together with the placeholder level.
    listStack_.push_back(j);
    stack_.push_back({j, {}, fieldPath(name)});  // placeholder level for element paths
    count = j->size();
    return true;
}

// The list's placeholder must be on top here, so the previous element has to be ended first. The
// index must be below the count from beginList.
void JsonFieldReader::beginElement(size_t index) {
    const json& list = *listStack_.back();
    const json& element = list[index];
    std::string path = stack_.back().path + "[" + std::to_string(index) + "]";
    if (!element.is_object()) {
        ++errors_;
        log::error(where_ + ": field '" + path + "' should be a record { ... }");
    }
    // Pushed even for an element of the wrong type, so that endElement has its own level to pop.
    stack_.push_back({&element, {}, path});
}

void JsonFieldReader::endElement() {
    reportLevel(stack_.back(), {});
    stack_.pop_back();
}

void JsonFieldReader::endList() {
    stack_.pop_back();
    listStack_.pop_back();
}

void JsonFieldReader::reportLevel(const Level& level, std::initializer_list<const char*> ignored) {
    // An element that is not a record was already reported in beginElement and has no keys to
    // compare.
    if (!level.node->is_object()) return;
    for (auto it = level.node->begin(); it != level.node->end(); ++it) {
        const auto& key = it.key();
        if (std::find(level.used.begin(), level.used.end(), key) != level.used.end()) continue;
        if (std::any_of(ignored.begin(), ignored.end(), [&](const char* i) { return key == i; })) continue;
        if (!key.empty() && key[0] == '#') continue;  // "#..." keys are comments in data files
        ++errors_;
        log::error(where_ + ": unknown field '" + (level.path.empty() ? key : level.path + "." + key) + "'");
    }
}

// Checks the root level alone, as nested ones are checked when they close. The result counts just
// the errors added by this call, while errors() also includes wrong types.
int JsonFieldReader::reportUnknown(std::initializer_list<const char*> ignored) {
    int before = errors_;
    reportLevel(stack_.front(), ignored);
    return errors_ - before;
}

}  // namespace platform
