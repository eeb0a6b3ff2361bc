/*
 * Reaches the Java double through static methods of the class at BridgeAd::kClassPath, so that
 * tests can set its answers, make it report and read what it recorded. Each helper takes the same
 * path: method() looks the Java method up, the call goes through the JNIEnv that came with the
 * lookup, and expectNoThrow() turns a Java exception into a test failure. A failed lookup also
 * fails the test, and the helper then returns without calling Java. start() comes before the
 * helpers, because it binds the native methods.
 */
#include "bridge_double.h"

#include <gtest/gtest.h>

#include <sstream>

#include "BridgeAd.h"
#include "engine/platform/jni_support.h"
#include "support/jvm_test_helper.h"

namespace bridge_double {
namespace {

eng::jni::StaticMethod method(const char* name, const char* signature) {
    eng::jni::StaticMethod found =
        eng::jni::findStaticMethod(BridgeAd::kClassPath, name, signature);
    // Not fatal: the test goes on, so each caller checks `ok` before it uses the ids.
    EXPECT_TRUE(found.ok) << name << signature;
    return found;
}

void expectNoThrow(JNIEnv* env, const char* name) {
    if (env->ExceptionCheck()) {
        // Describe before clear, since clearing discards the exception; left pending, it would
        // make later JNI calls invalid.
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "BridgeJNI." << name << " threw";
    }
}

}  // namespace

bool start() {
    // Runs once per process: a failed first attempt stays failed, and without a VM the && skips
    // the registration.
    static bool bound = test_support::testJavaVM() != nullptr && BridgeAd::registerNatives();
    // Another test may have switched Java off and on again; the VM is the same.
    return bound && eng::jni::getJavaVM() != nullptr;
}

std::vector<std::string> takeCalls() {
    eng::jni::StaticMethod take = method("takeCalls", "()Ljava/lang/String;");
    if (!take.ok) {
        return {};
    }
    auto joined =
        static_cast<jstring>(take.env->CallStaticObjectMethod(take.classId, take.methodId));
    // Has to come before the string is read, which needs further JNI calls.
    expectNoThrow(take.env, "takeCalls");
    std::string text = eng::jni::toUtf8String(take.env, joined);
    take.env->DeleteLocalRef(joined);
    std::vector<std::string> calls;
    std::istringstream lines(text);
    // Empty text gives no calls, and a newline at the end adds no empty one.
    for (std::string line; std::getline(lines, line);) {
        calls.push_back(line);
    }
    return calls;
}

void setVideosReady(bool vungle, bool unityAds) {
    eng::jni::StaticMethod set = method("setVideosReady", "(ZZ)V");
    if (set.ok) {
        set.env->CallStaticVoidMethod(set.classId, set.methodId, static_cast<jboolean>(vungle),
                                      static_cast<jboolean>(unityAds));
        expectNoThrow(set.env, "setVideosReady");
    }
}

void reportOnce(const std::string& kind, const std::string& first, const std::string& second) {
    eng::jni::StaticMethod report =
        method("reportOnce", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    if (!report.ok) {
        return;
    }
    JNIEnv* env = report.env;
    jstring args[] = {eng::jni::newJavaString(env, kind), eng::jni::newJavaString(env, first),
                      eng::jni::newJavaString(env, second)};
    env->CallStaticVoidMethod(report.classId, report.methodId, args[0], args[1], args[2]);
    expectNoThrow(env, "reportOnce");
    // Local references made on a native thread are not freed by a return to Java, so they are
    // deleted here.
    for (jstring arg : args) {
        env->DeleteLocalRef(arg);
    }
}

void startReporters(int threads, int rounds) {
    eng::jni::StaticMethod start = method("startReporters", "(II)V");
    if (start.ok) {
        start.env->CallStaticVoidMethod(start.classId, start.methodId, threads, rounds);
        expectNoThrow(start.env, "startReporters");
    }
}

bool reportersDone() {
    eng::jni::StaticMethod done = method("reportersDone", "()Z");
    if (!done.ok) {
        // Lets a loop that polls for the end stop when the lookup failed.
        return true;
    }
    jboolean finished = done.env->CallStaticBooleanMethod(done.classId, done.methodId);
    expectNoThrow(done.env, "reportersDone");
    return finished == JNI_TRUE;
}

void joinReporters() {
    eng::jni::StaticMethod join = method("joinReporters", "()V");
    if (join.ok) {
        join.env->CallStaticVoidMethod(join.classId, join.methodId);
        expectNoThrow(join.env, "joinReporters");
    }
}

// The initializer saves the VM before the body clears it; the destructor puts the same one back.
NoJavaVM::NoJavaVM() : vm_(eng::jni::getJavaVM()) {
    eng::jni::setJavaVM(nullptr);
}

NoJavaVM::~NoJavaVM() {
    eng::jni::setJavaVM(static_cast<JavaVM*>(vm_));
}

}  // namespace bridge_double
