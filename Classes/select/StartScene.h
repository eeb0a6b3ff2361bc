#pragma once

#include "engine/scene/scene.h"

// The title screen's main layer. For now the least the start-up needs: it can
// be built, shows the title layout, logs when it is shown and plays the
// title's demo songs; the title screen itself replaces this.
class StartScene : public eng::Layer {
  public:
    // The title layout for the game's window (always 1136 points high).
    static constexpr const char* kLayoutFile = "ui_file/Start_iph5.csb";

    // Null (after deleting it) when init fails.
    static StartScene* create();
    // A new scene holding create(); the logo hands over to it.
    static eng::Scene* scene();

    // Adds the layout's root as a child. A missing or broken layout is logged
    // by the reader and left out: the title still shows.
    bool init() override;
    void onEnter() override;
};
