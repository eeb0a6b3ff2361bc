// The native methods of org.gamehost.cpp.BridgeJNI. The Java part calls them
// on its own threads: each only leaves a notice in BridgeAd (under its lock)
// and logs; the GL thread takes the notices up.
#include <jni.h>

#include <string>

#include "AndroidLog.h"
#include "BridgeAd.h"
#include "engine/platform/jni_support.h"

namespace {
constexpr const char* kTag = "BridgeAd";
}

extern "C" {

// The function name spells out package, class and method, which is how the VM finds it without
// registration. Renaming it, or the Java side, breaks that link.
JNIEXPORT void JNICALL Java_org_gamehost_cpp_BridgeJNI_OnGoogleItemBuyOk(JNIEnv* env, jclass,
                                                                         jstring productId) {
    // The string is converted here, on the calling thread, because a JNIEnv is valid only on its
    // own thread and the Java reference ends with this call.
    BridgeAd::TryShowItemBought(eng::jni::toUtf8String(env, productId));
}

JNIEXPORT void JNICALL Java_org_gamehost_cpp_BridgeJNI_OnGoogleItemOwned(JNIEnv* env, jclass,
                                                                         jstring productId) {
    // Converted once for both the log and the queue; an empty id is still logged but then dropped
    // by the hand-over.
    std::string id = eng::jni::toUtf8String(env, productId);
    androidLogDebug(kTag, "Java_org_gamehost_cpp_BridgeJNI_OnGoogleItemOwned %s", id.c_str());
    // An owned product is credited like a new purchase.
    BridgeAd::TryShowItemBought(id);
}

JNIEXPORT void JNICALL Java_org_gamehost_cpp_BridgeJNI_OnGoogleItemBuyFailed(JNIEnv*, jclass) {
    androidLogDebug(kTag, "Java_org_gamehost_cpp_BridgeJNI_OnGoogleItemBuyFailed");
    // No product id comes with a failure, so the GL thread learns only that some purchase failed.
    BridgeAd::TryBuyFailed();
}

JNIEXPORT void JNICALL Java_org_gamehost_cpp_BridgeJNI_OnVungleVideoFinished(JNIEnv*, jclass) {
    BridgeAd::TryVideoFinished();
}

JNIEXPORT void JNICALL Java_org_gamehost_cpp_BridgeJNI_OnUnitAdsVideoFinished(JNIEnv*, jclass) {
    // Both video networks set the same flag: the GL thread cannot tell which one finished, and two
    // endings before it looks count as one.
    BridgeAd::TryVideoFinished();
}

JNIEXPORT void JNICALL Java_org_gamehost_cpp_BridgeJNI_OnAdsImageDownloadOk(JNIEnv* env, jclass,
                                                                            jstring imageFile,
                                                                            jstring url) {
    // Name and link travel in one call so that they are checked and replaced as a pair.
    BridgeAd::setAdsPicture(eng::jni::toUtf8String(env, imageFile),
                            eng::jni::toUtf8String(env, url));
}

JNIEXPORT void JNICALL Java_org_gamehost_cpp_BridgeJNI_OnBackPressed(JNIEnv*, jclass) {
    BridgeAd::TryShowBackDialog();
}

}  // extern "C"

bool BridgeAd::registerNatives() {
    JNIEnv* env = eng::jni::getEnv();
    if (env == nullptr) {
        androidLogDebug(kTag, "BridgeAd::registerNatives: no Java VM");
        return false;
    }
    // kClassPath and the function names above must mean the same class, once written with slashes
    // and once with underscores.
    jclass bridge = eng::jni::findClass(kClassPath);
    if (bridge == nullptr) {
        androidLogDebug(kTag, "BridgeAd::registerNatives: no class %s", kClassPath);
        return false;
    }
    // Each row joins a Java name, its signature and the function. The casts hide the function's
    // type from the compiler, so a row whose signature disagrees with the function's parameters
    // still builds. "(Ljava/lang/String;)V" takes one string and returns nothing.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("OnGoogleItemBuyOk"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_org_gamehost_cpp_BridgeJNI_OnGoogleItemBuyOk)},
        {const_cast<char*>("OnGoogleItemOwned"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_org_gamehost_cpp_BridgeJNI_OnGoogleItemOwned)},
        {const_cast<char*>("OnGoogleItemBuyFailed"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_org_gamehost_cpp_BridgeJNI_OnGoogleItemBuyFailed)},
        {const_cast<char*>("OnVungleVideoFinished"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_org_gamehost_cpp_BridgeJNI_OnVungleVideoFinished)},
        {const_cast<char*>("OnUnitAdsVideoFinished"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_org_gamehost_cpp_BridgeJNI_OnUnitAdsVideoFinished)},
        {const_cast<char*>("OnAdsImageDownloadOk"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_org_gamehost_cpp_BridgeJNI_OnAdsImageDownloadOk)},
        {const_cast<char*>("OnBackPressed"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_org_gamehost_cpp_BridgeJNI_OnBackPressed)},
    };
    // The count comes from the table itself, so an added row is registered without a change here.
    jint status = env->RegisterNatives(bridge, methods,
                                       static_cast<jint>(sizeof methods / sizeof methods[0]));
    // The result is settled before the exception is cleared, since clearing would remove the
    // evidence. A name or signature unknown to the class leaves a NoSuchMethodError pending, which
    // must not reach the caller's next JNI call.
    bool ok = status == JNI_OK && !env->ExceptionCheck();
    env->ExceptionClear();
    env->DeleteLocalRef(bridge);
    if (!ok) {
        androidLogDebug(kTag, "BridgeAd::registerNatives: RegisterNatives failed");
    }
    return ok;
}
