/*
 * Turns the JSON files of one manifest into drawable image and font entries, gathering messages
 * instead of stopping at the first fault. The work runs in three stages: parse each file, merge
 * the colours of all parsed files, then read images and fonts, so an entry may use a palette
 * declared in a later file. Helpers throw Invalid with a bare reason, and the loop that owns the
 * entry catches it and adds file and entry names. One map of claimed output paths is shared by
 * images and fonts across the files, so two entries can't claim the same path.
 */
#include "tools/art_gen/manifest.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>

#include "tools/art_gen/font_files.h"

namespace art {

namespace {

using rapidjson::Value;

// Thrown while reading one entry; caught per entry so the others are still read.
struct Invalid {
    // Holds the reason alone. The catch site puts the file name in front, and where it applies the
    // entry and layer, so helpers needn't know which entry they are reading.
    std::string message;
};

// Upper limit for width and height alike. Whole numbers of this size are exact in a float, so
// comparing boxes with the image's edges loses nothing to rounding of the sides.
constexpr int kMaxSide = 4096;

// Ties a manifest shape name to its kind and to the keys it accepts. A new shape needs a row here,
// and a case in readShape if it has keys other than "box"; without that case its keys would be
// accepted and ignored.
struct ShapeInfo {
    const char* name;
    ShapeKind kind;
    std::set<std::string> keys;  // besides the keys every layer may have
};

// Built on the first call and kept for the rest of the run, so the ShapeInfo pointers taken from
// it in ImageReader::layer stay valid.
const std::vector<ShapeInfo>& shapeTable() {
    static const std::vector<ShapeInfo> table = {
        {"rect", ShapeKind::Rect, {"box"}},
        {"rounded", ShapeKind::Rounded, {"box", "radius"}},
        {"circle", ShapeKind::Circle, {"box"}},
        {"ellipse", ShapeKind::Ellipse, {"box"}},
        {"star", ShapeKind::Star, {"box", "tips", "inner"}},
        {"triangle", ShapeKind::Triangle, {"box", "direction"}},
        {"arrow", ShapeKind::Arrow, {"box", "direction"}},
        {"ring", ShapeKind::Ring, {"box", "thickness"}},
        {"bar", ShapeKind::Bar, {"box"}},
        {"segment", ShapeKind::Segment, {"from", "to", "width"}},
        {"polygon", ShapeKind::Polygon, {"vertices"}},
        {"glyph", ShapeKind::Glyph, {"box", "glyph"}},
        {"text", ShapeKind::Text, {"box", "text", "size", "bold"}},
    };
    return table;
}

// Merged with a shape's own keys before checking. "box" is absent because segment and polygon
// place themselves by coordinates and refuse it.
const std::set<std::string> kCommonLayerKeys = {"shape", "fill", "gradient", "border", "alpha"};

const std::map<std::string, Glyph> kGlyphNames = {
    {"pause", Glyph::Pause},   {"play", Glyph::Play}, {"check", Glyph::Check},
    {"cross", Glyph::Cross},   {"plus", Glyph::Plus}, {"clock", Glyph::Clock},
    {"shield", Glyph::Shield},
};

const std::map<std::string, Direction> kDirectionNames = {
    {"up", Direction::Up},
    {"down", Direction::Down},
    {"left", Direction::Left},
    {"right", Direction::Right},
};

using ColourTable = std::map<std::string, Rgba>;

// Declarations merged from the parsed files. readColours fills it completely before the first
// entry is read; after that it must not change or go away, since resolvers keep a reference to it
// and pointers to the palettes inside.
struct Colours {
    ColourTable shared;
    std::map<std::string, ColourTable> palettes;
};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Reads two hex digits per channel, so "#ff8000" gives 1, 128/255 (about 0.502) and 0, with alpha
// staying at its preset 1. Returns false and leaves `out` untouched on any other form, which lets
// the resolver go on to try the text as a name.
bool parseHex(const std::string& text, Rgba* out) {
    // Both accepted lengths are odd, so after the '#' the digits pair up and text[i + 1] below
    // stays inside the string.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        // Both digits are tested before std::stoi because it would accept a sign or leading space,
        // and throws when it finds no number. The cast matters too: isxdigit is undefined for
        // negative char values, which UTF-8 bytes can be.
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
            return false;
        }
        channels[channel] = float(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.0f;
    }
    *out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Turns a misspelt or misplaced key into an error; otherwise the reader would quietly fall back to
// a default. `object` must already be known to be a JSON object, as RapidJSON's member iteration
// requires it.
void checkKeys(const Value& object, const std::set<std::string>& allowed, const std::string& what) {
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member) {
        std::string key = member->name.GetString();
        if (!allowed.count(key)) {
            throw Invalid{"unknown key " + quoted(key) + " in " + what};
        }
    }
}

// The returned reference points into the parsed document, so it is usable only while that document
// lives. The type of the value is left to the caller to check.
const Value& require(const Value& object, const char* key, const std::string& what) {
    auto member = object.FindMember(key);
    if (member == object.MemberEnd()) {
        throw Invalid{what + " needs " + quoted(key)};
    }
    return member->value;
}

// Takes whole and decimal numbers alike. The range checks of the callers run on the narrowed
// float, the same value that ends up in the layer.
float number(const Value& value, const std::string& what) {
    if (!value.IsNumber()) {
        throw Invalid{what + " must be a number"};
    }
    return float(value.GetDouble());
}

// Both limits are included. A number written with a decimal point is refused even when it is
// whole: RapidJSON stores 64.0 as a double, so IsInt() is false for it.
int integer(const Value& value, const std::string& what, int low, int high) {
    if (!value.IsInt() || value.GetInt() < low || value.GetInt() > high) {
        throw Invalid{what + " must be a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high)};
    }
    return value.GetInt();
}

std::string string(const Value& value, const std::string& what) {
    if (!value.IsString()) {
        throw Invalid{what + " must be a string"};
    }
    return value.GetString();
}

// Reads one colour: "#rrggbb", "#rrggbbaa", or a name of the entry's palette
// or of the shared colours.
class ColourResolver {
  public:
    // Keeps both arguments by address, so they must outlive the resolver. A null palette means
    // that only hex values and shared colours can be resolved.
    ColourResolver(const Colours& colours, const ColourTable* palette)
        : colours_(colours), palette_(palette) {}

    Rgba resolve(const Value& value, const std::string& what) const {
        std::string text = string(value, what);
        Rgba colour;
        if (parseHex(text, &colour)) {
            return colour;
        }
        // The palette is searched before the shared colours, so a palette can override a shared
        // name. If "accent" is in both, an entry with that palette gets the palette's colour and
        // an entry without one gets the shared colour.
        if (palette_) {
            auto named = palette_->find(text);
            if (named != palette_->end()) {
                return named->second;
            }
        }
        auto shared = colours_.shared.find(text);
        if (shared != colours_.shared.end()) {
            return shared->second;
        }
        // Malformed hex such as "#12" also ends here, since it fails parseHex and is then looked
        // up as a name. The suffix hints at the likely cause when a palette colour is used without
        // a palette.
        throw Invalid{"unknown colour " + quoted(text) +
                      (palette_ ? "" : " (the entry names no palette)")};
    }

  private:
    const Colours& colours_;
    const ColourTable* palette_;
};

// Builds layers for one image size and one choice of colours. It holds the resolver by reference,
// so the resolver must live at least as long, and readers are made anew for each palette an image
// is drawn with.
class ImageReader {
  public:
    ImageReader(const ColourResolver& colours, int width, int height)
        : colours_(colours), width_(width), height_(height) {}

    Layer layer(const Value& value) const {
        if (!value.IsObject()) {
            throw Invalid{"a layer must be an object"};
        }
        std::string shapeName = string(require(value, "shape", "a layer"), "\"shape\"");
        const ShapeInfo* info = nullptr;
        for (const ShapeInfo& candidate : shapeTable()) {
            if (shapeName == candidate.name) {
                info = &candidate;
            }
        }
        if (!info) {
            throw Invalid{"unknown shape " + quoted(shapeName)};
        }
        // The allowed set depends on the shape, so "radius" passes on a rounded but is an error on
        // a rect.
        std::set<std::string> allowed = info->keys;
        allowed.insert(kCommonLayerKeys.begin(), kCommonLayerKeys.end());
        checkKeys(value, allowed, "a " + shapeName);

        Layer layer;
        layer.shape = info->kind;
        // The default box is set before readShape, which replaces it if "box" is given and
        // otherwise measures its limits against the whole image.
        layer.box = {0.0f, 0.0f, float(width_), float(height_)};
        // Paint comes first because the text case of readShape looks at hasFill. In the other
        // order a text would be refused even with a fill.
        readPaint(value, &layer);
        readShape(value, shapeName, &layer);
        return layer;
    }

  private:
    Point point(const Value& value, const std::string& what) const {
        if (!value.IsArray() || value.Size() != 2) {
            throw Invalid{what + " must be [x, y]"};
        }
        return {number(value[0], what), number(value[1], what)};
    }

    Box box(const Value& value) const {
        if (!value.IsArray() || value.Size() != 4) {
            throw Invalid{"\"box\" must be [x, y, width, height]"};
        }
        Box b{number(value[0], "\"box\""), number(value[1], "\"box\""), number(value[2], "\"box\""),
              number(value[3], "\"box\"")};
        // With a zero or negative side there would be no area to inscribe a shape in. The position
        // is not limited here; readShape compares it with the image.
        if (b.width <= 0.0f || b.height <= 0.0f) {
            throw Invalid{"\"box\" must have a positive width and height"};
        }
        return b;
    }

  public:
    // "fill" or "gradient", "border" and "alpha" of `value` into `layer`.
    void readPaint(const Value& value, Layer* layer) const {
        // Both lookups are made up front so that the conflict is reported before either colour is
        // resolved and neither silently wins.
        auto fill = value.FindMember("fill");
        auto gradient = value.FindMember("gradient");
        if (fill != value.MemberEnd() && gradient != value.MemberEnd()) {
            throw Invalid{"give \"fill\" or \"gradient\", not both"};
        }
        if (fill != value.MemberEnd()) {
            Rgba colour = colours_.resolve(fill->value, "\"fill\"");
            layer->hasFill = true;
            layer->fill = {colour, colour};
        }
        if (gradient != value.MemberEnd()) {
            if (!gradient->value.IsArray() || gradient->value.Size() != 2) {
                throw Invalid{"\"gradient\" must be [top colour, bottom colour]"};
            }
            layer->hasFill = true;
            layer->fill = {colours_.resolve(gradient->value[0], "\"gradient\""),
                           colours_.resolve(gradient->value[1], "\"gradient\"")};
        }
        auto border = value.FindMember("border");
        if (border != value.MemberEnd()) {
            if (!border->value.IsObject()) {
                throw Invalid{"\"border\" must be {\"color\": ..., \"width\": ...}"};
            }
            checkKeys(border->value, {"color", "width"}, "\"border\"");
            layer->hasBorder = true;
            layer->border = colours_.resolve(require(border->value, "color", "\"border\""),
                                             "\"border\" colour");
            layer->borderWidth =
                number(require(border->value, "width", "\"border\""), "\"border\" width");
            if (layer->borderWidth <= 0.0f) {
                throw Invalid{"\"border\" width must be positive"};
            }
        }
        // A border alone is enough for an outlined shape. Texts and fonts need more than this, and
        // their readers check hasFill themselves afterwards.
        if (!layer->hasFill && !layer->hasBorder) {
            throw Invalid{"the layer draws nothing: give \"fill\", \"gradient\" or \"border\""};
        }
        auto alpha = value.FindMember("alpha");
        if (alpha != value.MemberEnd()) {
            layer->alpha = number(alpha->value, "\"alpha\"");
            // Zero is refused because the layer would be invisible. Without the key, Layer's
            // default of 1 stays.
            if (layer->alpha <= 0.0f || layer->alpha > 1.0f) {
                throw Invalid{"\"alpha\" must be above 0 and at most 1"};
            }
        }
    }

  private:
    // Checks and stores what depends on the shape. Expects layer->shape, the default box and the
    // paint to be set already. Optional values are written only when present, so the defaults in
    // Layer apply to the rest.
    void readShape(const Value& value, const std::string& shapeName, Layer* layer) const {
        auto boxValue = value.FindMember("box");
        if (boxValue != value.MemberEnd()) {
            layer->box = box(boxValue->value);
            // Touching an edge counts as inside but not as overlapping. In an image 100 wide, a
            // box from x = 10 with width 90 ends at 100 and fits a text, while a box starting at x
            // = 100 shares no area with the image and is refused.
            const Box& b = layer->box;
            const bool inside =
                b.x >= 0.0f && b.y >= 0.0f && b.x + b.width <= width_ && b.y + b.height <= height_;
            const bool overlaps =
                b.x < width_ && b.y < height_ && b.x + b.width > 0.0f && b.y + b.height > 0.0f;
            // A shape may run off the edge; a text must fit, or it would be cut.
            if (layer->shape == ShapeKind::Text && !inside) {
                throw Invalid{"a text's \"box\" must lie within the image"};
            }
            // Tested after the text rule, so a text outside the image gets the message about
            // having to fit.
            if (!overlaps) {
                throw Invalid{"\"box\" lies outside the image"};
            }
        }
        // The corner and ring limits both follow from this side. A 40 by 20 box gives 20, so a
        // corner radius may be at most 10 and a ring's band must be thinner than 10.
        const float shortSide = std::min(layer->box.width, layer->box.height);
        switch (layer->shape) {
            case ShapeKind::Rounded:
                layer->radius = number(require(value, "radius", "a rounded"), "\"radius\"");
                // Half the shorter side is still allowed: there the two corners on that side meet
                // exactly. Anything larger would make them overlap.
                if (layer->radius < 0.0f || layer->radius > shortSide / 2.0f) {
                    throw Invalid{"\"radius\" must lie between 0 and half the box's shorter side"};
                }
                break;
            case ShapeKind::Star:
                if (value.HasMember("tips")) {
                    layer->tips = integer(value["tips"], "\"tips\"", 3, 32);
                }
                if (value.HasMember("inner")) {
                    layer->innerRatio = number(value["inner"], "\"inner\"");
                    if (layer->innerRatio < 0.1f || layer->innerRatio > 0.95f) {
                        throw Invalid{"\"inner\" must lie between 0.1 and 0.95"};
                    }
                }
                break;
            case ShapeKind::Triangle:
            case ShapeKind::Arrow: {
                std::string name =
                    string(require(value, "direction", "a " + shapeName), "\"direction\"");
                auto direction = kDirectionNames.find(name);
                if (direction == kDirectionNames.end()) {
                    throw Invalid{"unknown direction " + quoted(name)};
                }
                layer->direction = direction->second;
                break;
            }
            case ShapeKind::Ring:
                layer->thickness = number(require(value, "thickness", "a ring"), "\"thickness\"");
                // Unlike the corner radius, half the shorter side is refused here, since a band
                // that wide would close the hole and leave a disc.
                if (layer->thickness <= 0.0f || layer->thickness >= shortSide / 2.0f) {
                    throw Invalid{"\"thickness\" must be positive and below the ring's radius"};
                }
                break;
            case ShapeKind::Segment:
                // The end points are not compared with the image or with each other, so a segment
                // may run off the edge or have equal ends.
                layer->from = point(require(value, "from", "a segment"), "\"from\"");
                layer->to = point(require(value, "to", "a segment"), "\"to\"");
                layer->width = number(require(value, "width", "a segment"), "\"width\"");
                if (layer->width <= 0.0f) {
                    throw Invalid{"\"width\" must be positive"};
                }
                break;
            case ShapeKind::Polygon: {
                const Value& vertices = require(value, "vertices", "a polygon");
                // Fewer than three points enclose no area. The points keep their manifest order,
                // which decides how the outline is joined.
                if (!vertices.IsArray() || vertices.Size() < 3) {
                    throw Invalid{"\"vertices\" must list at least three [x, y] points"};
                }
                for (const Value& vertex : vertices.GetArray()) {
                    layer->vertices.push_back(point(vertex, "a vertex"));
                }
                break;
            }
            case ShapeKind::Glyph: {
                std::string name = string(require(value, "glyph", "a glyph"), "\"glyph\"");
                auto glyph = kGlyphNames.find(name);
                if (glyph == kGlyphNames.end()) {
                    throw Invalid{"unknown glyph " + quoted(name)};
                }
                layer->glyph = glyph->second;
                break;
            }
            case ShapeKind::Text:
                layer->text = string(require(value, "text", "a text"), "\"text\"");
                if (layer->text.empty()) {
                    throw Invalid{"\"text\" is empty"};
                }
                layer->textSize = integer(require(value, "size", "a text"), "\"size\"", 4, 400);
                if (value.HasMember("bold")) {
                    if (!value["bold"].IsBool()) {
                        throw Invalid{"\"bold\" must be true or false"};
                    }
                    layer->bold = value["bold"].GetBool();
                }
                // readPaint has already accepted a border on its own, which suits other shapes, so
                // the stricter rule for text has to be enforced here.
                if (!layer->hasFill) {
                    throw Invalid{"a text needs \"fill\" or \"gradient\" for its colour"};
                }
                break;
            // Rect, circle, ellipse and bar land here: they are fully described by box and paint,
            // and checkKeys has already refused anything else.
            default:
                break;
        }
    }

    const ColourResolver& colours_;
    int width_;
    int height_;
};

// Accepts a relative path with forward slashes, the given extension and at least one character
// before it. The extension is compared case-sensitively, so "icon.PNG" fails. The empty test has
// to come first because front() is undefined on an empty string.
void checkPath(const std::string& path, const std::string& extension = ".png") {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) {
        throw Invalid{"the path must be relative to the Resources root"};
    }
    if (path.size() <= extension.size() ||
        path.compare(path.size() - extension.size(), extension.size(), extension) != 0) {
        throw Invalid{"the path must end in " + quoted(extension)};
    }
    // The added slashes make the first and last parts look like the middle ones, so one search
    // covers them: "../a.png" becomes "/../a.png/" and is caught. Dots within a name, as in
    // "a..b/c.png", don't match.
    if (("/" + path + "/").find("/../") != std::string::npos ||
        ("/" + path + "/").find("/./") != std::string::npos) {
        throw Invalid{"the path must not contain \".\" or \"..\" folders"};
    }
}

// Values here must be hex. A colour can't refer to another by name, so the tables don't depend on
// the order in which they are read.
ColourTable readColourTable(const Value& value, const std::string& what) {
    if (!value.IsObject()) {
        throw Invalid{what + " must map names to colours"};
    }
    ColourTable table;
    for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
        std::string name = member->name.GetString();
        Rgba colour;
        if (!member->value.IsString() || !parseHex(member->value.GetString(), &colour)) {
            throw Invalid{what + ": " + quoted(name) + " must be \"#rrggbb\" or \"#rrggbbaa\""};
        }
        table[name] = colour;
    }
    return table;
}

