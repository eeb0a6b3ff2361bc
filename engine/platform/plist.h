#pragma once

#include <string>
#include <vector>

namespace eng {

// One value of an XML property list (the format of particle files and
// sprite-frame atlases): a string, a number, a boolean, an array or a
// dictionary. Values are plain data, copied with their children.
class PlistValue {
  public:
    enum class Type { kString, kReal, kInteger, kBool, kArray, kDict };

    PlistValue() = default;
    PlistValue(Type type, std::string text) : type_(type), text_(std::move(text)) {}

    Type type() const { return type_; }
    bool isDict() const { return type_ == Type::kDict; }
    bool isArray() const { return type_ == Type::kArray; }

    // The text of a string (also <date> and <data>), or a number as written;
    // empty for the rest.
    const std::string& text() const { return text_; }
    // Reals, integers and strings that hold a number; booleans as 1 or 0;
    // `fallback` for anything else.
    double toNumber(double fallback) const;
    // Booleans; numbers (and numeric strings) are true when not 0; `fallback`
    // for anything else.
    bool toBool(bool fallback) const;

    // Dictionary: the value under `key`, null when absent (or not a dictionary).
    const PlistValue* find(const std::string& key) const;
    // Shorthands for find() then toNumber/toBool/text, with the fallback on a miss.
    double numberFor(const std::string& key, double fallback) const;
    bool boolFor(const std::string& key, bool fallback) const;
    std::string textFor(const std::string& key, const std::string& fallback = "") const;

    // Dictionary keys in file order (parallel to items()); empty for the rest.
    const std::vector<std::string>& keys() const { return keys_; }
    // Array items or dictionary values, in file order.
    const std::vector<PlistValue>& items() const { return items_; }

    // Building (the parser): appends to an array, or under a key to a dictionary.
    void append(PlistValue item) { items_.push_back(std::move(item)); }
    void insert(std::string key, PlistValue item);

  private:
    Type type_ = Type::kDict;
    std::string text_;
    std::vector<std::string> keys_;
    std::vector<PlistValue> items_;
};

// Parses an XML property list: a <plist> root holding one value. False, with
// `error` saying why, on malformed XML, an unknown element or a key without a
// value.
bool parsePlist(const std::string& xml, PlistValue* root, std::string* error);

// A file a property list names (a texture): `name` in the list's own folder.
std::string pathBesidePlist(const std::string& plistPath, const std::string& name);

// Reads `path` through FileUtils (search paths, read hook) and parses it. A
// missing or malformed file logs "plist <path>: <why>" and returns false.
bool loadPlistFile(const std::string& path, PlistValue* root);

}  // namespace eng
