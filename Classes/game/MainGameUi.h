#pragma once

#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"

namespace eng {
class Label;
class Node;
class ProgressTimer;
namespace ui {
class Armature;
class Button;
}  // namespace ui
}  // namespace eng

// The play screen's heads-up layer (z-order 9999): pause button, song
// progress, score or HandSpeed speed, and in the classic style the combo
// widgets. It shows what it is told; the play screen decides. Widgets are
// children of the layer; the pointers are null where a style has none (and
// the bar and armatures where their files are missing, which is logged).
//
// Reads the game type and the style at init, so it is built after both are
// set. Registers the "good" and "perfect" armature files while it lives.
// The pause button's click calls MainGame::pauseGame on the parent, when the
// parent is the play screen, and switches the HUD buttons off.
class MainGameUi : public eng::Layer {
  public:
    static MainGameUi* create();
    bool init() override;
    ~MainGameUi() override;

    void rushScore(int score);
    // One more row counted; the bar shows rows / rows of the parsed score.
    void setProgress();
    // Shows "%.2f/s".
    void setSpeedLab(float speed);
    // Touch on every HUD button on (true) or off (false).
    void buttonDisable(bool enabled);
    // Classic style only (nothing in the fine style): GREAT for 1..9, the
    // perfect show at multiples of 10 unless one is still running (about
    // 0.7 s from its start, see isPerfectReady).
    void comboManager(int combo);
    // Plays a movement of the judgement armature; nothing without one.
    void playEffect(const std::string& name);
    // The perfect show's exit, then its end (ready again); run by its actions.
    void onPerfectEnd();
    void onEnd();

    int getRowsPassed() const { return rowsPassed_; }
    eng::ui::Button* getPauseButton() const { return pauseButton_; }
    eng::Label* getScoreLabel() const { return scoreLabel_; }
    eng::Label* getSpeedLabel() const { return speedLabel_; }
    eng::ProgressTimer* getProgressBar() const { return progressBar_; }
    eng::Node* getGreatNode() const { return greatNode_; }
    eng::Label* getGreatLabel() const { return greatLabel_; }
    eng::ui::Armature* getPerfectArmature() const { return perfectArmature_; }
    eng::Label* getPerfectLabel() const { return perfectLabel_; }
    eng::ui::Armature* getJudgeArmature() const { return judgeArmature_; }
    bool isPerfectReady() const { return perfectReady_; }

  private:
    void buildProgress(int style, bool handSpeed);
    void buildComboWidgets(const eng::Vec2& platePosition);
    void onPauseClicked();

    int rowsPassed_ = 0;
    eng::Size winSize_;
    eng::ui::Button* pauseButton_ = nullptr;
    eng::Label* scoreLabel_ = nullptr;
    eng::Label* speedLabel_ = nullptr;
    std::vector<eng::ui::Button*> hudButtons_;
    eng::ProgressTimer* progressBar_ = nullptr;
    eng::Node* greatNode_ = nullptr;
    eng::Label* greatLabel_ = nullptr;
    eng::ui::Armature* perfectArmature_ = nullptr;
    eng::Label* perfectLabel_ = nullptr;
    eng::Vec2 perfectLabelPosition_;  // where the perfect number rests
    bool perfectReady_ = true;
    eng::ui::Armature* judgeArmature_ = nullptr;
};