// Keeps a document alive next to the file it came from. Values found while reading are references
// into `document`, and `file` points into the caller's vector, so both must last until reading
// ends.
struct ParsedFile {
    const ManifestFile* file;
    rapidjson::Document document;
};

int lineOf(const std::string& text, size_t offset) {
    return 1 + int(std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
}

// The (palette, path) pairs an entry stands for: "path" with an optional
// "palette", or "paths" mapping each palette to its own path.
std::vector<std::pair<std::string, std::string>> targetsOf(const Value& entry) {
    std::vector<std::pair<std::string, std::string>> targets;
    auto paths = entry.FindMember("paths");
    if (paths != entry.MemberEnd()) {
        if (entry.HasMember("path") || entry.HasMember("palette")) {
            throw Invalid{"give \"paths\" or \"path\" (with \"palette\"), not both"};
        }
        if (!paths->value.IsObject() || paths->value.MemberCount() == 0) {
            throw Invalid{"\"paths\" must map palette names to paths"};
        }
        for (auto member = paths->value.MemberBegin(); member != paths->value.MemberEnd();
             ++member) {
            targets.emplace_back(member->name.GetString(),
                                 string(member->value, "a path of \"paths\""));
        }
        return targets;
    }
    // An empty palette name stands for no palette. readImages then skips the lookup and leaves the
    // resolver with a null palette.
    std::string palette;
    if (entry.HasMember("palette")) {
        palette = string(entry["palette"], "\"palette\"");
    }
    targets.emplace_back(palette, string(require(entry, "path", "an image"), "\"path\""));
    return targets;
}

// Finds a label for messages before the entry has been checked. It runs outside the try block, so
// it tests each type itself and falls back to the position, counted from 1, instead of throwing.
std::string entryName(const Value& entry, size_t index) {
    if (entry.IsObject()) {
        auto path = entry.FindMember("path");
        if (path != entry.MemberEnd() && path->value.IsString()) {
            return quoted(path->value.GetString());
        }
        auto paths = entry.FindMember("paths");
        if (paths != entry.MemberEnd() && paths->value.IsObject() &&
            paths->value.MemberCount() > 0 && paths->value.MemberBegin()->value.IsString()) {
            return quoted(paths->value.MemberBegin()->value.GetString());
        }
    }
    return "image " + std::to_string(index + 1);
}

// Adds one ImageEntry per target, so an entry with "paths" for two palettes yields two images of
// the same size and layers. A failure ends the current entry with one message, and the loop goes
// on with the next.
void readImages(const ParsedFile& parsed, const Colours& colours,
                std::map<std::string, std::string>* pathOwners, ManifestResult* result) {
    auto images = parsed.document.FindMember("images");
    if (images == parsed.document.MemberEnd()) {
        return;
    }
    const std::string& fileName = parsed.file->name;
    if (!images->value.IsArray()) {
        result->errors.push_back(fileName + ": \"images\" must be a list");
        return;
    }
    size_t index = 0;
    for (const Value& entry : images->value.GetArray()) {
        std::string name = entryName(entry, index++);
        // These two live outside the try block so the catch can tell how far reading got, as in:
        // ui.json: "a.png": layer 2: unknown shape "blob". The label starts as the entry's name
        // and becomes the exact path once a target is being read.
        std::string currentTarget = name;
        std::string layerPrefix;
        try {
            if (!entry.IsObject()) {
                throw Invalid{"an image must be an object"};
            }
            checkKeys(entry, {"path", "paths", "palette", "size", "layers"}, "an image");
            const Value& size = require(entry, "size", "an image");
            if (!size.IsArray() || size.Size() != 2) {
                throw Invalid{"\"size\" must be [width, height]"};
            }
            int width = integer(size[0], "the width", 1, kMaxSide);
            int height = integer(size[1], "the height", 1, kMaxSide);
            const Value& layers = require(entry, "layers", "an image");
            if (!layers.IsArray() || layers.Empty()) {
                throw Invalid{"\"layers\" must list at least one layer"};
            }
            for (const auto& [paletteName, path] : targetsOf(entry)) {
                currentTarget = quoted(path);
                // Cleared for each target, or a bad path or palette in the second target would be
                // blamed on the last layer of the first.
                layerPrefix.clear();
                checkPath(path);
                const ColourTable* palette = nullptr;
                if (!paletteName.empty()) {
                    auto found = colours.palettes.find(paletteName);
                    if (found == colours.palettes.end()) {
                        throw Invalid{"unknown palette " + quoted(paletteName)};
                    }
                    palette = &found->second;
                }
                // emplace leaves an existing owner in place and returns it, so the message can
                // name the file that claimed the path first. The claim comes before the layers are
                // read, so an entry with a bad layer still holds its path.
                auto owner = pathOwners->emplace(path, fileName);
                if (!owner.second) {
                    throw Invalid{"the path is already written by an entry of " +
                                  owner.first->second};
                }
                ColourResolver resolver(colours, palette);
                ImageReader reader(resolver, width, height);
                ImageEntry image;
                image.path = path;
                image.manifestFile = fileName;
                image.width = width;
                image.height = height;
                int layerNumber = 0;
                // The layers are read again for each target because colours are resolved while
                // reading, and the same name can mean another colour in the next palette.
                for (const Value& layer : layers.GetArray()) {
                    layerPrefix = "layer " + std::to_string(++layerNumber) + ": ";
                    image.layers.push_back(reader.layer(layer));
                }
                result->images.push_back(std::move(image));
            }
        } catch (const Invalid& invalid) {
            result->errors.push_back(fileName + ": " + currentTarget + ": " + layerPrefix +
                                     invalid.message);
        }
    }
}

// Returns null for an empty name, which ColourResolver takes as no palette. Otherwise the pointer
// leads into `colours` and is valid as long as that table is.
const ColourTable* paletteNamed(const Colours& colours, const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    auto found = colours.palettes.find(name);
    if (found == colours.palettes.end()) {
        throw Invalid{"unknown palette " + quoted(name)};
    }
    return &found->second;
}

// Records the file as owner of an output path, or throws naming the earlier owner, which may be
// the same file.
void claimPath(const std::string& path, const std::string& fileName,
               std::map<std::string, std::string>* pathOwners) {
    auto owner = pathOwners->emplace(path, fileName);
    if (!owner.second) {
        throw Invalid{quoted(path) + " is already written by an entry of " + owner.first->second};
    }
}

// A font entry: path, optional palette, characters, size, bold and the paint
// of a text layer.
FontEntry readFont(const Value& entry, const Colours& colours, const std::string& fileName,
                   std::map<std::string, std::string>* pathOwners) {
    if (!entry.IsObject()) {
        throw Invalid{"a font must be an object"};
    }
    // "alpha" and "box" are not accepted for a font, so the layer keeps its default alpha of 1.
    checkKeys(entry,
              {"path", "palette", "characters", "size", "bold", "fill", "gradient", "border"},
              "a font");
    FontEntry font;
    font.manifestFile = fileName;
    font.path = string(require(entry, "path", "a font"), "\"path\"");
    checkPath(font.path, ".fnt");
    // checkPath has just ensured that the path ends in ".fnt", so dropping four characters leaves
    // the stem: "fonts/score.fnt" gives "fonts/score_0.png".
    font.pagePath = font.path.substr(0, font.path.size() - 4) + "_0.png";
    font.characters = string(require(entry, "characters", "a font"), "\"characters\"");
    if (font.characters.empty()) {
        throw Invalid{"\"characters\" is empty"};
    }
    const std::vector<TextChar> chars = splitUtf8(font.characters);
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].code;
        // Refuses the control characters U+0000 to U+001F and U+007F to U+009F, line breaks among
        // them. The space and the no-break space U+00A0 pass.
        if (c < 0x20 || (c >= 0x7f && c < 0xa0)) {
            throw Invalid{"\"characters\" must be printable"};
        }
        // Compares code points with those further on, so a repeat is found at its first
        // occurrence. The cost grows with the square of the count: 100 distinct characters take
        // 4950 comparisons.
        for (size_t j = i + 1; j < chars.size(); ++j) {
            if (chars[j].code == c) {
                throw Invalid{"\"characters\" lists " + quoted(chars[i].bytes) + " twice"};
            }
        }
    }
    const ColourTable* palette =
        paletteNamed(colours, entry.HasMember("palette") ? string(entry["palette"], "\"palette\"")
                                                         : std::string());
    ColourResolver resolver(colours, palette);
    font.glyphs.shape = ShapeKind::Text;
    font.glyphs.text = font.characters;
    font.glyphs.textSize = integer(require(entry, "size", "a font"), "\"size\"", 4, 400);
    if (entry.HasMember("bold")) {
        if (!entry["bold"].IsBool()) {
            throw Invalid{"\"bold\" must be true or false"};
        }
        font.glyphs.bold = entry["bold"].GetBool();
    }
    // Borrows the layer code for the paint alone. The size of 0 by 0 has no effect because
    // readPaint doesn't use it, and the temporary reader ends before `resolver` does.
    ImageReader(resolver, 0, 0).readPaint(entry, &font.glyphs);
    if (!font.glyphs.hasFill) {
        throw Invalid{"a font needs \"fill\" or \"gradient\" for its colour"};
    }
    // Claimed after the other checks, so a font refused earlier leaves both names free. The page
    // needs its own claim because an image entry could name the same PNG.
    claimPath(font.path, fileName, pathOwners);
    claimPath(font.pagePath, fileName, pathOwners);
    return font;
}

