#pragma once

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace eng::ui {

// Reads the members of one JSON object of our asset files (layouts and
// armatures) with stated fallbacks. An absent member yields the fallback
// silently; a member of the wrong type or out of range yields the fallback
// with a log line "<where>: ..." naming the member, so a bad file says which
// object of which file is wrong. Unknown members are ignored.
//
// The reader keeps a reference to the object: it must outlive the reader.
class JsonFields {
  public:
    // A value that is not an object reads as an empty one.
    JsonFields(const rapidjson::Value& object, std::string where);

    const std::string& where() const { return where_; }
    bool has(const char* key) const { return find(key) != nullptr; }

    float number(const char* key, float fallback) const;
    // A whole number (3 or 3.0).
    int integer(const char* key, int fallback) const;
    // A whole number from 0 to 255 (opacities, colour components).
    uint8_t byte(const char* key, uint8_t fallback) const;
    bool flag(const char* key, bool fallback) const;
    std::string text(const char* key, const std::string& fallback) const;
    // [x, y]
    Vec2 vec2(const char* key, Vec2 fallback) const;
    // [width, height]
    Size size(const char* key, Size fallback) const;
    // [x, y, width, height]
    Rect rect(const char* key, const Rect& fallback) const;
    // [r, g, b], components from 0 to 255.
    Color3B color3(const char* key, Color3B fallback) const;
    // [r, g, b, a], or [r, g, b] for an opaque colour.
    Color4B color4(const char* key, Color4B fallback) const;

    // A string naming one of `names`; any other string is logged.
    template <class Enum>
    Enum choice(const char* key, std::initializer_list<std::pair<const char*, Enum>> names,
                Enum fallback) const {
        const std::string name = text(key, "");
        if (name.empty())
            return fallback;
        for (const auto& [candidate, value] : names)
            if (name == candidate)
                return value;
        warn("\"%s\" is not a known value of \"%s\"; the default is used", name.c_str(), key);
        return fallback;
    }

    // The member when it is an array / object; null when absent (silently)
    // or of another type (logged).
    const rapidjson::Value* array(const char* key) const;
    const rapidjson::Value* object(const char* key) const;

    // Logs "<where>: <message>".
    void warn(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  private:
    const rapidjson::Value* find(const char* key) const;
    // The numbers of an array member of exactly `count` numbers; false (and
    // logged, as `shape`) otherwise.
    bool numbers(const char* key, int count, const char* shape, double* out) const;
    // The same for colours: `count` (at most 4) whole numbers from 0 to 255.
    bool colorComponents(const char* key, int count, const char* shape, uint8_t* out) const;
    void wrongType(const char* key, const char* expected) const;

    const rapidjson::Value& object_;
    std::string where_;
};

// "<parent>: <kind> "<name>"", or "<parent>: <kind> <index>" without a name.
std::string entryLogName(const JsonFields& parent, const char* kind, unsigned index,
                         const std::string& name);

// How the entries of a list are named in log lines and which are kept.
enum class EntryNames {
    Indexed,   // "<kind> <index>"
    Optional,  // "<kind> "<name>"" when the entry has a name, else by index
    Required,  // entries without a name are skipped
    Unique,    // so are entries whose name an earlier entry had
};

// Visits the objects of the array member `key` of `parent`, each with a
// reader whose log name is "<parent>: <kind> "<name>"" (the name is the
// entry's string member `nameKey`) or "<parent>: <kind> <index>". Entries
// that are not objects, or that `names` rules out, are logged and skipped.
// `visit(const JsonFields& entry, const std::string& name)`.
template <class Visit>
void forEachObject(const JsonFields& parent, const char* key, const char* kind, const char* nameKey,
                   EntryNames names, Visit visit) {
    const rapidjson::Value* entries = parent.array(key);
    if (!entries)
        return;
    std::vector<std::string> seen;
    for (rapidjson::SizeType i = 0; i < entries->Size(); ++i) {
        const rapidjson::Value& entry = (*entries)[i];
        const JsonFields unnamed(entry, entryLogName(parent, kind, i, ""));
        if (!entry.IsObject()) {
            unnamed.warn("is not an object; skipped");
            continue;
        }
        const std::string name = names == EntryNames::Indexed ? "" : unnamed.text(nameKey, "");
        if (name.empty() && names >= EntryNames::Required) {
            unnamed.warn("has no \"%s\"; skipped", nameKey);
            continue;
        }
        const JsonFields named(entry, entryLogName(parent, kind, i, name));
        if (names == EntryNames::Unique) {
            if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
                named.warn("a second %s with that \"%s\"; skipped", kind, nameKey);
                continue;
            }
            seen.push_back(name);
        }
        visit(named, name);
    }
}

// The "frame" of a keyframe: a whole number from 0 to `last`, above
// `previous` (-1 for a first keyframe). -1, logged, when it is not.
int readKeyframeFrame(const JsonFields& keyframe, int previous, int last);
constexpr int kNoLastFrame = 1 << 30;

// The text of a JSON parse error, e.g. "Missing a comma ... at offset 42".
std::string describeParseError(const rapidjson::Document& document);

}  // namespace eng::ui
