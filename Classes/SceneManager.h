#pragma once

#include "data/SongListTab.h"

namespace eng {
class Layer;
class Scene;
}  // namespace eng

// Builds every screen after the title by its scene key and remembers which
// screen is current, which came before it, and which song-selection tab was
// shown last. Other screens reach the current screen's main layer here.
// A plain singleton living for the whole run. GL thread only.
class SceneManager {
  public:
    enum SceneKey {
        SCENE_START = 1,
        SCENE_SELECT = 2,
        SCENE_OVER = 3,
        SCENE_GAME = 4,
        SCENE_ACHIEVEMENT = 5,
    };

    // Created with every field zero on first use.
    static SceneManager* getInstance();
    // Deletes the instance; the next getInstance() starts at zero (tests).
    static void release();

    // Stores `overAni` in DataManager (the result screen animates only with
    // it), moves the current key to the previous one, makes `key` current and
    // builds its screen's main layer: a new autoreleased scene holding it, or
    // null for a key outside 1..5 or a screen that failed to build. On null
    // both keys and the current layer are as they were before the call (the
    // flag stays stored); while the screen builds, the keys are already the
    // new ones and the current layer is null.
    eng::Scene* getScene(SceneKey key, bool overAni);

    // The main layer built by the last getScene that built one; the scene
    // owns it. Null before the first.
    eng::Layer* getCurSceneLayer() const { return curSceneLayer_; }
    eng::Layer* getSceneLayer() const { return curSceneLayer_; }
    // Keys as ints: 0 before the first getScene.
    int getCurSceneType() const { return curSceneType_; }
    int getSceneType() const { return curSceneType_; }
    int getPreSceneType() const { return preSceneType_; }

    // The tab the song-selection screen showed last (0 before any).
    const SongListTab& getSelectSceneType() const { return selectSceneType_; }
    void setSelectSceneType(const SongListTab& tab) { selectSceneType_ = tab; }

    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

  private:
    SceneManager() = default;

    static eng::Layer* buildLayer(int key);

    eng::Layer* curSceneLayer_ = nullptr;  // not owned
    int curSceneType_ = 0;
    SongListTab selectSceneType_ = static_cast<SongListTab>(0);
    int preSceneType_ = 0;
};
