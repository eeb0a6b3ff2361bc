#include "meta/ShopHp.h"

ShopHp* ShopHp::create() {
    return eng::createAutoreleased<ShopHp>([](ShopHp& win) { return win.init(); });
}
