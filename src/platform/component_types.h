#pragma once
// The registry of component types: the name scene data uses, a factory, and the
// operations that data (button bindings, delayed calls) may call by name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>

#include "platform/component.h"

namespace platform {

// The optional argument of an operation called by name.
struct OpArg : std::variant<std::monostate, bool, int, float, std::string> {
    using variant::variant;
    bool empty() const { return index() == 0; }
    std::string describe() const;
};

struct ComponentType {
    using Operation = std::function<bool(Component&, const OpArg&)>;
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::type_index cppType = typeid(void);
    uint8_t steps = kEveryStep;  // the recurring steps the type has (stepsOf)
    std::map<std::string, Operation, std::less<>> operations;
    // Run by the scene builder as soon as the component's object and its children are built,
    // before any reference resolves and before any load step: for components that make
    // objects of their own (a track), so the rest of the build can name and use them.
    std::function<void(Component&)> built;

    const Operation* operation(std::string_view op) const {
        auto it = operations.find(op);
        return it == operations.end() ? nullptr : &it->second;
    }
};

// Converts a called operation's argument to the parameter's type; false (and a log
// line) when it does not fit.
bool convertArg(const OpArg& arg, bool& out, std::string_view op);
bool convertArg(const OpArg& arg, int& out, std::string_view op);
bool convertArg(const OpArg& arg, float& out, std::string_view op);
bool convertArg(const OpArg& arg, std::string& out, std::string_view op);

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    TypeBuilder& op(std::string name, void (T::*fn)()) {
        type_.operations[name] = [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); return true; };
        return *this;
    }
    template <class Arg>
    TypeBuilder& op(std::string name, void (T::*fn)(Arg)) {
        using Plain = std::remove_cvref_t<Arg>;
        type_.operations[name] = [fn, name](Component& c, const OpArg& arg) {
            Plain value{};
            if (!convertArg(arg, value, name)) return false;
            (static_cast<T&>(c).*fn)(value);
            return true;
        };
        return *this;
    }

    TypeBuilder& onBuilt(void (T::*fn)()) {
        type_.built = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }

private:
    ComponentType& type_;
};

class ComponentTypes {
public:
    template <class T>
    TypeBuilder<T> add(std::string name) {
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->create = [] { return std::make_unique<T>(); };
        type->cppType = typeid(T);
        type->steps = stepsOf<T>();
        auto& ref = *type;
        byCpp_[typeid(T)] = &ref;
        byName_[std::move(name)] = std::move(type);
        return TypeBuilder<T>(ref);
    }

    const ComponentType* byName(std::string_view name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second.get();
    }
    const ComponentType* byCppType(std::type_index type) const {
        auto it = byCpp_.find(type);
        return it == byCpp_.end() ? nullptr : it->second;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [n, t] : byName_) out.push_back(n);
        return out;
    }

private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::map<std::type_index, const ComponentType*> byCpp_;
};

}  // namespace platform
