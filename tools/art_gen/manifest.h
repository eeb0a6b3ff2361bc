#pragma once

#include <string>
#include <vector>

namespace art {

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// Pixels from the image's top-left corner, y growing downwards.
struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

struct Box {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// A vertical gradient from `top` to `bottom`; a solid colour has both equal.
struct Paint {
    Rgba top;
    Rgba bottom;
};

enum class ShapeKind {
    Rect,
    Rounded,
    Circle,
    Ellipse,
    Star,
    Triangle,
    Arrow,
    Ring,
    Bar,
    Segment,
    Polygon,
    Glyph,
    Text,
};

enum class Direction { Up, Down, Left, Right };

// Icons built from simple shapes; see glyphs.h.
enum class Glyph { Pause, Play, Check, Cross, Plus, Clock, Shield };

// One drawing step of an image: a shape (or a text) painted over the steps
// before it. Only the fields of its kind are meaningful.
struct Layer {
    ShapeKind shape = ShapeKind::Rect;
    Box box;  // where the shape is inscribed; the whole image unless given
    bool hasFill = false;
    Paint fill;
    bool hasBorder = false;
    Rgba border;
    float borderWidth = 0.0f;  // pixels, drawn inside the outline
    float alpha = 1.0f;        // multiplies the whole layer

    float radius = 0.0f;                  // Rounded: corner radius
    int tips = 5;                         // Star
    float innerRatio = 0.45f;             // Star: inner radius / outer radius
    Direction direction = Direction::Up;  // Triangle, Arrow
    float thickness = 0.0f;               // Ring: band width
    Point from;                           // Segment
    Point to;                             // Segment
    float width = 0.0f;                   // Segment: stroke width
    std::vector<Point> vertices;          // Polygon
    Glyph glyph = Glyph::Pause;           // Glyph

    std::string text;  // Text: UTF-8, "\n" breaks lines
    int textSize = 0;  // Text: font size in pixels
    bool bold = false;
};

// One PNG to write: `path` is relative to the Resources root.
struct ImageEntry {
    std::string path;
    std::string manifestFile;  // where the entry was written, for messages
    int width = 0;
    int height = 0;
    std::vector<Layer> layers;
};

// One bitmap font to write: the glyphs of `characters` drawn like a text
// layer (`glyphs` holds the size, boldness and paint; its box is unused).
// `path` ends in ".fnt" and is relative to the Resources root; the one page
// image is written beside it as <stem>_0.png (pagePath).
struct FontEntry {
    std::string path;
    std::string pagePath;
    std::string manifestFile;  // where the entry was written, for messages
    std::string characters;    // UTF-8, printable, each at most once, in manifest order
    Layer glyphs;
};

struct ManifestFile {
    std::string name;  // for messages
    std::string json;
};

struct ManifestResult {
    std::vector<ImageEntry> images;   // in manifest order
    std::vector<FontEntry> fonts;     // in manifest order
    std::vector<std::string> errors;  // each names its file and entry
};

// Reads every file of one manifest. Colours and palettes may be declared in
// any of the files; every image path must be unique across them. The format
// is described in docs/formats.md ("Art manifest"). An entry with an error
// yields no image and one message; the other entries are still read.
ManifestResult readManifest(const std::vector<ManifestFile>& files);

}  // namespace art
