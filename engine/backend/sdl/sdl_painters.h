#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/base/color.h"

namespace eng {

class DrawNode;
class Label;
class LayerColor;
class ParticleSystem;
class ProgressTimer;
class SdlCanvas;
class SdlTextCache;
class SdlTextureStore;
class Sprite;
namespace ui {
class Layout;
class Scale9Sprite;
}  // namespace ui

// What a painter draws one node with. The canvas already holds the node's
// transform to output pixels.
struct SdlPaintContext {
    SdlCanvas& canvas;
    SdlTextureStore& textures;
    SdlTextCache& text;
};

// One painter per node kind, each reading the node's public getters only.
// Colours are the node's displayed colour and opacity unless said otherwise.
void paintSprite(const Sprite& sprite, SdlPaintContext& context);
void paintScale9Sprite(const ui::Scale9Sprite& sprite, SdlPaintContext& context);
// The timer's visible part of its sprite.
void paintProgressTimer(const ProgressTimer& timer, SdlPaintContext& context);
void paintLayerColor(const LayerColor& layer, SdlPaintContext& context);
// A panel's solid or gradient background colour.
void paintPanelBackground(const ui::Layout& panel, SdlPaintContext& context);
// Shapes in their own colours; the displayed opacity multiplies them.
void paintDrawNode(const DrawNode& node, SdlPaintContext& context);
// TrueType lines or bitmap glyphs, in the text colour tinted by the node's,
// with the shadow behind them (drawn unblurred).
void paintLabel(const Label& label, SdlPaintContext& context);
// Every live particle as a square of its image turned by its rotation (a
// filled square when there is no image), additive when the file asks for it.
void paintParticles(const ParticleSystem& system, SdlPaintContext& context);

// Colour helpers shared by the painters.
SDL_Color sdlColor(const Color3B& color, uint8_t alpha);
// `color` tinted by `tint`, its alpha multiplied by `opacity`.
SDL_Color sdlColor(const Color4B& color, const Color3B& tint, uint8_t opacity);
// Components clamped to 0..1; alpha multiplied by `opacity` / 255.
SDL_Color sdlColor(const Color4F& color, uint8_t opacity);

}  // namespace eng
