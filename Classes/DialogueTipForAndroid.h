#pragma once

#include <string>

#include "engine/scene/scene.h"

// The exit dialog that the back key brings up on the running scene. For now
// the least the global tick needs: it is added, hidden and shown again under
// its tag; the dialog itself (texts, buttons, ad picture) replaces this.
class DialogueTipForAndroid : public eng::Layer {
  public:
    static constexpr int TAG_EXIT_DIALOG = 999991;  // its tag and z-order on the running scene

    // During a change of scene: logs and does nothing. When the running scene
    // has the dialog: toggles its visibility. Else adds a new dialog to the
    // running scene and returns it (null otherwise).
    static DialogueTipForAndroid* addTip(const std::string& adImageFile, const std::string& adLink);

    bool init(const std::string& adImageFile, const std::string& adLink);

    const std::string& getAdImageFile() const { return adImageFile_; }
    const std::string& getAdLink() const { return adLink_; }

  private:
    std::string adImageFile_;
    std::string adLink_;
};
