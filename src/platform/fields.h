#pragma once
// Configurable fields: each component type (and each plain record inside one)
// declares its fields once, in fields(FieldVisitor&). The scene-data reader, and
// later a debug panel, visit them.
//
//   void fields(FieldVisitor& v) override {
//       v.field("delay", _delay);
//       v.ref("target", _target);          // another object's component, by name
//       v.records("levels", _levels);      // a list of plain records
//   }
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace platform {

class GameObject;
struct OpArg;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void field(std::string_view name, bool& value) = 0;
    virtual void field(std::string_view name, int& value) = 0;
    virtual void field(std::string_view name, float& value) = 0;
    virtual void field(std::string_view name, double& value) = 0;
    virtual void field(std::string_view name, std::string& value) = 0;
    virtual void field(std::string_view name, Vec2& value) = 0;
    virtual void field(std::string_view name, Vec3& value) = 0;
    virtual void field(std::string_view name, Color& value) = 0;
    virtual void field(std::string_view name, std::vector<int>& value) = 0;
    virtual void field(std::string_view name, std::vector<float>& value) = 0;
    virtual void field(std::string_view name, std::vector<std::string>& value) = 0;
    // A value of any simple kind (number, text, true/false), e.g. a button binding's argument.
    virtual void field(std::string_view name, OpArg& value) = 0;

    // An enumeration stored by its names in data.
    template <class E>
    void enumeration(std::string_view name, E& value, std::initializer_list<std::pair<const char*, E>> names) {
        std::vector<std::pair<std::string, int>> table;
        for (auto& [n, e] : names) table.emplace_back(n, int(e));
        int raw = int(value);
        enumField(name, raw, table);
        value = E(raw);
    }

    // A reference to an object of the same scene or template, by name or "Parent/Child" path.
    void ref(std::string_view name, GameObject*& target) {
        objectRef(name, [&target](GameObject* go) {
            target = go;
            return true;
        });
    }
    // A reference to a component of the given type on the named object.
    template <class T>
    void ref(std::string_view name, T*& target) {
        objectRef(name, [&target](GameObject* go) {
            target = go ? componentOf<T>(go) : nullptr;
            return target != nullptr;
        });
    }
    void refs(std::string_view name, std::vector<GameObject*>& targets) {
        objectRefList(name, [&targets](size_t n) { targets.assign(n, nullptr); },
                      [&targets](size_t i, GameObject* go) {
                          targets[i] = go;
                          return true;
                      });
    }
    template <class T>
    void refs(std::string_view name, std::vector<T*>& targets) {
        objectRefList(name, [&targets](size_t n) { targets.assign(n, nullptr); },
                      [&targets](size_t i, GameObject* go) {
                          targets[i] = go ? componentOf<T>(go) : nullptr;
                          return targets[i] != nullptr;
                      });
    }

    // A nested plain record with its own fields(FieldVisitor&).
    template <class R>
    void record(std::string_view name, R& rec) {
        if (beginRecord(name)) { rec.fields(*this); endRecord(); }
    }
    template <class R>
    void records(std::string_view name, std::vector<R>& list) {
        size_t n = list.size();
        if (!beginList(name, n)) return;
        list.resize(n);
        for (size_t i = 0; i < n; ++i) {
            beginElement(i);
            list[i].fields(*this);
            endElement();
        }
        endList();
    }

protected:
    virtual void enumField(std::string_view name, int& value, const std::vector<std::pair<std::string, int>>& names) = 0;
    // `assign` answers whether the object fits the field (has the component it wants).
    virtual void objectRef(std::string_view name, std::function<bool(GameObject*)> assign) = 0;
    virtual void objectRefList(std::string_view name, std::function<void(size_t)> resize,
                               std::function<bool(size_t, GameObject*)> assign) = 0;
    virtual bool beginRecord(std::string_view name) = 0;
    virtual void endRecord() = 0;
    virtual bool beginList(std::string_view name, size_t& count) = 0;
    virtual void beginElement(size_t index) = 0;
    virtual void endElement() = 0;
    virtual void endList() = 0;

private:
    template <class T>
    static T* componentOf(GameObject* go);
};

}  // namespace platform

#include "platform/game_object.h"

template <class T>
T* platform::FieldVisitor::componentOf(GameObject* go) {
    return go->getComponent<T>();
}
