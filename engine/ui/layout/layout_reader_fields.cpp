/*
 * Reads typed fields from one JSON object, each with a fallback. An absent key gives the fallback
 * silently; a value of the wrong type or range gives it with a log line that starts with where_.
 * Vectors, sizes, rects and colours share numbers() for the array check. The free functions at the
 * end serve the readers of list entries and keyframes.
 */
#include "engine/ui/layout/layout_reader_fields.h"

#include <rapidjson/error/en.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "engine/base/log.h"

namespace eng::ui {

namespace {

// Accepts 3 and 3.0 but not 3.5. The limit keeps the later conversion to int in range.
bool isWholeNumber(const rapidjson::Value& value) {
    if (value.IsInt())
        return true;
    if (!value.IsNumber())
        return false;
    const double number = value.GetDouble();
    return std::floor(number) == number && std::fabs(number) <= 2147483647.0;
}

// Within float's range (a larger JSON number would not convert).
bool isFloat(const rapidjson::Value& value) {
    // The type test comes first, since GetDouble() asserts on a value that is not a number.
    return value.IsNumber() &&
           std::fabs(value.GetDouble()) <= double(std::numeric_limits<float>::max());
}

}  // namespace

// Only a reference to the object is kept, so its document must outlive these fields.
JsonFields::JsonFields(const rapidjson::Value& object, std::string where)
    : object_(object), where_(std::move(where)) {}

const rapidjson::Value* JsonFields::find(const char* key) const {
    // FindMember() needs an object; with anything else each field simply counts as absent.
    if (!object_.IsObject())
        return nullptr;
    const auto member = object_.FindMember(key);
    return member == object_.MemberEnd() ? nullptr : &member->value;
}

void JsonFields::warn(const char* format, ...) const {
    // A longer message is cut to 511 characters and still terminated.
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // The finished text goes in as an argument, so a percent sign in it is not taken as a format.
    log("%s: %s", where_.c_str(), message);
}

void JsonFields::wrongType(const char* key, const char* expected) const {
    warn("\"%s\" should be %s; the default is used", key, expected);
}

float JsonFields::number(const char* key, float fallback) const {
    const rapidjson::Value* value = find(key);
    if (!value)
        return fallback;
    if (!isFloat(*value)) {
        wrongType(key, "a number");
        return fallback;
    }
    // isFloat() has ruled out values too large for this cast.
    return float(value->GetDouble());
}

int JsonFields::integer(const char* key, int fallback) const {
    const rapidjson::Value* value = find(key);
    if (!value)
        return fallback;
    if (!isWholeNumber(*value)) {
        wrongType(key, "a whole number");
        return fallback;
    }
    // Read as a double because 3.0 passes the check without being stored as an int; a double holds
    // every 32-bit int exactly.
    return int(value->GetDouble());
}

uint8_t JsonFields::byte(const char* key, uint8_t fallback) const {
    const rapidjson::Value* value = find(key);
    if (!value)
        return fallback;
    // The whole-number test also guards the GetDouble() calls after it, which need a number.
    if (!isWholeNumber(*value) || value->GetDouble() < 0 || value->GetDouble() > 255) {
        wrongType(key, "a whole number from 0 to 255");
        return fallback;
    }
    return uint8_t(value->GetDouble());
}

bool JsonFields::flag(const char* key, bool fallback) const {
    const rapidjson::Value* value = find(key);
    if (!value)
        return fallback;
    if (!value->IsBool()) {
        wrongType(key, "true or false");
        return fallback;
    }
    return value->GetBool();
}

std::string JsonFields::text(const char* key, const std::string& fallback) const {
    const rapidjson::Value* value = find(key);
    if (!value)
        return fallback;
    if (!value->IsString()) {
        wrongType(key, "a string");
        return fallback;
    }
    // The explicit length keeps text that contains a zero character whole.
    return std::string(value->GetString(), value->GetStringLength());
}

// False means absent or wrong, and only the second is logged. `out` may then be partly filled: [1,
// "a"] writes the first number before failing, so callers use it only on true.
bool JsonFields::numbers(const char* key, int count, const char* shape, double* out) const {
    const rapidjson::Value* value = find(key);
    if (!value)
        return false;
    bool ok = value->IsArray() && value->Size() == rapidjson::SizeType(count);
    // Stops at the first bad element, so a bad array logs one line however many elements are
    // wrong.
    for (int i = 0; ok && i < count; ++i) {
        ok = isFloat((*value)[rapidjson::SizeType(i)]);
        if (ok)
            out[i] = (*value)[rapidjson::SizeType(i)].GetDouble();
    }
    if (!ok)
        wrongType(key, shape);
    return ok;
}

Vec2 JsonFields::vec2(const char* key, Vec2 fallback) const {
    double v[2];
    return numbers(key, 2, "[x, y]", v) ? Vec2(float(v[0]), float(v[1])) : fallback;
}

Size JsonFields::size(const char* key, Size fallback) const {
    double v[2];
    if (!numbers(key, 2, "[width, height] of numbers not below 0", v))
        return fallback;
    // numbers() lets negative values through, so they are refused here; zero is allowed.
    if (v[0] < 0 || v[1] < 0) {
        wrongType(key, "[width, height] of numbers not below 0");
        return fallback;
    }
    return Size(float(v[0]), float(v[1]));
}

// Negative widths and heights are accepted here, unlike in size().
Rect JsonFields::rect(const char* key, const Rect& fallback) const {
    double v[4];
    return numbers(key, 4, "[x, y, width, height]", v)
               ? Rect(float(v[0]), float(v[1]), float(v[2]), float(v[3]))
               : fallback;
}

// `count` must not exceed 4, the room in `v`. Fractions are refused, not rounded: 255.0 passes,
// 12.5 does not. As in numbers(), `out` may be partly written on failure.
bool JsonFields::colorComponents(const char* key, int count, const char* shape,
                                 uint8_t* out) const {
    double v[4];
    if (!numbers(key, count, shape, v))
        return false;
    for (int i = 0; i < count; ++i) {
        if (v[i] < 0 || v[i] > 255 || std::floor(v[i]) != v[i]) {
            wrongType(key, shape);
            return false;
        }
        out[i] = uint8_t(v[i]);
    }
    return true;
}

Color3B JsonFields::color3(const char* key, Color3B fallback) const {
    uint8_t c[3];
    return colorComponents(key, 3, "[r, g, b] of whole numbers from 0 to 255", c)
               ? Color3B(c[0], c[1], c[2])
               : fallback;
}

Color4B JsonFields::color4(const char* key, Color4B fallback) const {
    const rapidjson::Value* value = find(key);
    // Three elements select the short form, and alpha keeps the 255 set below: [10, 20, 30] gives
    // (10, 20, 30, 255). Everything else, an absent key included, goes on as four and is sorted
    // out by numbers().
    const int count = value && value->IsArray() && value->Size() == 3 ? 3 : 4;
    uint8_t c[4] = {0, 0, 0, 255};
    return colorComponents(key, count, "[r, g, b, a] or [r, g, b] of whole numbers from 0 to 255",
                           c)
               ? Color4B(c[0], c[1], c[2], c[3])
               : fallback;
}

// Null stands for both an absent key and a wrong type. The pointer leads into the document and is
// valid only as long as that is.
const rapidjson::Value* JsonFields::array(const char* key) const {
    const rapidjson::Value* value = find(key);
    if (value && !value->IsArray()) {
        wrongType(key, "an array");
        return nullptr;
    }
    return value;
}

const rapidjson::Value* JsonFields::object(const char* key) const {
    const rapidjson::Value* value = find(key);
    if (value && !value->IsObject()) {
        wrongType(key, "an object");
        return nullptr;
    }
    return value;
}

// Names a list entry for the log: with kind "child" and index 2, an unnamed entry ends in `: child
// 2` and one named "ok" in `: child "ok"`.
std::string entryLogName(const JsonFields& parent, const char* kind, unsigned index,
                         const std::string& name) {
    return parent.where() + ": " + kind +
           (name.empty() ? " " + std::to_string(index) : " \"" + name + "\"");
}

// Returns the frame, or -1 when the keyframe is to be skipped. With `previous` 10 and `last` 60,
// frame 11 is taken, while 10 and 61 are skipped. `previous` must start below 0 for frame 0 to be
// taken. The strictly rising order is what TimelineTrack::valueAt() searches by.
int readKeyframeFrame(const JsonFields& keyframe, int previous, int last) {
    // An absent or mistyped frame becomes -1 and so fails the range test below.
    const int frame = keyframe.integer("frame", -1);
    if (frame < 0 || frame > last) {
        // Without a last frame the message names no upper limit.
        if (last == kNoLastFrame)
            keyframe.warn("\"frame\" should be a whole number from 0; skipped");
        else
            keyframe.warn("\"frame\" should be from 0 to %d; skipped", last);
        return -1;
    }
    if (frame <= previous) {
        keyframe.warn("frame %d does not follow frame %d; skipped", frame, previous);
        return -1;
    }
    return frame;
}

// Meant for a document whose parse has failed; the offset counts from the start of the text.
std::string describeParseError(const rapidjson::Document& document) {
    return std::string(rapidjson::GetParseError_En(document.GetParseError())) + " at offset " +
           std::to_string(document.GetErrorOffset());
}

}  // namespace eng::ui
