/*
 * Starts the game by sending the launch event to a newly made application object, and ends it by
 * deleting that object.
 */
#include "GameStart.h"

#include <cassert>

#include "GameApp.h"
#include "ResourceDecrypt.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"

void startGame() {
    assert(GameApp::getInstance() == nullptr && "the game starts once");
    // Installed before the launch event, whose handler already loads resources.
    resource_crypt::installResourceDecryption(eng::FileUtils::instance());
    new GameApp(eng::AppLifecycle::instance());  // lives until stopGame()
    eng::Analytics::instance().setUpJniWithEngineVM();
    eng::AppLifecycle::instance().trigger(eng::AppEvent::DidFinishLaunching);
}

void stopGame() {
    delete GameApp::getInstance();
}
