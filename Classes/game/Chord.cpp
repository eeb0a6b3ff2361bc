#include "game/Chord.h"

#include "engine/scene/texture.h"

Chord* Chord::create(const std::string& file) {
    return eng::createAutoreleased<Chord>([&](Chord& dot) { return dot.initWithFile(file); });
}
