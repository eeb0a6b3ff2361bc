/*
 * Opens the desktop window and ties its lifetime to SDL's video subsystem, a renderer and the
 * keyboard hook. Opening goes in a fixed order: video, GL attributes, fitted size, window,
 * renderer; a failure undoes the steps before it and gives null. The object is built only once all
 * of these exist, so its methods use the window and renderer without checking. Destruction takes
 * them down in reverse.
 */
#include "engine/backend/sdl/sdl_window.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/ui/ime.h"

namespace eng {
namespace {

// Room left around the window for the desktop's title bar and panels.
constexpr float kScreenShare = 0.9f;

// One factor serves both sides, so the proportions hold, and the cap of 1 keeps a large screen
// from enlarging the design. A design of 800x1200 on a usable area of 1920x1000 gives 2.16 across
// and 0.75 down; 0.75 wins and the window is 600x900.
Size fittedSize(const Size& design) {
    SDL_Rect usable{0, 0, int(design.width), int(design.height)};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        log("window: unknown screen size (%s); opening at the design size", SDL_GetError());
    float scale = std::min({1.0f, kScreenShare * float(usable.w) / design.width,
                            kScreenShare * float(usable.h) / design.height});
    return Size(std::round(design.width * scale), std::round(design.height * scale));
}

// SDL reads these attributes when a GL window or context is created, so they must be set before
// the window and its renderer are made.
void requestContext(const GlContextAttributes& attributes) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencilBits);
}

// What the driver gave the renderer's context, which is current right after
// the renderer was made; a driver may give more than was asked for.
void logContext(SDL_Window* window) {
    // open() does not ask for this flag itself; it is present only if making the renderer turned
    // the window into a GL one.
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL))
        return;
    int bits[6] = {};
    // Same order as the values in the log line: bits[i] receives the answer for names[i].
    const SDL_GLattr names[6] = {SDL_GL_RED_SIZE,   SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE,
                                 SDL_GL_ALPHA_SIZE, SDL_GL_DEPTH_SIZE, SDL_GL_STENCIL_SIZE};
    for (int i = 0; i < 6; ++i)
        if (SDL_GL_GetAttribute(names[i], &bits[i]) != 0)
            return;  // no current context: the renderer draws without GL
    log("window: GL context with colour %d/%d/%d/%d, depth %d, stencil %d", bits[0], bits[1],
        bits[2], bits[3], bits[4], bits[5]);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, const Size& designSize,
                                           const GlContextAttributes& contextAttributes) {
    // SDL counts these calls, so each exit after a success needs its own SDL_QuitSubSystem, here
    // or in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("window: no display: %s", SDL_GetError());
        return nullptr;
    }
    requestContext(contextAttributes);
    const Size size = fittedSize(designSize);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, int(size.width), int(size.height),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log("window: cannot open: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createForWindow(window);
    if (!renderer) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    log("window: %dx%d, drawing with %s", int(size.width), int(size.height),
        renderer->getName().c_str());
    logContext(window);
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, std::move(renderer)));
}

SdlWindow::SdlWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> renderer)
    : window_(window), renderer_(std::move(renderer)) {
    // SDL starts with text input on; a key press must not type into nowhere.
    SDL_StopTextInput();
    // The hook captures nothing and talks to SDL's global text input, so it needs no window
    // pointer, but it must be removed before video shuts down.
    ImeDispatcher::instance().setKeyboardHook([](bool open) {
        if (open)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    });
}

// The order matters: the hook goes first so nothing starts text input during the teardown. The
// renderer is reset by hand because a member would otherwise be destroyed after this body, when
// its window and the video subsystem are already gone.
SdlWindow::~SdlWindow() {
    ImeDispatcher::instance().setKeyboardHook(nullptr);
    renderer_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::setIcon(const std::string& path) {
    const FileUtils& files = FileUtils::instance();
    const std::string fullPath = files.fullPathForFilename(path);
    bool read = false;
    const std::vector<uint8_t> bytes = files.getDataFromFile(path, &read);
    // The stream reads straight from `bytes` without copying, so the vector must outlive the load;
    // the 1 makes IMG_Load_RW close the stream, even on failure.
    SDL_RWops* stream =
        read && !bytes.empty() ? SDL_RWFromConstMem(bytes.data(), int(bytes.size())) : nullptr;
    SDL_Surface* icon = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!icon) {
        log("window: no icon from %s: %s", path.c_str(), read ? SDL_GetError() : "not found");
        return false;
    }
    SDL_SetWindowIcon(window_, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
    log("window: icon %s", fullPath.c_str());
    return true;
}

Size SdlWindow::getSize() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return Size(float(width), float(height));
}

}  // namespace eng
