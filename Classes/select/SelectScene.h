#pragma once

#include "data/SongListTab.h"
#include "engine/scene/scene.h"

// The song-selection screen's main layer. For now the least scene switching
// needs: it can be built, opens on the remembered tab and remembers the tab it
// shows; the screen itself replaces this.
class SelectScene : public eng::Layer {
  public:
    // The tabs under this screen's names; 0 counts as LAYER_COMMON.
    using eLayer = SongListTab;
    static constexpr eLayer LAYER_COMMON = SONG_TAB_COMMON;
    static constexpr eLayer LAYER_RARE = SONG_TAB_RARE;
    static constexpr eLayer LAYER_DEKARON = SONG_TAB_DEKARON;

    // Null (after deleting it) when init fails.
    static SelectScene* create();
    // Opens on SceneManager's remembered tab.
    bool init() override;

    // Shows `tab` and remembers it in SceneManager; the tab shown already does nothing.
    void selectLayer(eLayer tab);
    // The tab shown; 0 before the first selectLayer.
    int getShownLayer() const { return shownLayer_; }

  private:
    int shownLayer_ = 0;
};
