/*
 * Runs one prefs command line against a store and returns its exit code. runPrefsCommand picks the
 * subcommand by the first word and checks the number of words, except for set, where runSet does
 * so after taking off an option. Results go to one stream and complaints to the other. Nothing is
 * kept between calls; what a key already holds is asked of the store each time.
 */
#include "platform/prefs/prefs_command.h"

#include <optional>

#include "platform/prefs/pref_text.h"

namespace platform {
namespace {

// Refused means the command was well formed but the key, the value or the store stood in the way;
// bad usage means the words themselves were wrong, and prints the usage text.
constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kBadUsage = 2;

const char* const kUsage =
    "usage: gridline prefs list\n"
    "       gridline prefs get KEY\n"
    "       gridline prefs set [--int|--float|--text] KEY VALUE\n"
    "       gridline prefs delete KEY\n"
    "A key with spaces is one quoted word, e.g. gridline prefs get \"Car Speed#3\".\n"
    "set keeps the kind of an existing key; a new key is an int if VALUE reads as one,\n"
    "else a float if it reads as one, else text.\n";

int badUsage(std::ostream& err, const std::string& problem) {
    err << "prefs: " << problem << "\n" << kUsage;
    return kBadUsage;
}

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

// Listings are one entry per line, so tabs and line breaks inside keys and values are escaped.
std::string escapedForListing(const std::string& text) {
    // The backslash is escaped as well, so that a real tab (\t) and a backslash followed by a t
    // (\\t) stay distinct in the listing.
    std::string result;
    for (char c : text) {
        switch (c) {
            case '\\': result += "\\\\"; break;
            case '\t': result += "\\t"; break;
            case '\n': result += "\\n"; break;
            case '\r': result += "\\r"; break;
            default: result += c;
        }
    }
    return result;
}

std::optional<PrefKind> kindOption(const std::string& word) {
    if (word == "--int") return PrefKind::Int;
    if (word == "--float") return PrefKind::Float;
    if (word == "--text") return PrefKind::Text;
    return std::nullopt;
}

// Int is tried first because every int also reads as a float: "5" gives int, "1.5" float and
// "fast" text.
PrefKind inferredKind(const std::string& value) {
    if (parsePrefInt(value)) return PrefKind::Int;
    if (parsePrefFloat(value)) return PrefKind::Float;
    return PrefKind::Text;
}

// "99999999999": a whole number the store's ints cannot hold. Guessing a float for it
// would give the key a kind the game never reads it as.
bool isWholeNumberBeyondInt(const std::string& value) {
    // Only a sign and digits count, so "1e12" is not caught here and is inferred as a float. A
    // lone "-" leaves no digits and ends up as text.
    std::string_view digits = value;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos &&
           !parsePrefInt(value);
}

// Call it straight after the failed write, since lastError tells only of the latest failure.
int failedWrite(Prefs& prefs, const std::string& key, std::ostream& err) {
    std::string reason = prefs.lastError();
    err << "prefs: could not store " << quoted(key) << (reason.empty() ? std::string() : ": " + reason) << "\n";
    return kRefused;
}

int list(Prefs& prefs, std::ostream& out) {
    for (const PrefEntry& entry : prefs.entries())
        out << escapedForListing(entry.key) << '\t' << prefKindName(entry.kind) << '\t'
            << escapedForListing(entry.value) << '\n';
    return kDone;
}

// Prints the bare value without the listing's escapes, so a text holding line breaks comes out on
// several lines.
int get(Prefs& prefs, const std::string& key, std::ostream& out, std::ostream& err) {
    // The kind is looked up first because a getter of the wrong kind would quietly return its
    // fallback.
    std::optional<PrefKind> kind = prefs.kindOf(key);
    if (!kind) {
        err << "prefs: no key " << quoted(key) << "\n";
        return kRefused;
    }
    switch (*kind) {
        case PrefKind::Int: out << prefs.getInt(key) << '\n'; break;
        case PrefKind::Float: out << formatPrefFloat(prefs.getFloat(key)) << '\n'; break;
        case PrefKind::Text: out << prefs.getString(key) << '\n'; break;
    }
    return kDone;
}

int set(Prefs& prefs, std::optional<PrefKind> forced, const std::string& key, const std::string& value,
        std::ostream& err) {
    std::optional<PrefKind> existing = prefs.kindOf(key);
    // Matters only when the kind has to be guessed. With --float, or for a key that already holds
    // a float, 99999999999 goes on and is stored as the nearest float.
    if (!forced && !existing && isWholeNumberBeyondInt(value)) {
        err << "prefs: " << value << " does not fit a 32-bit int; use --float or --text to store it as another kind\n";
        return kRefused;
    }
    PrefKind kind = forced ? *forced : existing ? *existing : inferredKind(value);
    // Can be true only with a forced kind, as otherwise the existing kind was taken just above. So
    // --int on a key that holds text is refused and the old value stays.
    if (existing && kind != *existing) {
        err << "prefs: " << quoted(key) << " holds " << prefKindName(*existing) << "; delete it first to store "
            << prefKindName(kind) << "\n";
        return kRefused;
    }
    switch (kind) {
        case PrefKind::Int:
            // A value that does not parse is refused, never rounded: "1.5" for an int key changes
            // nothing.
            if (auto number = parsePrefInt(value)) {
                if (!prefs.setInt(key, *number)) return failedWrite(prefs, key, err);
                break;
            }
            err << "prefs: " << quoted(value) << " is not a 32-bit int (" << quoted(key) << " holds int)\n";
            return kRefused;
        case PrefKind::Float:
            // A whole number is fine here, so "3" given to a float key keeps the key a float.
            if (auto number = parsePrefFloat(value)) {
                if (!prefs.setFloat(key, *number)) return failedWrite(prefs, key, err);
                break;
            }
            err << "prefs: " << quoted(value) << " is not a float (" << quoted(key) << " holds float)\n";
            return kRefused;
        case PrefKind::Text:
            if (!prefs.setString(key, value)) return failedWrite(prefs, key, err);
            break;
    }
    return kDone;
}

int remove(Prefs& prefs, const std::string& key, std::ostream& err) {
    // deleteKey also returns true for an absent key, so a mistyped key has to be caught
    // beforehand.
    if (!prefs.hasKey(key)) {
        err << "prefs: no key " << quoted(key) << "\n";
        return kRefused;
    }
    if (!prefs.deleteKey(key)) {
        err << "prefs: could not delete " << quoted(key) << ": " << prefs.lastError() << "\n";
        return kRefused;
    }
    return kDone;
}

int runSet(Prefs& prefs, std::vector<std::string> words, std::ostream& err) {
    std::optional<PrefKind> forced;
    // Only the first word can be an option, so a VALUE such as "--int" after the key is plain
    // text. A bare "--" forces no kind but is dropped, which lets a key begin with dashes: set --
    // --odd 5 writes the key "--odd".
    if (!words.empty() && words[0].starts_with("--")) {
        forced = kindOption(words[0]);
        if (!forced && words[0] != "--") return badUsage(err, "unknown option " + words[0]);
        words.erase(words.begin());
    }
    // Counted after the option is gone, so both forms of set need exactly two words here.
    if (words.size() != 2) return badUsage(err, "set takes a KEY and a VALUE");
    return set(prefs, forced, words[0], words[1], err);
}

}  // namespace

int runPrefsCommand(Prefs& prefs, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return badUsage(err, "missing command");
    const std::string& command = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // Help asked for goes to the output stream and succeeds, whatever words follow; the same text
    // after a mistake goes to the error stream with the bad usage code.
    if (command == "help" || command == "--help" || command == "-h") {
        out << kUsage;
        return kDone;
    }
    if (command == "list") return rest.empty() ? list(prefs, out) : badUsage(err, "list takes no arguments");
    if (command == "get") return rest.size() == 1 ? get(prefs, rest[0], out, err) : badUsage(err, "get takes one KEY");
    if (command == "delete")
        return rest.size() == 1 ? remove(prefs, rest[0], err) : badUsage(err, "delete takes one KEY");
    if (command == "set") return runSet(prefs, std::move(rest), err);
    return badUsage(err, "unknown command " + quoted(command));
}

}  // namespace platform
