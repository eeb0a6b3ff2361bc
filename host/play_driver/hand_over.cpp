/*
 * Serialises a finished game's HandOver into one line of JSON. handOverAsJson opens the object,
 * writes the common keys and calls the helper for each record that is set; the helpers add keys to
 * that open object through the same writer. Key order is the order of the calls.
 */
#include "host/play_driver/hand_over.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

namespace play_driver {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Speeds and percentages are hundredths at heart; printed as such, not as the
// float's full expansion.
void writeHundredths(Writer& out, float value) {
    // A float of 8.37 widens to about 8.36999989; times 100 it rounds to 837, and dividing as a
    // double prints 8.37. Values halfway between two hundredths round away from zero.
    out.Double(static_cast<double>(std::lround(value * 100.0)) / 100.0);
}

// These keys go straight into the outer object, unlike the challenge records, which are nested
// under "result".
void writeClassic(Writer& out, const GameOverResult& result) {
    out.Key("stars");
    out.Int(result.stars);
    out.Key("gold");
    out.Int(result.goldReward);
    out.Key("experience");
    out.Int(result.expReward);
    out.Key("newRecord");
    out.Bool(result.isNewBest);
    out.Key("bestScore");
    out.Int(result.bestScore);
}

// The speed is written twice, once beside the common keys and once inside "result", both rounded
// the same way so that they agree.
void writeHandSpeed(Writer& out, const HandOverData& result) {
    out.Key("speed");
    writeHundredths(out, result.speed);
    out.Key("result");
    out.StartObject();
    out.Key("speed");
    writeHundredths(out, result.speed);
    out.Key("bestSpeed");
    writeHundredths(out, result.bestSpeed);
    out.Key("newRecord");
    out.Bool(result.isNewBest);
    out.EndObject();
}

void writeZeroError(Writer& out, const ZeroOverData& result) {
    out.Key("result");
    out.StartObject();
    out.Key("songIndex");
    out.Int(result.songIndex);
    out.Key("competitiveId");
    out.Int(result.competitiveId);
    out.Key("score");
    out.Int(result.score);
    out.Key("bestScore");
    out.Int(result.bestScore);
    out.Key("percent");
    writeHundredths(out, result.percent);
    out.Key("newRecord");
    out.Bool(result.isNewBest);
    out.Key("stars");
    out.Int(result.stars);
    out.EndObject();
}

// Has the keys of a ZeroError record except "percent", and adds "totalStars".
void writeStarChallenge(Writer& out, const StarOverData& result) {
    out.Key("result");
    out.StartObject();
    out.Key("songIndex");
    out.Int(result.songIndex);
    out.Key("competitiveId");
    out.Int(result.competitiveId);
    out.Key("score");
    out.Int(result.score);
    out.Key("bestScore");
    out.Int(result.bestScore);
    out.Key("newRecord");
    out.Bool(result.isNewBest);
    out.Key("stars");
    out.Int(result.stars);
    out.Key("totalStars");
    out.Int(result.totalStars);
    out.EndObject();
}

}  // namespace

std::string handOverAsJson(const HandOver& handOver) {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.StartObject();
    out.Key("type");
    out.Int(static_cast<int>(handOver.type));
    out.Key("song");
    out.Int(handOver.songId);
    out.Key("resultShown");
    out.Bool(handOver.resultShown);
    out.Key("frames");
    out.Int(handOver.frames);
    out.Key("score");
    out.Int(handOver.score);
    out.Key("combo");
    out.Int(handOver.combo);
    // collectResults fills at most one of the four records, the one of the game's type. The writer
    // does not reject repeated keys, so setting two challenge records would put "result" into the
    // object twice.
    if (handOver.classic)
        writeClassic(out, *handOver.classic);
    if (handOver.handSpeed)
        writeHandSpeed(out, *handOver.handSpeed);
    if (handOver.zeroError)
        writeZeroError(out, *handOver.zeroError);
    if (handOver.starChallenge)
        writeStarChallenge(out, *handOver.starChallenge);
    out.Key("sounds");
    out.StartArray();
    // A run without effects still writes "sounds", as an empty array. The length is passed along,
    // so the writer need not search for the terminator.
    for (const std::string& sound : handOver.sounds)
        out.String(sound.c_str(), static_cast<rapidjson::SizeType>(sound.size()));
    out.EndArray();
    out.EndObject();
    // The text belongs to the local buffer; the returned string copies it before the buffer is
    // destroyed.
    return buffer.GetString();
}

}  // namespace play_driver
