/*
 * Loads a table file into a JSON document and converts the values of its rows into record fields.
 * loadArray comes first, and only when it returns true may the caller iterate the document as an
 * array. The column readers then look up one value each and leave the field as it was when the
 * value is missing or does not fit, which is how record defaults survive. wholeNumber is the
 * shared rule for keys, int columns and numbers in text columns, so a change to it reaches all
 * three.
 */
#include "data/JsonTableReader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

namespace jsontable {
namespace {

// Null means either a missing member or a row that is no object; the object test comes first
// because FindMember requires one.
const Row* column(const Row& row, const char* name) {
    if (!row.IsObject()) {
        return nullptr;
    }
    auto it = row.FindMember(name);
    return it == row.MemberEnd() ? nullptr : &it->value;
}

// The value as a whole number (see the header); false leaves `out` untouched.
bool wholeNumber(const Row& value, int& out) {
    if (value.IsInt()) {
        out = value.GetInt();
        return true;
    }
    // A 64-bit integer is beyond int; only a number written with a fraction is left.
    if (!value.IsDouble()) {
        return false;
    }
    const double number = value.GetDouble();
    // 12.0 passes and 12.5 does not. The range is checked before the cast because converting a
    // double outside int is undefined.
    if (std::trunc(number) != number || number < static_cast<double>(INT_MIN) ||
        number > static_cast<double>(INT_MAX)) {
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

}  // namespace

void parseTable(const char* text, size_t size, rapidjson::Document& doc) {
    // The iterative parser does not recurse, so deep nesting cannot exhaust the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text, size);
}

bool loadArray(const std::string& folder, const char* file, rapidjson::Document& doc) {
    eng::FileUtils& files = eng::FileUtils::instance();
    const std::string path = folder + file;
    // A missing table is silent; the engine's reader would log the path.
    if (!files.isFileExist(path)) {
        return false;
    }
    std::vector<uint8_t> bytes = files.getDataFromFile(path);
    // Testing for empty first keeps bytes[0] in bounds.
    if (bytes.empty() || bytes[0] == 0) {
        return false;
    }
    std::string text(bytes.begin(), bytes.end());
    parseTable(text.c_str(), text.size(), doc);
    if (doc.HasParseError()) {
        return false;
    }
    if (!doc.IsArray()) {
        eng::log("表格%s : 不是数组", file);
        return false;
    }
    return true;
}

void logBadRow(const char* file, const char* label) {
    eng::log("表格%s : %s数据错误!!!", file, label);
}

bool hasNumber(const Row& row, const char* name) {
    const Row* value = column(row, name);
    // Accepts fractions such as 2.5, which readKeyColumn refuses.
    return value && value->IsNumber();
}

bool readKeyColumn(const Row& row, const char* name, int& key) {
    const Row* value = column(row, name);
    return value && wholeNumber(*value, key);
}

void readIntColumn(const Row& row, const char* name, int& field) {
    if (const Row* value = column(row, name)) {
        // The result can be ignored because a refusal leaves the field alone.
        wholeNumber(*value, field);
    }
}

void readTruncatedIntColumn(const Row& row, const char* name, int& field) {
    const Row* value = column(row, name);
    if (!value || !value->IsNumber()) {
        return;
    }
    // Truncating before the range check lets 2147483647.9 in as 2147483647; -3.7 becomes -3.
    double truncated = std::trunc(value->GetDouble());
    if (truncated >= static_cast<double>(INT_MIN) && truncated <= static_cast<double>(INT_MAX)) {
        field = static_cast<int>(truncated);
    }
}

void readFloatColumn(const Row& row, const char* name, float& field) {
    const Row* value = column(row, name);
    if (!value || !value->IsNumber()) {
        return;
    }
    double number = value->GetDouble();
    // 1e39 is beyond float and leaves the field unchanged.
    if (std::fabs(number) <= static_cast<double>(FLT_MAX)) {
        field = static_cast<float>(number);
    }
}

void readTextColumn(const Row& row, const char* name, std::string& field) {
    const Row* value = column(row, name);
    if (!value) {
        return;
    }
    int number = 0;
    if (value->IsString()) {
        field.assign(value->GetString(), value->GetStringLength());
    } else if (wholeNumber(*value, number)) {
        // A whole number becomes its digits, so 480.0 gives "480".
        field = std::to_string(number);
    } else {
        return;
    }
    // The string "null" empties the field, whereas a real JSON null has already returned above and
    // keeps the default.
    if (field == "null") {
        field.clear();
    }
}

void appendIntColumn(const Row& row, const char* name, std::vector<int>& list) {
    // A value that is no number adds nothing, while 2.5 passes this test but is refused by
    // readIntColumn, so 0 is appended.
    if (hasNumber(row, name)) {
        int value = 0;
        readIntColumn(row, name, value);
        list.push_back(value);
    }
}

}  // namespace jsontable
