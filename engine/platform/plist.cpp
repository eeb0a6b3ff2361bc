/*
 * Turns the text of an XML property list into a tree of PlistValue and answers typed lookups on
 * that tree. Parsing goes down from parsePlist to parseValue, which calls itself for array items
 * and goes through parseDict for dictionaries; the first error ends the walk and its message
 * travels back up unchanged. Numbers are checked while parsing but kept as text, so the lookups
 * convert them again through the same parseNumber. loadPlistFile adds the file read and the
 * logging, while parsePlist just returns its error.
 */
#include "engine/platform/plist.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

namespace eng {

namespace {

// A number written as the whole text (blanks around it allowed).
bool parseNumber(const std::string& text, double* value) {
    // strtod skips leading blanks itself, so just the trailing ones need the loop below.
    const char* begin = text.c_str();
    char* end = nullptr;
    double parsed = std::strtod(begin, &end);
    // Nothing was consumed: the text is empty, blank or does not start with a number.
    if (end == begin)
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    // "12 " ends at the terminator and passes; "12px" stops at the 'p' and fails.
    if (*end != '\0')
        return false;
    *value = parsed;
    return true;
}

// GetText() gives null for an element without text, such as <string/>, and a std::string must not
// be built from null.
std::string textOf(const tinyxml2::XMLElement& element) {
    const char* text = element.GetText();
    return text ? text : "";
}

// Declared ahead because parseDict and parseValue call each other.
bool parseValue(const tinyxml2::XMLElement& element, PlistValue* out, std::string* error);

// Takes the children in pairs, a <key> and the element after it. On failure `out` keeps the pairs
// read so far.
bool parseDict(const tinyxml2::XMLElement& element, PlistValue* out, std::string* error) {
    *out = PlistValue(PlistValue::Type::kDict, "");
    for (const tinyxml2::XMLElement* key = element.FirstChildElement(); key;
         key = key->NextSiblingElement()) {
        if (std::strcmp(key->Name(), "key") != 0) {
            *error = std::string("<") + key->Name() + "> where a <key> belongs (line " +
                     std::to_string(key->GetLineNum()) + ")";
            return false;
        }
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value) {
            *error = "key \"" + textOf(*key) + "\" has no value";
            return false;
        }
        PlistValue item;
        if (!parseValue(*value, &item, error))
            return false;
        out->insert(textOf(*key), std::move(item));
        // Steps onto the value, so the loop's own step lands on the next <key>. In key, integer,
        // key, true, the second turn starts at the third element.
        key = value;
    }
    return true;
}

bool parseValue(const tinyxml2::XMLElement& element, PlistValue* out, std::string* error) {
    const std::string name = element.Name();
    if (name == "dict")
        return parseDict(element, out, error);
    if (name == "array") {
        *out = PlistValue(PlistValue::Type::kArray, "");
        for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            PlistValue item;
            if (!parseValue(*child, &item, error))
                return false;
            out->append(std::move(item));
        }
        return true;
    }
    // Dates and data stay as the raw text of the element; nothing is decoded here.
    if (name == "string" || name == "date" || name == "data") {
        *out = PlistValue(PlistValue::Type::kString, textOf(element));
    } else if (name == "real" || name == "integer") {
        // The number is thrown away: the call just rejects bad text, an empty <real/> included.
        // The text is stored as written, so "0.50" stays "0.50".
        double ignored = 0;
        if (!parseNumber(textOf(element), &ignored)) {
            *error = "<" + name + "> \"" + textOf(element) + "\" is not a number (line " +
                     std::to_string(element.GetLineNum()) + ")";
            return false;
        }
        *out = PlistValue(name == "real" ? PlistValue::Type::kReal : PlistValue::Type::kInteger,
                          textOf(element));
    } else if (name == "true" || name == "false") {
        *out = PlistValue(PlistValue::Type::kBool, name);
    } else {
        *error =
            "unknown element <" + name + "> (line " + std::to_string(element.GetLineNum()) + ")";
        return false;
    }
    return true;
}

}  // namespace

double PlistValue::toNumber(double fallback) const {
    // For a boolean, parseValue stored the element's name, "true" or "false", as the text.
    if (type_ == Type::kBool)
        return text_ == "true" ? 1 : 0;
    double value = 0;
    if ((type_ == Type::kReal || type_ == Type::kInteger || type_ == Type::kString) &&
        parseNumber(text_, &value))
        return value;
    return fallback;
}

bool PlistValue::toBool(bool fallback) const {
    if (type_ == Type::kBool)
        return text_ == "true";
    double value = 0;
    // The type test keeps containers away from parseNumber. The string "0.0" gives false, "2"
    // gives true and "yes" gives the fallback.
    if ((type_ == Type::kReal || type_ == Type::kInteger || type_ == Type::kString) &&
        parseNumber(text_, &value))
        return value != 0;
    return fallback;
}

// A linear scan, so the first of two equal keys wins. The pointer leads into items_ and is good
// until this dictionary is changed or destroyed.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (type_ != Type::kDict)
        return nullptr;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key)
            return &items_[i];
    return nullptr;
}

// The fallback also covers a key that is present but whose value does not convert.
double PlistValue::numberFor(const std::string& key, double fallback) const {
    const PlistValue* value = find(key);
    return value ? value->toNumber(fallback) : fallback;
}

bool PlistValue::boolFor(const std::string& key, bool fallback) const {
    const PlistValue* value = find(key);
    return value ? value->toBool(fallback) : fallback;
}

// Numbers and booleans give the fallback too, although text() would return their text.
std::string PlistValue::textFor(const std::string& key, const std::string& fallback) const {
    const PlistValue* value = find(key);
    return value && value->type() == Type::kString ? value->text() : fallback;
}

// Both vectors grow together, since find() pairs keys_[i] with items_[i]. Equal keys are not
// merged.
void PlistValue::insert(std::string key, PlistValue item) {
    keys_.push_back(std::move(key));
    items_.push_back(std::move(item));
}

bool parsePlist(const std::string& xml, PlistValue* root, std::string* error) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        *error = document.ErrorStr();
        return false;
    }
    const tinyxml2::XMLElement* plist = document.RootElement();
    if (!plist || std::strcmp(plist->Name(), "plist") != 0) {
        *error = "the root element is not <plist>";
        return false;
    }
    // The first element inside <plist> becomes the root; later siblings are not looked at. The
    // tree copies its strings, so it outlives `document`.
    const tinyxml2::XMLElement* value = plist->FirstChildElement();
    if (!value) {
        *error = "<plist> holds no value";
        return false;
    }
    return parseValue(*value, root, error);
}

// The slash is kept with the folder: "fx/fire.plist" and "a.png" give "fx/a.png", while
// "fire.plist" gives plain "a.png".
std::string pathBesidePlist(const std::string& plistPath, const std::string& name) {
    std::size_t slash = plistPath.find_last_of('/');
    return (slash == std::string::npos ? "" : plistPath.substr(0, slash + 1)) + name;
}

bool loadPlistFile(const std::string& path, PlistValue* root) {
    bool ok = false;
    std::vector<uint8_t> bytes = FileUtils::instance().getDataFromFile(path, &ok);
    if (!ok) {
        log("plist %s: missing or unreadable", path.c_str());
        return false;
    }
    std::string error;
    // A failure midway can leave part of the tree in `root`, so its content counts only when this
    // returns true.
    if (!parsePlist(std::string(bytes.begin(), bytes.end()), root, &error)) {
        log("plist %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
