#pragma once

#include <string>

namespace host {

// Writes into the key-value store in `dataDir` ("UserDefault.sqlite", both
// made when missing) the keys of the JSON object in `jsonFile`, the shape
// `state` prints, each in its JSON type: true/false as bool, a number
// written without fraction or exponent as int, any other number as double, a
// string as string. Keys the file does not name keep their values. Nothing
// is written when the file cannot be read, is not one JSON object, or holds
// a value the store has no type for (null, an array, an object, an integer
// beyond 32 bits). Empty on success, else one line saying what is wrong
// (naming the key when a value is refused).
std::string writeStateFile(const std::string& dataDir, const std::string& jsonFile);

}  // namespace host