void readFonts(const ParsedFile& parsed, const Colours& colours,
               std::map<std::string, std::string>* pathOwners, ManifestResult* result) {
    auto fonts = parsed.document.FindMember("fonts");
    if (fonts == parsed.document.MemberEnd()) {
        return;
    }
    const std::string& fileName = parsed.file->name;
    if (!fonts->value.IsArray()) {
        result->errors.push_back(fileName + ": \"fonts\" must be a list");
        return;
    }
    size_t index = 0;
    for (const Value& entry : fonts->value.GetArray()) {
        ++index;
        std::string name = entry.IsObject() && entry.HasMember("path") && entry["path"].IsString()
                               ? quoted(entry["path"].GetString())
                               : "font " + std::to_string(index);
        try {
            // readFont either returns a complete font or throws before push_back runs, so no
            // half-read font reaches the result.
            result->fonts.push_back(readFont(entry, colours, fileName, pathOwners));
        } catch (const Invalid& invalid) {
            result->errors.push_back(fileName + ": " + name + ": " + invalid.message);
        }
    }
}

// Merges one file's declarations into the shared tables. The first error ends the reading of this
// file's colours, while those merged before it stay. Entries using a name that was skipped then
// report it as unknown as well.
void readColours(const ParsedFile& parsed, Colours* colours, std::vector<std::string>* errors) {
    const std::string& fileName = parsed.file->name;
    try {
        auto shared = parsed.document.FindMember("colors");
        if (shared != parsed.document.MemberEnd()) {
            for (const auto& [name, colour] : readColourTable(shared->value, "\"colors\"")) {
                // emplace doesn't overwrite, so the first declaration stays in force and a second
                // one, even in another file with the same value, is an error.
                if (!colours->shared.emplace(name, colour).second) {
                    throw Invalid{"colour " + quoted(name) + " is declared twice"};
                }
            }
        }
        auto palettes = parsed.document.FindMember("palettes");
        if (palettes != parsed.document.MemberEnd()) {
            if (!palettes->value.IsObject()) {
                throw Invalid{"\"palettes\" must map palette names to colour tables"};
            }
            for (auto member = palettes->value.MemberBegin(); member != palettes->value.MemberEnd();
                 ++member) {
                std::string name = member->name.GetString();
                ColourTable table = readColourTable(member->value, "palette " + quoted(name));
                if (!colours->palettes.emplace(name, std::move(table)).second) {
                    throw Invalid{"palette " + quoted(name) + " is declared twice"};
                }
            }
        }
    } catch (const Invalid& invalid) {
        errors->push_back(fileName + ": " + invalid.message);
    }
}

}  // namespace

