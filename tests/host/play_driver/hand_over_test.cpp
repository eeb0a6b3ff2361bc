/*
 * Checks the JSON text that a finished or interrupted game is turned into. Each test fills a plain
 * HandOver by hand, without running a game, then serialises it and parses it back, so the checks
 * are on what a reader of the JSON would see. Classic results lie flat beside the common fields,
 * while challenge records go into a nested "result" object. Which of these parts appear depends on
 * the optional record that was filled, so a test has to set the one that fits its game type.
 */
#include "host/play_driver/hand_over.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace {

using play_driver::HandOver;

// Parse copies the strings into the document, so the document can be returned after the local text
// is gone. The checks are not fatal because gtest's fatal macros need a void function.
rapidjson::Document parsed(const HandOver& handOver) {
    const std::string json = play_driver::handOverAsJson(handOver);
    rapidjson::Document document;
    document.Parse(json.c_str());
    EXPECT_FALSE(document.HasParseError()) << json;
    EXPECT_TRUE(document.IsObject()) << json;
    return document;
}

// Members come in the order they were written, so comparing this list fixes the order of the
// fields as well as their names.
std::vector<std::string> keysOf(const rapidjson::Value& object) {
    std::vector<std::string> keys;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
        keys.push_back(it->name.GetString());
    return keys;
}

// Fills the fields shared by the modes and leaves the optional records empty; as it stands, the
// value describes a game without mode results.
HandOver common(GameType type) {
    HandOver handOver;
    handOver.type = type;
    handOver.songId = 1101;
    handOver.resultShown = true;
    handOver.frames = 1234;
    handOver.score = 56;
    handOver.combo = 7;
    handOver.sounds = {"Instrment_Piano/C4.mp3", "music/fail.mp3"};
    return handOver;
}

TEST(HandOverTest, ClassicGameGivesItsAccounting) {
    HandOver handOver = common(GameType::Classic);
    GameOverResult result;
    result.stars = 4;
    result.goldReward = 30;
    result.expReward = 210;
    result.isNewBest = true;
    result.bestScore = 50;
    handOver.classic = result;
    const rapidjson::Document json = parsed(handOver);
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{
                                "type", "song", "resultShown", "frames", "score", "combo", "stars",
                                "gold", "experience", "newRecord", "bestScore", "sounds"}));
    // The type is written as the number of the enum value, not as its name.
    EXPECT_EQ(json["type"].GetInt(), 100);
    EXPECT_EQ(json["frames"].GetInt(), 1234);
    EXPECT_EQ(json["stars"].GetInt(), 4);
    EXPECT_EQ(json["gold"].GetInt(), 30);
    EXPECT_EQ(json["experience"].GetInt(), 210);
    EXPECT_TRUE(json["newRecord"].GetBool());
    ASSERT_EQ(json["sounds"].Size(), 2u);
    EXPECT_STREQ(json["sounds"][1].GetString(), "music/fail.mp3");
}

TEST(HandOverTest, ChallengesGiveTheirRecords) {
    HandOver speed = common(GameType::HandSpeed);
    // The first value comes out as the top-level "speed", and the other two as "bestSpeed" and
    // "newRecord" inside "result".
    speed.handSpeed = HandOverData{12.34f, 10.5f, true};
    const rapidjson::Document handSpeed = parsed(speed);
    // The float's hundredths, not its full expansion.
    EXPECT_EQ(handSpeed["speed"].GetDouble(), 12.34);
    EXPECT_EQ(handSpeed["result"]["bestSpeed"].GetDouble(), 10.5);
    EXPECT_TRUE(handSpeed["result"]["newRecord"].GetBool());
    EXPECT_FALSE(handSpeed.HasMember("stars"));

    HandOver zero = common(GameType::ZeroError);
    ZeroOverData zeroResult;
    zeroResult.songIndex = 2;
    zeroResult.competitiveId = 2202;
    zeroResult.score = 56;
    // Gives 33.3333..., which has to be written as 33.33.
    zeroResult.percent = 100.0f / 3;
    zeroResult.stars = 1;
    zero.zeroError = zeroResult;
    const rapidjson::Document zeroError = parsed(zero);
    // bestScore and newRecord were not set above but are still written, so the set of keys doesn't
    // depend on the values.
    EXPECT_EQ(keysOf(zeroError["result"]),
              (std::vector<std::string>{"songIndex", "competitiveId", "score", "bestScore",
                                        "percent", "newRecord", "stars"}));
    EXPECT_EQ(zeroError["result"]["percent"].GetDouble(), 33.33);
    EXPECT_FALSE(zeroError.HasMember("speed"));

    HandOver star = common(GameType::StarChallenge);
    StarOverData starResult;
    starResult.totalStars = 17;
    star.starChallenge = starResult;
    EXPECT_EQ(parsed(star)["result"]["totalStars"].GetInt(), 17);
}

TEST(HandOverTest, UnfinishedGameHasNoResult) {
    HandOver handOver = common(GameType::HandSpeed);
    // No hand-speed record is set either, and its absence is what leaves out both "speed" and
    // "result".
    handOver.resultShown = false;
    handOver.sounds.clear();
    const rapidjson::Document json = parsed(handOver);
    EXPECT_FALSE(json["resultShown"].GetBool());
    EXPECT_FALSE(json.HasMember("result"));
    EXPECT_FALSE(json.HasMember("speed"));
    // An empty list of sounds is still written as an array, so readers need not handle a missing
    // key.
    EXPECT_TRUE(json["sounds"].IsArray());
    EXPECT_EQ(json["sounds"].Size(), 0u);
}

}  // namespace
