/*
 * Copies the members of a JSON object file into the key-value store of a data folder. The whole
 * file is parsed and refusal() checks each value before the folder or store is touched, so a file
 * that is turned down changes nothing. store() then picks the setter by JSON type and relies on
 * that check having passed.
 */
#include "state_writer.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/platform/key_value_store.h"

namespace host {
namespace {

// {"float": NUMBER}: the one type JSON cannot tell from double.
bool isFloatObject(const rapidjson::Value& value) {
    // The count is checked first, so MemberBegin() is known to point at a member.
    if (!value.IsObject() || value.MemberCount() != 1)
        return false;
    const auto member = value.MemberBegin();
    return member->name == "float" && member->value.IsNumber();
}

// Empty when the store keeps `value`, else why not.
std::string refusal(const rapidjson::Value& value) {
    if (value.IsNull())
        return "null";
    if (value.IsArray())
        return "an array";
    if (isFloatObject(value)) {
        const double number = value.MemberBegin()->value.GetDouble();
        // Beyond FLT_MAX, about 3.4e38, the later cast to float has no valid result: {"float":
        // 1e39} is refused.
        return std::isfinite(number) && std::fabs(number) <= FLT_MAX ? "" : "a float out of range";
    }
    if (value.IsObject())
        return "an object";
    // 2147483648 is refused, being one above the int range, while 2147483648.0 parses as a double
    // and is kept.
    if (value.IsNumber() && !value.IsInt() && !value.IsDouble())
        return "an integer beyond 32 bits";
    return {};
}

// Only for values refusal() accepted: the last branch takes whatever is left to be a string.
void store(eng::KeyValueStore& store, const std::string& key, const rapidjson::Value& value) {
    if (value.IsBool())
        store.setBoolForKey(key, value.GetBool());
    else if (value.IsInt())
        store.setIntegerForKey(key, value.GetInt());
    else if (value.IsDouble())
        store.setDoubleForKey(key, value.GetDouble());
    else if (isFloatObject(value))
        store.setFloatForKey(key, static_cast<float>(value.MemberBegin()->value.GetDouble()));
    else
        store.setStringForKey(key, std::string(value.GetString(), value.GetStringLength()));
}

}  // namespace

std::string writeStateFile(const std::string& dataDir, const std::string& jsonFile) {
    namespace fs = std::filesystem;
    std::ifstream in(jsonFile, std::ios::binary);
    std::error_code status;
    // Some platforms let a stream open a folder, so that case is asked for separately.
    if (!in || fs::is_directory(jsonFile, status))
        return "cannot read " + jsonFile;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document document;
    // Full precision makes the parser round to the nearest double, so a number printed by `state`
    // reads back unchanged.
    document.Parse<rapidjson::kParseFullPrecisionFlag>(text.c_str(), text.size());
    if (document.HasParseError())
        return jsonFile + ": not JSON (" + rapidjson::GetParseError_En(document.GetParseError()) +
               " at offset " + std::to_string(document.GetErrorOffset()) + ")";
    if (!document.IsObject())
        return jsonFile + ": not a JSON object";
    for (const auto& member : document.GetObject()) {
        if (const std::string why = refusal(member.value); !why.empty())
            return jsonFile + ": key \"" + member.name.GetString() + "\" holds " + why +
                   ", which the store has no type for";
    }

    fs::create_directories(dataDir, status);
    if (!fs::is_directory(dataDir, status))
        return "not a folder: " + dataDir;
    const std::string storeFile = (fs::path(dataDir) / "UserDefault.sqlite").string();
    std::string why;
    std::unique_ptr<eng::KeyValueStore> opened = eng::KeyValueStore::openFile(storeFile, &why);
    if (!opened)
        return "cannot write the key-value store " + storeFile + " (" + why + ")";
    for (const auto& member : document.GetObject())
        store(*opened, std::string(member.name.GetString(), member.name.GetStringLength()),
              member.value);
    return {};
}

}  // namespace host
