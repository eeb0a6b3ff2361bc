#pragma once

#include <cassert>
#include <string>
#include <variant>
#include <vector>

#include "data/RuleTableRecords.h"
#include "engine/base/color.h"

// The shape of a design table, given once and used by both its reader
// (JsonTableReader.h) and the `tables` dump (JsonTableDump.h): which JSON
// column fills which record field, read as which kind. A field's name in the
// dump is the name of its column.
namespace jsontable {

// How a column's JSON value becomes its field; JsonTableReader.h has the rules.
enum class Kind {
    Int,           // a whole number
    TruncatedInt,  // any number, truncated toward zero
    Float,
    Text,
    IntList,  // grouped rows: each row appends its value when it holds a number
    Unread,   // no column: the table's own reader fills the field, or nothing does
};

// One record field: its column, its kind and the member it fills. Build one
// with the functions below, which pair each kind with its member type.
template <class Record>
struct Column {
    using Member =
        std::variant<int Record::*, float Record::*, std::string Record::*,
                     std::vector<int> Record::*, eng::Color3B Record::*,
                     std::vector<eng::Color3B> Record::*, std::vector<RewardData> Record::*>;

    const char* name;
    Kind kind;
    Member member;
    // The column read instead on a device that is not Chinese; null: `name`.
    const char* englishName = nullptr;

    const char* columnFor(bool chinese) const {
        return chinese || !englishName ? name : englishName;
    }

    // The member as the type its kind fills; asserts that it is one.
    template <class Field>
    Field Record::*as() const {
        auto* field = std::get_if<Field Record::*>(&member);
        assert(field && "column kind and member type disagree");
        return *field;
    }
};

template <class Record>
using Columns = std::vector<Column<Record>>;

template <class Record>
Column<Record> intColumn(const char* name, int Record::*member) {
    return {name, Kind::Int, member};
}
template <class Record>
Column<Record> truncatedIntColumn(const char* name, int Record::*member) {
    return {name, Kind::TruncatedInt, member};
}
template <class Record>
Column<Record> floatColumn(const char* name, float Record::*member,
                           const char* englishName = nullptr) {
    return {name, Kind::Float, member, englishName};
}
template <class Record>
Column<Record> textColumn(const char* name, std::string Record::*member,
                          const char* englishName = nullptr) {
    return {name, Kind::Text, member, englishName};
}
template <class Record>
Column<Record> intListColumn(const char* name, std::vector<int> Record::*member) {
    return {name, Kind::IntList, member};
}
// A field no column fills directly; it is listed so the dump shows it in place.
template <class Record, class Field>
Column<Record> unreadField(const char* name, Field Record::*member) {
    return {name, Kind::Unread, member};
}

// One table file: its rows are keyed by `keyColumn`, whose whole number fills
// `key`; the other fields follow in record order.
template <class Record>
struct Table {
    const char* file;
    const char* keyColumn;  // also the key field's name in the dump
    int Record::*key;
    Columns<Record> columns;
    // The bad-row log's label where it is not the key column.
    const char* label = nullptr;

    const char* logLabel() const { return label ? label : keyColumn; }
};

}  // namespace jsontable
