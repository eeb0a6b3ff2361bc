#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>
#include <vector>

#include "data/JsonRecordTable.h"
#include "data/JsonTableColumns.h"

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

// Reads and parses `folder` + `file` (relative to the search paths) into
// `doc`. False without a log line when the file is missing, empty, starts with
// a zero byte or is not JSON; false with a log line when the root is not an array.
bool loadArray(const std::string& folder, const char* file, rapidjson::Document& doc);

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

// int list: when the column holds a number, appends it read as an int column
// (0 where it is not a whole number); otherwise the list is left alone.
void appendIntColumn(const Row& row, const char* column, std::vector<int>& list);

// Reads one field by its kind; an Unread field is left alone. `chinese` picks
// the column of the device language where the field has two.
template <class Record>
void readColumn(const Row& row, const Column<Record>& column, bool chinese, Record& record) {
    const char* name = column.columnFor(chinese);
    switch (column.kind) {
        case Kind::Int:
            readIntColumn(row, name, record.*column.template as<int>());
            return;
        case Kind::TruncatedInt:
            readTruncatedIntColumn(row, name, record.*column.template as<int>());
            return;
        case Kind::Float:
            readFloatColumn(row, name, record.*column.template as<float>());
            return;
        case Kind::Text:
            readTextColumn(row, name, record.*column.template as<std::string>());
            return;
        case Kind::IntList:
            appendIntColumn(row, name, record.*column.template as<std::vector<int>>());
            return;
        case Kind::Unread:
            return;
    }
}

template <class Record>
void readColumns(const Row& row, const Columns<Record>& columns, bool chinese, Record& record) {
    for (const Column<Record>& column : columns) {
        readColumn(row, column, chinese, record);
    }
}

// What a keyed table without further work does once a row's columns are read.
struct NoFurtherWork {
    template <class Record>
    void operator()(const Row&, Record&) const {}
};

// The reader pattern of a keyed table, over the rows of a loaded array: for
// each row in file order, a row without a whole-number key column is logged
// under the table's label and skipped; any other row becomes a record filed
// under its key (a repeated key replaces the earlier record in the map), takes
// its columns, and is handed to `afterColumns(row, record)`.
template <class Record, class AfterColumns = NoFurtherWork>
void readKeyedRows(const rapidjson::Value& rows, const Table<Record>& table, bool chinese,
                   JsonRecordTable<Record>& records, AfterColumns afterColumns = {}) {
    for (const Row& row : rows.GetArray()) {
        int key = 0;
        if (!readKeyColumn(row, table.keyColumn, key)) {
            logBadRow(table.file, table.logLabel());
            continue;
        }
        Record& record = records.add(key);
        record.*table.key = key;
        readColumns(row, table.columns, chinese, record);
        afterColumns(row, record);
    }
}

// The same for the table's file in `folder`, when it loads.
template <class Record, class AfterColumns = NoFurtherWork>
void readKeyedTable(const std::string& folder, bool chinese, const Table<Record>& table,
                    JsonRecordTable<Record>& records, AfterColumns afterColumns = {}) {
    rapidjson::Document doc;
    if (loadArray(folder, table.file, doc)) {
        readKeyedRows(doc, table, chinese, records, afterColumns);
    }
}

// The reader pattern of a grouped table, where consecutive rows with one key
// make one record. For each row in file order: a row without a whole-number key
// column is logged under the table's label and skipped, and leaves the group as
// it was; a row whose key differs from the previous one (0 before the first row)
// starts a new record filed under that key. Then `readRow(row, group, first)`
// gets every keyed row with its group's record (null while the keys so far were
// 0) and whether the row is the group's first.
template <class Record, class ReadRow>
void readGroupedTable(const std::string& folder, const Table<Record>& table,
                      JsonRecordTable<Record>& records, ReadRow readRow) {
    rapidjson::Document doc;
    if (!loadArray(folder, table.file, doc)) {
        return;
    }
    int previousKey = 0;
    Record* group = nullptr;
    for (const Row& row : doc.GetArray()) {
        int key = 0;
        if (!readKeyColumn(row, table.keyColumn, key)) {
            logBadRow(table.file, table.logLabel());
            continue;
        }
        const bool first = key != previousKey;
        if (first) {
            group = &records.add(key);
            group->*table.key = key;
            previousKey = key;
        }
        readRow(row, group, first);
    }
}

}  // namespace jsontable
