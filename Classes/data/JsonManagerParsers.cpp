// The free-text columns of Music.json: speed steps and background colours.
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/JsonManager.h"

namespace {

// strtol in base 10: trailing non-digits are ignored, no digits give 0.
long leadingNumber(const std::string& text) {
    return std::strtol(text.c_str(), nullptr, 10);
}

// The same, clamped to int.
int leadingInt(const std::string& text) {
    long value = leadingNumber(text);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Every piece between separators, empty ones included ("a,,b," -> a, "", b, "").
std::vector<std::string> splitKeepingEmpty(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t begin = 0;
    for (;;) {
        size_t end = text.find(separator, begin);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(begin));
            return pieces;
        }
        pieces.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

uint8_t lowByte(long value) {
    return static_cast<uint8_t>(static_cast<unsigned long>(value) & 0xFFu);
}

}  // namespace

void JsonManager::explainMusicColor(eng::Color3B& color, const std::string& text) {
    if (text.empty()) {
        return;
    }
    // The leading character is a bracket: red up to the first comma, green up
    // to the second, blue the rest.
    const std::string numbers = text.substr(1);
    std::string red = numbers, green, blue;
    size_t first = numbers.find(',');
    if (first != std::string::npos) {
        red = numbers.substr(0, first);
        size_t second = numbers.find(',', first + 1);
        green = numbers.substr(
            first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        if (second != std::string::npos) {
            blue = numbers.substr(second + 1);
        }
    }
    color.r = lowByte(leadingNumber(red));
    color.g = lowByte(leadingNumber(green));
    color.b = lowByte(leadingNumber(blue));
}

void JsonManager::explainMusicColor(std::vector<eng::Color3B>& colors, const std::string& text) {
    if (text.empty()) {
        return;
    }
    for (const std::string& piece : splitKeepingEmpty(text, '|')) {
        eng::Color3B color = eng::Color3B::black();
        explainMusicColor(color, piece);
        colors.push_back(color);
    }
}

void JsonManager::explainMusicSpeed(std::vector<int>& percents, std::vector<int>& speeds,
                                    const std::string& text) {
    if (text.empty()) {
        return;
    }
    for (const std::string& piece : splitKeepingEmpty(text, ',')) {
        size_t bar = piece.find('|');
        std::string first = bar == std::string::npos ? piece : piece.substr(0, bar);
        std::string second = bar == std::string::npos ? piece : piece.substr(bar + 1);
        percents.push_back(leadingInt(first));
        speeds.push_back(leadingInt(second));
    }
}
