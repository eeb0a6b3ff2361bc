/*
 * Builds a pop-up over a dimmed backdrop and connects its layout's widgets to store requests.
 * create() runs init(), which adds the backdrop, loads the layout and passes its panel to
 * bindButtons. From then on the window only reacts to clicks: a pack widget sends its own tag to
 * BridgeAd, and the close widget takes the layer out of its parent.
 */
#include "meta/CoinShopLayer.h"

#include "BridgeAd.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/texture_cache.h"
#include "engine/ui/layout/layout_reader.h"
#include "engine/ui/widget.h"

CoinShopLayer* CoinShopLayer::create() {
    return eng::createAutoreleased<CoinShopLayer>([](CoinShopLayer& shop) { return shop.init(); });
}

eng::Scene* CoinShopLayer::scene() {
    eng::Scene* scene = eng::Scene::create();
    // The scene is returned even when the layer could not be made; it is then empty.
    if (CoinShopLayer* layer = create())
        scene->addChild(layer);
    return scene;
}

bool CoinShopLayer::init() {
    if (!eng::Layer::init())
        return false;
    winSize_ = eng::Director::getInstance()->getWinSize();
    addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, kBackdropOpacity), winSize_.width,
                                     winSize_.height),
             -1);
    eng::Node* root = eng::ui::LayoutReader::createNode(kLayoutFile);
    if (root == nullptr)
        return true;  // the reader logged the path
    addChild(root);
    root->setPosition(eng::Vec2(winSize_.width / 2, winSize_.height / 2 + kPanelRise));
    eng::Node* panel = root->getChildByTag(TAG_PANEL);
    if (panel == nullptr) {
        eng::log("CoinShopLayer: %s has no panel %d", kLayoutFile, TAG_PANEL);
        return true;
    }
    bindButtons(*panel);
    return true;
}

void CoinShopLayer::bindButtons(eng::Node& panel) {
    for (eng::Node* child : panel.getChildren()) {
        const int tag = child->getTag();
        // Other children, the close widget with tag 7 among them, are passed over without a log
        // line.
        if (tag < 1 || tag > kLastBuyTag)
            continue;
        auto* button = dynamic_cast<eng::ui::Widget*>(child);
        if (button == nullptr) {
            eng::log("CoinShopLayer: child %d of the panel is no button", tag);
            continue;
        }
        // The tag is captured by value, as the loop's variables are gone by the time of a click.
        button->addClickEventListener([tag](eng::Ref*) { BridgeAd::sendRequestProducts(tag); });
    }
    auto* close = dynamic_cast<eng::ui::Widget*>(panel.getChildByTag(kCloseTag));
    if (close == nullptr) {
        eng::log("CoinShopLayer: %s has no close button %d", kLayoutFile, kCloseTag);
        return;
    }
    close->addClickEventListener([this](eng::Ref*) { removeFromParentAndCleanup(true); });
}

void CoinShopLayer::cleanData() {
    eng::TextureCache::instance().removeTextureForKey(kCloseTexture);
}
