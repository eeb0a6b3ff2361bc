/*
 * Fallback for renderers without image output: resolves the full path, leaving absolute names as
 * they are, and reports failure through both callback and return value.
 */
#include "engine/core/renderer.h"

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

namespace eng {

bool Renderer::renderToImage(const std::string& file, int, int, const ImageCallback& done) {
    const std::string path =
        !file.empty() && file[0] == '/' ? file : FileUtils::instance().getWritablePath() + file;
    log("render to image: %s: this renderer draws nothing", path.c_str());
    if (done)
        done(false, path);
    return false;
}

}  // namespace eng
