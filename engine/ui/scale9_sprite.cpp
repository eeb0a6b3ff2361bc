/*
 * Works out how a stretched sprite is drawn, as pairs of a texture rect and the rect it fills.
 * getSlices first limits the cap insets to the image, then cuts columns and rows separately with
 * cutAxis, and finally walks the three-by-three grid to combine them. Borders keep their size
 * while there is room and the centre takes the rest. With nine-slice off, one slice covers
 * everything. Replacing a texture keeps the size the sprite already had.
 */
#include "engine/ui/scale9_sprite.h"

#include <algorithm>

#include "engine/scene/texture.h"
#include "engine/scene/texture_cache.h"

namespace eng::ui {

namespace {

// One axis of the cut: the three source spans and the three drawn spans.
struct Spans {
    float source[3];
    float drawn[3];
};

// `before` and `after` are the fixed borders around a centre `centre` long;
// the whole is drawn `drawnLength` long.
Spans cutAxis(float before, float centre, float after, float drawnLength) {
    // The drawn centre starts at 0 and grows only if the borders leave room. Borders of 10 and 10
    // drawn 100 long give 10, 80, 10; drawn 10 long they are halved to 5, 0, 5.
    Spans spans{{before, centre, after}, {before, 0, after}};
    const float borders = before + after;
    if (borders > drawnLength) {
        const float shrink = borders > 0 ? drawnLength / borders : 0;
        spans.drawn[0] = before * shrink;
        spans.drawn[2] = after * shrink;
    } else {
        spans.drawn[1] = drawnLength - borders;
    }
    return spans;
}

Rect clampedCapInsets(const Rect& capInsets, const Size& image) {
    // Insets with neither width nor height mean thirds: a 90 x 60 image gets a 30 x 20 centre at
    // (30, 20). If just one is positive, the given values are used.
    if (capInsets.size.width <= 0 && capInsets.size.height <= 0) {
        return Rect(image.width / 3, image.height / 3, image.width / 3, image.height / 3);
    }
    const float x = std::clamp(capInsets.origin.x, 0.0f, image.width);
    const float y = std::clamp(capInsets.origin.y, 0.0f, image.height);
    // Limited to what is left beyond x, so the far border cannot turn negative: x = 80 and width
    // 50 in a 100-wide image give 20.
    const float w = std::clamp(capInsets.size.width, 0.0f, image.width - x);
    const float h = std::clamp(capInsets.size.height, 0.0f, image.height - y);
    return Rect(x, y, w, h);
}

}  // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& path, const Rect& capInsets) {
    return createAutoreleased<Scale9Sprite>([&](Scale9Sprite& s) {
        if (!s.initWithFile(path))
            return false;
        s.setCapInsets(capInsets);
        return true;
    });
}

Scale9Sprite* Scale9Sprite::create() {
    return createAutoreleased<Scale9Sprite>([](Scale9Sprite& s) { return s.init(); });
}

bool Scale9Sprite::setTextureFile(const std::string& path) {
    Texture* texture = TextureCache::instance().addImage(path);
    // On failure the current texture and size stay as they were.
    if (!texture)
        return false;
    setTextureKeepingSize(texture);
    return true;
}

void Scale9Sprite::setTextureKeepingSize(Texture* texture) {
    const bool hadTexture = getTexture() != nullptr;
    // A copy, not a reference, because setTexture may change the content size. A first texture has
    // no earlier size to restore.
    const Size size = getContentSize();
    setTexture(texture);
    if (hadTexture)
        setContentSize(size);
}

void Scale9Sprite::fillArea(const Size& area) {
    setPreferredSize(area);
    setPosition(area.width / 2, area.height / 2);
}

std::vector<Scale9Sprite::Slice> Scale9Sprite::getSlices() const {
    if (!getTexture())
        return {};
    const Rect& image = getTextureRect();
    const Size& drawn = getContentSize();
    if (!scale9Enabled_)
        return {Slice{image, Rect(Vec2(), drawn)}};

    // Measured within the texture rect, not the whole texture, so the insets follow the shown part
    // of an atlas or a cut image.
    const Rect centre = clampedCapInsets(capInsets_, image.size);
    const Spans columns = cutAxis(centre.getMinX(), centre.size.width,
                                  image.size.width - centre.getMaxX(), drawn.width);
    // Texture rows run top-down, drawn rows bottom-up.
    const Spans rows = cutAxis(centre.getMinY(), centre.size.height,
                               image.size.height - centre.getMaxY(), drawn.height);

    std::vector<Slice> slices;
    float sourceY = image.origin.y;
    // Starts at the top edge and moves down to match the texture's first row: drawn 100 high with
    // a top border of 10, the first row spans 90 to 100.
    float drawnTop = drawn.height;
    for (int row = 0; row < 3; ++row) {
        float sourceX = image.origin.x;
        float drawnX = 0;
        const float drawnBottom = drawnTop - rows.drawn[row];
        for (int column = 0; column < 3; ++column) {
            const Rect source(sourceX, sourceY, columns.source[column], rows.source[row]);
            const Rect destination(drawnX, drawnBottom, columns.drawn[column], rows.drawn[row]);
            // Empty cells, such as a missing border or a squeezed-out centre, are left out, but
            // the offsets below still advance past them.
            const bool visible = source.size.width > 0 && source.size.height > 0 &&
                                 destination.size.width > 0 && destination.size.height > 0;
            if (visible)
                slices.push_back(Slice{source, destination});
            sourceX += columns.source[column];
            drawnX += columns.drawn[column];
        }
        sourceY += rows.source[row];
        drawnTop = drawnBottom;
    }
    return slices;
}

}  // namespace eng::ui
