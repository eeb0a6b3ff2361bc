/*
 * Builds tile rows by hand, dumps them with dumpScoreRowsAsJson and parses the text again with
 * RapidJSON, so the checks concern values and order and not spacing. Rows hold segments and
 * segments hold notes, and the expected document nests the same way.
 */
#include "data/MusicScoreDump.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

namespace {

MusicNoteRef note(const std::string& name, int offset) {
    auto n = std::make_shared<structMusicSingle>();
    n->name = name;
    n->offset = offset;
    return n;
}

TEST(MusicScoreDumpTest, RowsSegmentsFlagsGapsAndNotesInOrder) {
    // Keeps its flags and gap at their defaults, so the dump must write false and 0 for them
    // rather than leave the members out.
    auto sub = std::make_shared<structStandardTile>();
    sub->notes = {note("Instrment_Piano/C4#.mp3", -5)};
    auto closing = std::make_shared<structStandardTile>();
    closing->isRowEnd = true;
    closing->isBigTile = true;
    closing->spaceCode = 15;
    // Without escaping, the quotes in the second path would end the JSON string early and the
    // parse below would fail.
    closing->notes = {note("silence.mp3", 0), note("Instrment_Piano/\"quoted\".mp3", 239)};
    // Gets no notes, which must give an empty array and not a missing member.
    auto hidden = std::make_shared<structStandardTile>();
    hidden->isRowEnd = true;
    hidden->isHidden = true;
    hidden->isDoubleRow = true;
    hidden->spaceCode = 13;

    rapidjson::Document json;
    json.Parse(dumpScoreRowsAsJson({{sub, closing}, {hidden}}).c_str());
    // Stops the test on broken JSON, since the lookups below need a valid document.
    ASSERT_FALSE(json.HasParseError());
    const auto& rows = json["rows"];
    ASSERT_EQ(rows.Size(), 2u);
    ASSERT_EQ(rows[0]["segments"].Size(), 2u);

    const auto& first = rows[0]["segments"][0];
    EXPECT_FALSE(first["isRowEnd"].GetBool());
    EXPECT_EQ(first["spaceCode"].GetInt(), 0);
    ASSERT_EQ(first["notes"].Size(), 1u);
    EXPECT_STREQ(first["notes"][0]["path"].GetString(), "Instrment_Piano/C4#.mp3");
    EXPECT_EQ(first["notes"][0]["offset"].GetInt(), -5);

    const auto& second = rows[0]["segments"][1];
    EXPECT_TRUE(second["isRowEnd"].GetBool());
    EXPECT_TRUE(second["isBigTile"].GetBool());
    EXPECT_FALSE(second["isDoubleRow"].GetBool());
    EXPECT_FALSE(second["isHidden"].GetBool());
    EXPECT_EQ(second["spaceCode"].GetInt(), 15);
    ASSERT_EQ(second["notes"].Size(), 2u);
    EXPECT_STREQ(second["notes"][1]["path"].GetString(), "Instrment_Piano/\"quoted\".mp3");

    const auto& last = rows[1]["segments"][0];
    EXPECT_TRUE(last["isHidden"].GetBool());
    EXPECT_TRUE(last["isDoubleRow"].GetBool());
    EXPECT_EQ(last["spaceCode"].GetInt(), 13);
    EXPECT_EQ(last["notes"].Size(), 0u);
}

TEST(MusicScoreDumpTest, NoRows) {
    rapidjson::Document json;
    // With no rows the document still has its rows member, as an empty array.
    json.Parse(dumpScoreRowsAsJson({}).c_str());
    ASSERT_FALSE(json.HasParseError());
    EXPECT_EQ(json["rows"].Size(), 0u);
}

}  // namespace
