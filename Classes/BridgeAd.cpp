// Calls from the game into the Java part. GL thread only.
#include "BridgeAd.h"

#include "AndroidLog.h"
#include "data/DataManager.h"
#include "engine/platform/device.h"
#include "engine/platform/jni_support.h"

namespace {

// Both tags are needed to follow one call in the log: "adTest" carries the lookups and the calls
// without arguments, "BridgeAd" the thrown exceptions, the queries and the refused links.
constexpr const char* kTagCalls = "adTest";
constexpr const char* kTagQueries = "BridgeAd";

// A Java method that threw must not leave its exception pending for the next call.
void clearThrown(JNIEnv* env, const char* method) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        androidLogDebug(kTagQueries, "BridgeAd: %s threw; cleared", method);
    }
}

// The env of this thread, attaching it to the VM when it is not attached yet.
JNIEnv* attachedEnv() {
    JavaVM* vm = eng::jni::getJavaVM();
    void* env = nullptr;
    // Without a VM the status is preset to JNI_ERR, so the function runs past both branches to the
    // last log line and answers null.
    jint status = vm ? vm->GetEnv(&env, JNI_VERSION_1_4) : JNI_ERR;
    if (status == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    // Being detached is the one failure that attaching cures; another status, such as an
    // unsupported JNI version, ends in null.
    if (status == JNI_EDETACHED) {
        // The engine detaches the threads it attached when they exit.
        JNIEnv* attached = eng::jni::getEnv();
        if (attached == nullptr) {
            androidLogDebug(kTagCalls, "Failed to get the environment using AttachCurrentThread()");
        }
        return attached;
    }
    androidLogDebug(kTagCalls, "Failed to get the environment using GetEnv()");
    return nullptr;
}

// The env of this thread only when it is attached already.
JNIEnv* currentEnv() {
    // Never attaches: on a detached thread the calls with a string are skipped without a log line,
    // while staticMethod would attach the thread first.
    JavaVM* vm = eng::jni::getJavaVM();
    void* env = nullptr;
    if (vm == nullptr || vm->GetEnv(&env, JNI_VERSION_1_4) != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

}  // namespace

// Finds the class and then the method by name on each call. No arguments are passed on, so the
// signature has to be "()V"; a caller gets no sign of failure except the log.
void BridgeAd::staticMethod(const std::string& name, const std::string& signature) {
    JNIEnv* env = attachedEnv();
    if (env == nullptr) {
        return;
    }
    jclass bridge = eng::jni::findClass(kClassPath);
    if (bridge == nullptr) {
        androidLogDebug(kTagCalls, "Classloader failed to find class of %s", kClassPath);
        return;
    }
    jmethodID method = env->GetStaticMethodID(bridge, name.c_str(), signature.c_str());
    androidLogDebug(kTagCalls, "BridgeAd::staticMethod %s   %s", name.c_str(), signature.c_str());
    // A failed lookup returns null and leaves a NoSuchMethodError pending, which the else branch
    // clears so that the next JNI call can work.
    if (method != nullptr) {
        env->CallStaticVoidMethod(bridge, method);
        clearThrown(env, name.c_str());
    } else {
        androidLogDebug(kTagCalls, "BridgeAd::staticMethod exceptionClear.");
        env->ExceptionClear();
    }
    // Released by hand, because a thread running native code may not return to Java for a long
    // time, and until then each call would keep one more local reference.
    env->DeleteLocalRef(bridge);
}

void BridgeAd::stringMethod(const char* name, const std::string& text) {
    if (currentEnv() == nullptr) {
        return;
    }
    // currentEnv only decides whether to go on; the env used from here is the one delivered with
    // the method.
    eng::jni::StaticMethod method =
        eng::jni::findStaticMethod(kClassPath, name, "(Ljava/lang/String;)V");
    if (!method.ok) {
        return;
    }
    jstring javaText = eng::jni::newJavaString(method.env, text);
    method.env->CallStaticVoidMethod(method.classId, method.methodId, javaText);
    clearThrown(method.env, name);
    method.env->DeleteLocalRef(javaText);
}

void BridgeAd::stringIntMethod(const char* name, const std::string& text, int number) {
    if (currentEnv() == nullptr) {
        return;
    }
    eng::jni::StaticMethod method =
        eng::jni::findStaticMethod(kClassPath, name, "(Ljava/lang/String;I)V");
    if (!method.ok) {
        return;
    }
    jstring javaText = eng::jni::newJavaString(method.env, text);
    // The call is variadic and nothing converts the number to fit the signature, so it is cast to
    // the exact type that "I" stands for.
    method.env->CallStaticVoidMethod(method.classId, method.methodId, javaText,
                                     static_cast<jint>(number));
    clearThrown(method.env, name);
    method.env->DeleteLocalRef(javaText);
}

// False means either "not ready" or "could not ask"; callers cannot tell the two apart.
bool BridgeAd::booleanMethod(const char* name) {
    eng::jni::StaticMethod method = eng::jni::findStaticMethod(kClassPath, name, "()Z");
    if (!method.ok) {
        return false;
    }
    jboolean ready = method.env->CallStaticBooleanMethod(method.classId, method.methodId);
    // After a throw the returned value means nothing, so the exception is checked before `ready`
    // is used.
    if (method.env->ExceptionCheck()) {
        clearThrown(method.env, name);
        return false;
    }
    return ready == JNI_TRUE;
}

void BridgeAd::cacheInterstritial() {
    // The Java method is found by this string at run time. Its spelling must equal the Java one
    // letter for letter; a mismatch still compiles and shows only in the log.
    staticMethod("cacheInterstritial", "()V");
}

void BridgeAd::showInterstritial() {
    staticMethod("showInterstritial", "()V");
}

void BridgeAd::GoogleItemInit(std::string products) {
    stringMethod("GoogleItemInit", products);
}

void BridgeAd::GoogleItemBuy(std::string productKey) {
    // Stored before the call, so it holds the key even when the call into Java is skipped.
    _ProductName = productKey;
    stringMethod("GoogleItemBuy", productKey);
}

void BridgeAd::rate() {
    staticMethod("rate", "()V");
}

void BridgeAd::showAds() {
    staticMethod("showAds", "()V");
}

void BridgeAd::hideAds() {
    staticMethod("hideAds", "()V");
}

void BridgeAd::moreGames() {
    staticMethod("moreGames", "()V");
}

void BridgeAd::gotoLink(std::string url) {
    if (!isWebLink(url)) {
        androidLogDebug(kTagQueries, "BridgeAd::gotoLink refused \"%s\": only http and https",
                        url.c_str());
        return;
    }
    stringMethod("push", url);
}

void BridgeAd::showVungle() {
    staticMethod("showVungle", "()V");
}

void BridgeAd::showUnityAds() {
    staticMethod("showUnityAds", "()V");
}

bool BridgeAd::getVungle() {
    androidLogDebug(kTagQueries, "BridgeAd::getVungle");
    return booleanMethod("getVungle");
}

bool BridgeAd::getUnityAdsStatues() {
    androidLogDebug(kTagQueries, "BridgeAd::getUnityAdsStatues");
    // The Java method is called getUnityAds, unlike this one; renaming either side must keep this
    // string in step.
    return booleanMethod("getUnityAds");
}

void BridgeAd::pushMessage(int seconds, std::string text) {
    // The order turns round here: the Java method takes the text first and the seconds second.
    stringIntMethod("localPush", text, seconds);
}

void BridgeAd::share(int type) {
    // Only two languages are sent: every device language other than Chinese becomes "en".
    bool chinese = eng::Device::getLanguage() == eng::Language::Chinese;
    stringIntMethod("share", chinese ? "cn" : "en", type);
}

bool BridgeAd::sendRequestProducts(int packId) {
    std::string productId = DataManager::getInstance()->startPurchase(packId);
    // Leaving here keeps _ProductName at the key of the previous purchase.
    if (productId.empty()) {
        return false;
    }
    GoogleItemBuy(productId);
    return true;
}
