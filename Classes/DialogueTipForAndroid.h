#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"

// The exit dialog that the back key brings up on the running scene: "EXIT THE
// GAME?" with YES (quit), NO (close) and MORE (more games), and, when the Java
// part downloaded an ad picture, that picture in a frame tinted with a random
// accent colour, opening its link when touched. The running scene owns it.
class DialogueTipForAndroid : public eng::Layer {
  public:
    static constexpr int TAG_EXIT_DIALOG = 999991;  // its tag and z-order on the running scene
    static constexpr int TAG_AD_FRAME = 1001;       // among the dialog's children
    static constexpr float kButtonGap = 15;
    static constexpr float kTextGap = 20;
    static constexpr float kDelayedSeconds = 0.02f;  // NO's removal, the frame's pop-in

    // During a change of scene: logs and does nothing (the press is lost).
    // When the running scene has the dialog: toggles its visibility. Else adds
    // a new dialog to the running scene and returns it (null otherwise).
    static DialogueTipForAndroid* addTip(const std::string& adImageFile, const std::string& adLink);

    // Builds the dialog; `adImageFile` is a name in the writable path (empty:
    // no picture). False only when the layer's init fails.
    bool init(const std::string& adImageFile, const std::string& adLink);

    // Button listeners (act when the touch ends) and the picture's (acts as
    // soon as the touch begins).
    void event_OK(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void event_Cancel(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void event_More(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void event_touchPic(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // Removes the dialog from its parent with clean-up.
    void removedialogue(float dt);
    // The ad frame pops in: from scale 0 to 1.1 in 0.15 s, then to 1.0 in 0.1 s.
    void picOutAct(float dt);

    // The picture's name as the Java part gave it (empty: none).
    const std::string& getAdImageFile() const { return adImageFile_; }
    const std::string& getAdLink() const { return adLink_; }
    const eng::Color3B& getAccentColor() const { return accentColor_; }

  private:
    std::string title_;
    std::string yesText_;
    std::string noText_;
    std::string moreText_;
    std::string adLink_;
    std::string adImageFile_;
    eng::Color3B accentColor_;
    eng::Size winSize_;
};
