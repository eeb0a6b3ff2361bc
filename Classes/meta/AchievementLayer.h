#pragma once

#include "engine/scene/scene.h"
#include "engine/ui/widget.h"

// The achievements screen's main layer. For now the least scene switching
// needs: it can be built and its back button leads back where the player came
// from; the screen itself replaces this.
class AchievementLayer : public eng::Layer {
  public:
    static constexpr int TAG_BACK_BUTTON = 703;
    static constexpr const char* kBackImage = "image/Bt_QL_cjFanHui.png";

    // Null (after deleting it) when init fails.
    static AchievementLayer* create();

    bool init() override;

    // Touch ended: the button sound, then by SceneManager's previous key: 2
    // the song selection, 3 the result screen rebuilt without its
    // animations, each sliding in from the left; any other key does nothing.
    void onBackEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
};
