#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>

namespace testing_support {

// A picture file (PNG or JPEG) read back as RGBA bytes, for pixel probes of
// renders and generated art. Not loaded when the file is missing or broken.
class RgbaPicture {
  public:
    explicit RgbaPicture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~RgbaPicture() { SDL_FreeSurface(surface_); }
    RgbaPicture(const RgbaPicture&) = delete;
    RgbaPicture& operator=(const RgbaPicture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    // Only for a loaded picture.
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // The R, G, B, A bytes of pixel (x, y), y counted from the top.
    const uint8_t* pixel(int x, int y) const {
        return static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace testing_support
