// A ".fnt" bitmap font, read through the file reader as a label reads it.
#include "engine/scene/bitmap_font.h"
#include "support/fuzz_engine.h"

namespace {

constexpr const char* kFontPath = "fonts/fuzz.fnt";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    fuzz::placeEmptyFile(kFontPath);
    fuzz::serveInputAs({"fuzz.fnt"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setInput(data, size);
    eng::BitmapFont::load(kFontPath);
    return 0;
}
