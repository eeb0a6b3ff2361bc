/*
 * Runs the game's Java part in an embedded VM and calls static methods of its bridge class by name
 * over JNI. startJavaPart() raises g_javaStarted last, after the VM, the class loader, the native
 * methods and the back key listener are in place; the two per-frame functions test that flag
 * before they touch JNI. A failed start does not stop the game: startGameWithJava() goes on to
 * startGame() either way.
 */
#include "java_part.h"

#include <vector>

#include "BridgeAd.h"
#include "GameStart.h"
#include "engine/backend/jvm/embedded_jvm.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/platform/jni_support.h"

namespace host {

const char* const kJavaPartJar = TILES_JAVA_PART_JAR;

namespace {

bool g_javaStarted = false;

// A process can make one VM; it stays until the process ends.
bool startJavaVM(const std::string& jarPath, StoreTiming timing) {
    std::vector<std::string> options;
    // The property goes in just for frame-counted answers, as -Dtiles.store.frames=18; under
    // WallTime the option list stays empty.
    if (timing == StoreTiming::Frames)
        options.push_back("-Dtiles.store.frames=" + std::to_string(kStoreAnswerFrames));
    if (!eng::startEmbeddedJavaVM(jarPath, options, "java part")) {
        eng::log("java part: playing without it");
        return false;
    }
    if (!eng::jni::captureClassLoader(BridgeAd::kClassPath) || !BridgeAd::registerNatives()) {
        eng::log("java part: %s holds no usable %s; playing without it", jarPath.c_str(),
                 BridgeAd::kClassPath);
        // The VM is already running at this point, so its pointer is cleared to have later lookups
        // miss as they would without a VM.
        eng::jni::setJavaVM(nullptr);
        return false;
    }
    eng::log("java part: started from %s", jarPath.c_str());
    return true;
}

// The phone's back key reaches the activity first; here the Java part hears it
// from the engine and reports it to the game from its own thread.
void routeBackKeyToJava() {
    auto* listener = eng::EventListenerKeyboard::create();
    listener->onKeyReleased = [](eng::KeyCode key, eng::Event*) {
        if (key != eng::KeyCode::Back) {
            return;
        }
        eng::jni::StaticMethod backPressed =
            eng::jni::findStaticMethod(BridgeAd::kClassPath, "backPressed", "()V");
        if (backPressed.ok) {
            backPressed.env->CallStaticVoidMethod(backPressed.classId, backPressed.methodId);
            // Few JNI calls are allowed while a Java exception is pending, so one thrown by the
            // handler is dropped before the engine goes on.
            backPressed.env->ExceptionClear();
        }
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener,
                                                                                          1);
}

}  // namespace

bool startJavaPart(const std::string& jarPath, StoreTiming timing) {
    if (jarPath.empty() || !startJavaVM(jarPath, timing))
        return false;
    routeBackKeyToJava();
    g_javaStarted = true;
    return true;
}

void startGameWithJava(const std::string& jarPath, StoreTiming timing) {
    startJavaPart(jarPath, timing);
    startGame();
}

void javaPartFrameBegins() {
    if (!g_javaStarted)
        return;
    eng::jni::StaticMethod frameBegins =
        eng::jni::findStaticMethod(BridgeAd::kClassPath, "frameBegins", "()V");
    if (frameBegins.ok) {
        frameBegins.env->CallStaticVoidMethod(frameBegins.classId, frameBegins.methodId);
        frameBegins.env->ExceptionClear();
    }
}

bool javaPartAwaitsStoreAnswers() {
    if (!g_javaStarted)
        return false;
    eng::jni::StaticMethod pending =
        eng::jni::findStaticMethod(BridgeAd::kClassPath, "storeAnswersPending", "()Z");
    // A missed lookup counts as nothing pending, so it cannot hold up a headless run whose frames
    // are over.
    if (!pending.ok)
        return false;
    const bool awaits =
        pending.env->CallStaticBooleanMethod(pending.classId, pending.methodId) == JNI_TRUE;
    pending.env->ExceptionClear();
    return awaits;
}

}  // namespace host