ManifestResult readManifest(const std::vector<ManifestFile>& files) {
    ManifestResult result;
    std::vector<ParsedFile> parsedFiles;
    for (const ManifestFile& file : files) {
        ParsedFile parsed{&file, rapidjson::Document()};
        parsed.document.Parse<rapidjson::kParseCommentsFlag>(file.json.c_str());
        if (parsed.document.HasParseError()) {
            result.errors.push_back(
                file.name + ":" +
                std::to_string(lineOf(file.json, parsed.document.GetErrorOffset())) + ": " +
                rapidjson::GetParseError_En(parsed.document.GetParseError()));
            continue;
        }
        // This must come before checkKeys and the later FindMember calls, which need an object. A
        // file that fails here or in the steps around it is left out of all later stages.
        if (!parsed.document.IsObject()) {
            result.errors.push_back(file.name + ": the manifest must be a JSON object");
            continue;
        }
        try {
            checkKeys(parsed.document, {"colors", "palettes", "images", "fonts"}, "a manifest");
        } catch (const Invalid& invalid) {
            result.errors.push_back(file.name + ": " + invalid.message);
            continue;
        }
        parsedFiles.push_back(std::move(parsed));
    }
    Colours colours;
    // A separate pass over all files, finished before the first entry is read. Joined with the
    // loop below, a file could use only the colours of itself and of files listed before it.
    for (const ParsedFile& parsed : parsedFiles) {
        readColours(parsed, &colours, &result.errors);
    }
    // Lives across both readers and all files. Within a file images go first, so when an image and
    // a font page want the same PNG, the font gets the error.
    std::map<std::string, std::string> pathOwners;
    for (const ParsedFile& parsed : parsedFiles) {
        readImages(parsed, colours, &pathOwners, &result);
        readFonts(parsed, colours, &pathOwners, &result);
    }
    return result;
}

}  // namespace art
