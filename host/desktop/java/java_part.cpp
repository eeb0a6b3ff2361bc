#include "java_part.h"

#include <jni.h>

#include <vector>

#include "BridgeAd.h"
#include "GameStart.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/platform/jni_support.h"

namespace host {

const char* const kJavaPartJar = TILES_JAVA_PART_JAR;

namespace {

// A process can make one VM; it stays until the process ends.
bool startJavaVM(const std::string& jarPath) {
    std::string classPath = "-Djava.class.path=" + jarPath;
    std::vector<JavaVMOption> options = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        // Ctrl-C and the other signals stay the host's.
        {const_cast<char*>("-Xrs"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint status = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK) {
        eng::log("java part: the Java VM did not start (%d); playing without it",
                 static_cast<int>(status));
        return false;
    }
    eng::jni::setJavaVM(vm);
    if (!eng::jni::captureClassLoader(BridgeAd::kClassPath) || !BridgeAd::registerNatives()) {
        eng::log("java part: %s holds no usable %s; playing without it", jarPath.c_str(),
                 BridgeAd::kClassPath);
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
            backPressed.env->ExceptionClear();
        }
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener,
                                                                                          1);
}

}  // namespace

void startGameWithJava(const std::string& jarPath) {
    if (!jarPath.empty() && startJavaVM(jarPath)) {
        routeBackKeyToJava();
    }
    startGame();
}

}  // namespace host
