// Frames of a busy screen through the real director, drawn by the SDL
// renderer offscreen (software, one core) at 640 x 1136: a background, 60
// sprites (some turned, some faded), 20 labels (one counting every frame) and
// an additive particle system of 150 particles. The time per iteration is a
// whole frame; the counters give update and draw apart, median and 99th
// percentile, in milliseconds.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "engine/backend/headless/headless_session.h"
#include "engine/backend/sdl/frame_stats.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/director.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/label.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture_cache.h"
#include "tests/support/temp_dir.h"

namespace {

// Seconds on a monotonic clock: only the difference of two readings means anything, and a change
// of the system time cannot disturb it.
double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Paints a transparent square, then an opaque one two pixels in from each edge, and saves it: size
// 144 leaves 140 x 140 opaque pixels. A size of 4 or less would leave no opaque part.
void writeSquarePng(const std::string& path, int size, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    // A transparent border, as the game's rounded art has.
    SDL_Rect inner{2, 2, size - 4, size - 4};
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
    SDL_FillRect(surface, &inner, SDL_MapRGBA(surface->format, r, g, b, 255));
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
}

void writeParticles(const std::string& path) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the function returns.
    std::ofstream(path) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>150</integer>
<key>duration</key><real>-1</real>
<key>particleLifespan</key><real>1.5</real>
<key>angle</key><real>90</real><key>angleVariance</key><real>60</real>
<key>speed</key><real>200</real><key>speedVariance</key><real>50</real>
<key>gravityy</key><real>-150</real>
<key>sourcePositionVariancex</key><real>40</real>
<key>startParticleSize</key><real>32</real><key>finishParticleSize</key><real>8</real>
<key>rotationEnd</key><real>360</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.8</real>
<key>startColorBlue</key><real>0.2</real><key>startColorAlpha</key><real>1</real>
<key>finishColorAlpha</key><real>0</real>
<key>textureFileName</key><string>spark.png</string>
<key>blendFuncSource</key><integer>770</integer>
<key>blendFuncDestination</key><integer>1</integer>
</dict></plist>)";
}

void BM_DrawBusyScreenOffscreen(benchmark::State& state) {
    testing_support::TempDir files;
    // The sprites and particles below are created by bare file name, so the search path must be
    // set before them. path() is joined to the names without a separator, so it has to end in one.
    eng::FileUtils::instance().setSearchPaths({files.path()});
    const char* names[] = {"tile_a.png", "tile_b.png", "tile_c.png", "spark.png"};
    writeSquarePng(files.path() + names[0], 144, 30, 30, 30);
    writeSquarePng(files.path() + names[1], 96, 200, 60, 60);
    writeSquarePng(files.path() + names[2], 64, 60, 160, 220);
    writeSquarePng(files.path() + names[3], 32, 255, 255, 255);
    writeParticles(files.path() + "sparks.plist");

    eng::HeadlessSession session;
    std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createOffscreen(640, 1136);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    eng::Director& director = session.director();
    director.setRenderer(renderer.get());

    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create({245, 240, 230, 255}));
    // Six columns and ten rows: sprite 59 lands at x = 40 + 5 * 110 = 590, y = 60 + 9 * 105 =
    // 1005. The art repeats every three sprites, so a column shows one image throughout.
    for (int i = 0; i < 60; ++i) {
        eng::Sprite* sprite = eng::Sprite::create(names[i % 3]);
        sprite->setPosition(float(40 + (i % 6) * 110), float(60 + (i / 6) * 105));
        // Turns 15 sprites and fades 12; the two rules meet at 17, 37 and 57, which are both
        // turned and faded.
        if (i % 4 == 1)
            sprite->setRotation(float(i * 7));
        if (i % 5 == 2)
            sprite->setOpacity(160);
        scene->addChild(sprite);
    }
    eng::Label* counter = nullptr;
    for (int i = 0; i < 20; ++i) {
        // Sizes run 20, 26, 32, 38 while the fonts alternate, so Arial gets 26 and 38 and
        // Verdana-Bold 20 and 32.
        eng::Label* label = eng::Label::createWithSystemFont(
            "Song " + std::to_string(i + 1) + "  best 98765", i % 2 ? "Arial" : "Verdana-Bold",
            float(20 + i % 4 * 6));
        label->setTextColor({40, 40, 40, 255});
        label->setPosition(float(160 + (i % 2) * 320), float(1100 - (i / 2) * 40));
        scene->addChild(label);
        if (!counter)
            counter = label;
    }
    eng::ParticleSystem* sparks = eng::ParticleSystem::create("sparks.plist");
    sparks->setPosition(320, 300);
    scene->addChild(sparks);
    director.replaceScene(scene);
    // Two seconds, so the particles reach their steady number.
    for (int i = 0; i < 120; ++i)
        session.stepFrame();

    eng::FrameStats stats;
    long frame = 0;
    for (auto _ : state) {
        // The text changes before the clock below is read, so this call counts in the iteration
        // time but not in the update figure.
        counter->setString("Score " + std::to_string(frame++));
        const double start = nowSeconds();
        session.stepFrame();
        const double total = nowSeconds() - start;
        const double draw = renderer->getLastDrawSeconds();
        // Update is what the frame took beyond drawing: 9 ms in total with 6 ms of drawing gives 3
        // ms. The two times are measured separately, so a negative difference is held at 0.
        stats.add(total > draw ? total - draw : 0, draw);
    }
    state.counters["update_median_ms"] = stats.update().median * 1e3;
    state.counters["update_p99_ms"] = stats.update().p99 * 1e3;
    state.counters["draw_median_ms"] = stats.draw().median * 1e3;
    state.counters["draw_p99_ms"] = stats.draw().p99 * 1e3;
    state.counters["particles"] = double(sparks->getParticleCount());

    // The director was given a raw pointer, so it must let go of the renderer before reset
    // destroys it.
    director.setRenderer(nullptr);
    renderer.reset();
    eng::TextureCache::instance().removeAllTextures();
    eng::FileUtils::instance().setSearchPaths({});
}
BENCHMARK(BM_DrawBusyScreenOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
