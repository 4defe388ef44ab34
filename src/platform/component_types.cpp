/*
 * Describes and converts the loosely typed arguments of operations called by name. The parameter's
 * type selects the convertArg overload, which accepts a few harmless conversions and leaves the
 * rest to mismatch(), so a refusal is logged with the operation's name and the value given.
 */
#include "platform/component_types.h"

#include <cmath>

#include "platform/log.h"

namespace platform {

std::string OpArg::describe() const {
    // The case numbers follow the order of the alternatives in OpArg and must change with it.
    switch (index()) {
        case 0: return "no argument";
        case 1: return std::get<bool>(*this) ? "true" : "false";
        case 2: return std::to_string(std::get<int>(*this));
        case 3: return std::to_string(std::get<float>(*this));
        default: return "\"" + std::get<std::string>(*this) + "\"";
    }
}

namespace {
// Returns false so that a converter can log and refuse in one statement.
bool mismatch(const OpArg& arg, std::string_view op, const char* wanted) {
    log::error("operation " + std::string(op) + " takes " + wanted + ", was given " + arg.describe());
    return false;
}
}  // namespace

bool convertArg(const OpArg& arg, bool& out, std::string_view op) {
    if (auto* b = std::get_if<bool>(&arg)) { out = *b; return true; }
    if (auto* i = std::get_if<int>(&arg)) { out = *i != 0; return true; }
    return mismatch(arg, op, "a truth value");
}

bool convertArg(const OpArg& arg, int& out, std::string_view op) {
    if (auto* i = std::get_if<int>(&arg)) { out = *i; return true; }
    // Only a float without a fraction fits: 3.0 becomes 3, while 2.5 is refused rather than
    // rounded.
    if (auto* f = std::get_if<float>(&arg); f && std::floor(*f) == *f) { out = int(*f); return true; }
    if (auto* b = std::get_if<bool>(&arg)) { out = *b ? 1 : 0; return true; }
    return mismatch(arg, op, "an integer");
}

bool convertArg(const OpArg& arg, float& out, std::string_view op) {
    if (auto* f = std::get_if<float>(&arg)) { out = *f; return true; }
    if (auto* i = std::get_if<int>(&arg)) { out = float(*i); return true; }
    return mismatch(arg, op, "a number");
}

bool convertArg(const OpArg& arg, std::string& out, std::string_view op) {
    if (auto* s = std::get_if<std::string>(&arg)) { out = *s; return true; }
    // A missing argument counts as empty text; the other overloads refuse it.
    if (arg.empty()) { out.clear(); return true; }
    return mismatch(arg, op, "a text");
}

}  // namespace platform
