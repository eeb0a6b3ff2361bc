#pragma once

#include <string>
#include <vector>

#include "tools/art_gen/manifest.h"

namespace art {

// Paints every image and writes it to <outputRoot>/<path>, on as many threads
// as the machine has. Returns every problem, each naming its manifest file and
// image; empty when all images were written.
std::vector<std::string> generateImages(const std::vector<ImageEntry>& images,
                                        const std::string& outputRoot);

// The program: arguments OUTPUT_ROOT MANIFEST.json...; reads the manifest,
// and writes its images and bitmap fonts only when all of it is valid. Returns the exit status
// (0 done, 1 a bad manifest or a failed image, 2 bad arguments) and appends
// what went wrong to `messages`.
int runArtGen(const std::vector<std::string>& arguments, std::vector<std::string>* messages);

}  // namespace art
