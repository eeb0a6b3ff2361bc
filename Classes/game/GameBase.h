#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/scene/scene.h"

namespace eng {
class Sprite;
namespace ui {
class Armature;
}
}  // namespace eng

// The play screen's background layer (z-order -1). Classic style: three stage
// pictures fading in one after the other at the speed steps, with bubbles.
// Fine style: a half-tone picture over a colour sprite tinted to the song's
// colours. Children are owned by the layer; the pointers are null until built.
// A picture or armature file that cannot be loaded is logged (with its path)
// and left out: its pointer stays null (the stage list keeps its three places)
// and the rest is built. Actions run once the layer is in a running scene.
class GameBase : public eng::Layer {
  public:
    static GameBase* create();
    bool init() override;

    // The first state of a game (classic: stage 0; fine: the colour at once).
    void infoColorBg(const eng::Color3B& colour);
    // The next state at a speed step (classic: the next stage; fine: a tint
    // to the colour over 8 s).
    void changeBgColor(const eng::Color3B& colour);
    // Classic stages: 0 shows stage 0; 1 fades in stage 1 and the first bubbles
    // over 3 s; 2 fades in stage 2 and the second bubbles and fades out the
    // first over 3 s. Any other value, or the fine style, does nothing.
    void bgType(int stage);

    eng::Sprite* getColorSprite() const { return colorSprite_; }
    // Classic: stages 0..2 (null where a picture is missing); fine: empty.
    const std::vector<eng::Sprite*>& getStageSprites() const { return stageSprites_; }
    eng::ui::Armature* getBubbles() const { return bubbles_; }
    eng::ui::Armature* getBubbles2() const { return bubbles2_; }
    int getStageIndex() const { return stageIndex_; }

  private:
    eng::Sprite* colorSprite_ = nullptr;
    int style_ = 0;
    std::vector<eng::Sprite*> stageSprites_;
    eng::ui::Armature* bubbles_ = nullptr;
    eng::ui::Armature* bubbles2_ = nullptr;
    int stageIndex_ = 0;
};
