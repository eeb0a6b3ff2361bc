#include "DialogueTipForAndroid.h"

#include "engine/base/log.h"
#include "engine/core/director.h"

DialogueTipForAndroid* DialogueTipForAndroid::addTip(const std::string& adImageFile,
                                                     const std::string& adLink) {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* running = director->getRunningScene();
    if (director->isSceneChangePending() || running == nullptr) {
        eng::log("DialogueTipForAndroid in replacing");
        return nullptr;
    }
    if (eng::Node* shown = running->getChildByTag(TAG_EXIT_DIALOG)) {
        shown->setVisible(!shown->isVisible());
        return nullptr;
    }
    eng::log("DialogueTipForAndroid Create");
    DialogueTipForAndroid* dialog = eng::createAutoreleased<DialogueTipForAndroid>(
        [&](DialogueTipForAndroid& tip) { return tip.init(adImageFile, adLink); });
    if (dialog != nullptr) {
        running->addChild(dialog, TAG_EXIT_DIALOG, TAG_EXIT_DIALOG);
    }
    return dialog;
}

bool DialogueTipForAndroid::init(const std::string& adImageFile, const std::string& adLink) {
    if (!eng::Layer::init()) {
        return false;
    }
    adImageFile_ = adImageFile;
    adLink_ = adLink;
    return true;
}
