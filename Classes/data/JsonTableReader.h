#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

#include "data/JsonRecordTable.h"

// Column reading shared by the design-table readers of JsonManager. Every
// reader leaves its field untouched when the column is missing or holds a
// value its kind cannot take, so the record keeps its default.
//
// A whole number is a JSON integer, or a number written with a zero fraction
// ("480.0", as spreadsheet exports write integers), that fits a signed 32-bit int.
namespace jsontable {

using Row = rapidjson::Value;

// Parses table text into `doc` without recursion, so no nesting depth can
// exhaust the stack. Every parse of a design table goes through here.
void parseTable(const char* text, size_t size, rapidjson::Document& doc);

// Reads and parses the table at `path` (relative to the search paths) into
// `doc`. False without a log line when the file is missing, empty, starts with
// a zero byte or is not JSON; false with a log line when the root is not an array.
bool loadArray(const std::string& path, const char* file, rapidjson::Document& doc);

// "表格<file> : <label>数据错误!!!", the log of a row without a usable key.
void logBadRow(const char* file, const char* label);

// The row is an object and `column` is present and a number.
bool hasNumber(const Row& row, const char* column);
// The key test: the row is an object and `column` holds a whole number, then
// stored in `key`. A fraction or a number beyond 32 bits fails it, `key` untouched.
bool readKeyColumn(const Row& row, const char* column, int& key);

// int: a whole number.
void readIntColumn(const Row& row, const char* column, int& field);
// truncated int: any JSON number, truncated toward zero, when it fits 32 bits.
void readTruncatedIntColumn(const Row& row, const char* column, int& field);
// float: any JSON number within float range.
void readFloatColumn(const Row& row, const char* column, float& field);
// text: a string, or a whole number as its decimal text; "null" becomes empty.
void readTextColumn(const Row& row, const char* column, std::string& field);

// The reader pattern of a keyed table: for each row in file order, a row
// without a whole-number `keyColumn` is logged under `label` and skipped; any
// other row becomes a record filed under its key (a repeated key replaces the
// earlier record in the map) and `readColumns(row, key, record)` fills it.
template <class Record, class ReadColumns>
void readKeyedTable(const std::string& path, const char* file, const char* keyColumn,
                    const char* label, JsonRecordTable<Record>& table, ReadColumns readColumns) {
    rapidjson::Document doc;
    if (!loadArray(path, file, doc)) {
        return;
    }
    for (const Row& row : doc.GetArray()) {
        int key = 0;
        if (!readKeyColumn(row, keyColumn, key)) {
            logBadRow(file, label);
            continue;
        }
        readColumns(row, key, table.add(key));
    }
}

}  // namespace jsontable
