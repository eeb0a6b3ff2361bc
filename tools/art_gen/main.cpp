// art_gen OUTPUT_ROOT MANIFEST.json...   every image of the manifest as OUTPUT_ROOT/<path>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/art_gen/generator.h"

int main(int argc, char** argv) {
    std::vector<std::string> messages;
    int status = art::runArtGen(std::vector<std::string>(argv + 1, argv + argc), &messages);
    for (const std::string& message : messages) {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    return status;
}
