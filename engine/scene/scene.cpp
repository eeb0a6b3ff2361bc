/*
 * Sets up scenes and layers as window-sized nodes with identical geometry settings.
 */
#include "engine/scene/scene.h"

#include "engine/core/director.h"

namespace eng {

Scene* Scene::create() {
    return createAutoreleased<Scene>([](Scene& s) { return s.init(); });
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The window size is read once, at initialisation; a later change does not reach an existing
    // scene through this code.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer* Layer::create() {
    return createAutoreleased<Layer>([](Layer& l) { return l.init(); });
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
