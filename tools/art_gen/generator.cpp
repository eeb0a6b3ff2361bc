/*
 * Runs the whole job from manifest files to written images and fonts. runArtGen() reads and checks
 * every manifest before it writes anything, then generateImages() shares the images among threads,
 * and the fonts follow on the calling thread. Failures while writing are collected instead of
 * stopping the run, so one run reports them all.
 */
#include "tools/art_gen/generator.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <numeric>
#include <optional>
#include <sstream>
#include <thread>

#include "tools/art_gen/font_page.h"
#include "tools/art_gen/painter.h"
#include "tools/art_gen/png_file.h"
#include "tools/art_gen/text_renderer.h"

namespace art {

namespace {

bool readFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream contents;
    // An empty file inserts nothing and still counts as read, with empty text.
    contents << in.rdbuf();
    *text = contents.str();
    return true;
}

}  // namespace

std::vector<std::string> generateImages(const std::vector<ImageEntry>& images,
                                        const std::string& outputRoot) {
    // Loads the PNG writer before any thread may ask for it. Left loaded: the
    // init is not counted, so quitting would undo it for other users.
    IMG_Init(IMG_INIT_PNG);
    // One slot for each image, sized up front, so threads write to different strings without a
    // lock. An empty slot means success.
    std::vector<std::string> problems(images.size());
    // Largest first, so that no big image is left to run alone at the end.
    std::vector<size_t> order(images.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return images[a].width * images[a].height > images[b].width * images[b].height;
    });
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each worker has its own renderer, so none is shared between threads.
        TextRenderer text;
        // The atomic increment hands every position to exactly one worker; a worker stops when its
        // number is past the end.
        for (size_t taken = next++; taken < order.size(); taken = next++) {
            const size_t i = order[taken];
            std::optional<Canvas> canvas = paintImage(images[i], text, &problems[i]);
            if (canvas && !writePng(*canvas, outputRoot + "/" + images[i].path, &problems[i])) {
                problems[i] = images[i].manifestFile + ": " + problems[i];
            }
        }
    };
    // hardware_concurrency() may return 0, which the lower bound raises to 1. Three images on
    // eight cores get three threads.
    size_t threadCount = std::clamp<size_t>(std::thread::hardware_concurrency(), 1,
                                            std::max<size_t>(images.size(), 1));
    std::vector<std::thread> threads;
    for (size_t i = 1; i < threadCount; ++i) {
        threads.emplace_back(work);
    }
    // The calling thread is one of the workers, which is why the loop above starts at 1.
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Runs after the joins, when no thread can still write to a slot; the rest keeps the order of
    // the images.
    problems.erase(std::remove(problems.begin(), problems.end(), std::string()), problems.end());
    return problems;
}

int runArtGen(const std::vector<std::string>& arguments, std::vector<std::string>* messages) {
    if (arguments.size() < 2) {
        messages->push_back("usage: art_gen OUTPUT_ROOT MANIFEST.json...");
        return 2;
    }
    std::vector<ManifestFile> files;
    for (size_t i = 1; i < arguments.size(); ++i) {
        ManifestFile file{arguments[i], ""};
        if (!readFile(file.name, &file.json)) {
            messages->push_back(file.name + ": cannot read");
            return 1;
        }
        files.push_back(std::move(file));
    }
    ManifestResult manifest = readManifest(files);
    if (!manifest.errors.empty()) {
        messages->insert(messages->end(), manifest.errors.begin(), manifest.errors.end());
        return 1;
    }
    std::vector<std::string> problems = generateImages(manifest.images, arguments[0]);
    // Few and small: made one after the other, after the painting threads are done.
    for (const FontEntry& font : manifest.fonts) {
        std::string problem;
        if (!writeBitmapFont(font, arguments[0], &problem)) {
            problems.push_back(problem);
        }
    }
    messages->insert(messages->end(), problems.begin(), problems.end());
    return problems.empty() ? 0 : 1;
}

}  // namespace art
