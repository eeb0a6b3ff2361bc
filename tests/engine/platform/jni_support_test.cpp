/*
 * Runs the JNI helpers against a live Java VM, with a small Java probe class on the other side.
 * Calls go out through findStaticMethod(), which yields the env, class and method to use on the
 * current thread; the probe stores what record() got, and the fixture reads it back. The tests
 * cover missed lookups, a missing VM, calls from Java and native threads, and text conversion. The
 * VM and the probe's stored values outlive a single test, so a test that changes the VM pointer
 * must put it back.
 */
#include "engine/platform/jni_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/jvm_test_helper.h"
#include "support/log_capture.h"

namespace {

using ::testing::ElementsAre;

constexpr const char* kProbe = "org/gamehost/test/JniProbe";
// JNI notation for a method that takes a String and an int and returns nothing.
constexpr const char* kRecordSignature = "(Ljava/lang/String;I)V";

using testing_support::LogCapture;

class JniSupport : public ::testing::Test {
  protected:
    void SetUp() override {
        // The VM comes first, because getEnv() returns null without one.
        ASSERT_NE(test_support::testJavaVM(), nullptr);
        env_ = eng::jni::getEnv();
        ASSERT_NE(env_, nullptr);
    }

    // What the probe's record() was last called with.
    std::string probeLastText() {
        eng::jni::StaticMethod get =
            eng::jni::findStaticMethod(kProbe, "lastText", "()Ljava/lang/String;");
        // ASSERT macros need a void function, so this helper records the failure and returns early
        // by hand.
        EXPECT_TRUE(get.ok);
        if (!get.ok) {
            return {};
        }
        auto text =
            static_cast<jstring>(get.env->CallStaticObjectMethod(get.classId, get.methodId));
        // A pending exception has to be noticed before further JNI calls, most of which are not
        // allowed while one is pending.
        EXPECT_FALSE(get.env->ExceptionCheck());
        std::string utf8 = eng::jni::toUtf8String(get.env, text);
        // No Java frame returns here to release local references, so each one is deleted by hand.
        get.env->DeleteLocalRef(text);
        return utf8;
    }
    int probeLastNumber() {
        eng::jni::StaticMethod get = eng::jni::findStaticMethod(kProbe, "lastNumber", "()I");
        EXPECT_TRUE(get.ok);
        if (!get.ok) {
            return 0;
        }
        jint number = get.env->CallStaticIntMethod(get.classId, get.methodId);
        EXPECT_FALSE(get.env->ExceptionCheck());
        return number;
    }

    // Calls the probe's record(text, number) on the calling thread.
    static void callRecord(const std::string& text, int number) {
        // The lookup runs again on every call and the fixture's env_ is not used, because a JNIEnv
        // belongs to one thread and a worker thread calls this too.
        eng::jni::StaticMethod record =
            eng::jni::findStaticMethod(kProbe, "record", kRecordSignature);
        ASSERT_TRUE(record.ok);
        jstring javaText = eng::jni::newJavaString(record.env, text);
        ASSERT_NE(javaText, nullptr);
        // The arguments are variadic and unchecked by the compiler, so their types must match the
        // signature exactly.
        record.env->CallStaticVoidMethod(record.classId, record.methodId, javaText,
                                         static_cast<jint>(number));
        EXPECT_FALSE(record.env->ExceptionCheck());
        record.env->DeleteLocalRef(javaText);
    }

    JNIEnv* env_ = nullptr;
};

TEST_F(JniSupport, StaticMethodReceivesStringAndIntArguments) {
    callRecord(u8"gem_pack_3 \u00e9", -7);
    EXPECT_EQ(probeLastText(), u8"gem_pack_3 \u00e9");
    EXPECT_EQ(probeLastNumber(), -7);
}

TEST_F(JniSupport, MissingMethodIsReportedAndLeavesNoPendingException) {
    struct Miss {
        const char* className;
        const char* method;
        const char* signature;
        const char* logged;
    };
    // One row for each way to miss: an unknown class, an unknown name, a known name with another
    // signature, and an instance method where a static one is asked for.
    const Miss misses[] = {
        {"org/gamehost/test/NoSuchClass", "record", kRecordSignature,
         "JNI: static method org/gamehost/test/NoSuchClass.record(Ljava/lang/String;I)V not "
         "found: no such class"},
        {kProbe, "noSuchMethod", "()V",
         "JNI: static method org/gamehost/test/JniProbe.noSuchMethod()V not found: no such "
         "method"},
        {kProbe, "record", "(I)V",
         "JNI: static method org/gamehost/test/JniProbe.record(I)V not found: no such method"},
        {"java/lang/Object", "hashCode", "()I",  // an instance method, not a static one
         "JNI: static method java/lang/Object.hashCode()I not found: no such method"},
    };
    for (const Miss& miss : misses) {
        SCOPED_TRACE(miss.logged);
        // A new capture for each row, so the log holds that row's message alone.
        LogCapture log;
        eng::jni::StaticMethod found =
            eng::jni::findStaticMethod(miss.className, miss.method, miss.signature);
        EXPECT_FALSE(found.ok);
        EXPECT_EQ(found.env, nullptr);
        EXPECT_EQ(found.classId, nullptr);
        EXPECT_EQ(found.methodId, nullptr);
        // A failed JNI lookup raises a Java exception. The helper has to clear it, or the next JNI
        // call on this thread would run with it pending.
        EXPECT_FALSE(env_->ExceptionCheck());
        EXPECT_THAT(log.lines(), ElementsAre(miss.logged));
    }
}

TEST_F(JniSupport, MissingClassIsReportedByClassLookup) {
    LogCapture log;
    EXPECT_EQ(eng::jni::findClass("org/gamehost/test/NoSuchClass"), nullptr);
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_THAT(log.lines(), ElementsAre("JNI: class org/gamehost/test/NoSuchClass not found"));
}

TEST_F(JniSupport, WithoutVmEveryCallMisses) {
    // The pointer is saved for the restore below. Only EXPECT is used in between, since an ASSERT
    // would return early and leave later tests without a VM.
    JavaVM* vm = eng::jni::getJavaVM();
    eng::jni::setJavaVM(nullptr);
    {
        LogCapture log;
        EXPECT_EQ(eng::jni::getEnv(), nullptr);
        EXPECT_FALSE(eng::jni::captureClassLoader(kProbe));
        EXPECT_EQ(eng::jni::findClass(kProbe), nullptr);
        EXPECT_FALSE(eng::jni::findStaticMethod(kProbe, "record", kRecordSignature).ok);
        EXPECT_EQ(eng::jni::newJavaString(eng::jni::getEnv(), "text"), nullptr);
        EXPECT_EQ(eng::jni::toUtf8String(eng::jni::getEnv(), nullptr), "");
        // The class loader, class and method lookups log one line each; getEnv() and the two
        // string conversions stay silent.
        EXPECT_THAT(log.lines(),
                    ElementsAre("JNI: no Java VM to capture the class loader of "
                                "org/gamehost/test/JniProbe",
                                "JNI: class org/gamehost/test/JniProbe not found: no Java VM",
                                "JNI: static method "
                                "org/gamehost/test/JniProbe.record(Ljava/lang/String;I)V not "
                                "found: no Java VM"));
    }
    eng::jni::setJavaVM(vm);
    EXPECT_TRUE(eng::jni::findStaticMethod(kProbe, "record", kRecordSignature).ok);
}

// What the probe's native report() received, and where.
struct NativeReport {
    std::string text;
    int number = 0;
    std::thread::id thread;
    bool sameEnvAsGetEnv = false;
};
// The report is written on a Java thread and read on the test thread, so both sides take this
// lock.
std::mutex g_nativeReportMutex;
NativeReport g_nativeReport;

// The second parameter is the class, as for any static native method. env is the one the VM gave
// the calling Java thread, and getEnv() must find the same.
void JNICALL probeReport(JNIEnv* env, jclass, jstring text, jint number) {
    std::lock_guard<std::mutex> lock(g_nativeReportMutex);
    g_nativeReport.text = eng::jni::toUtf8String(env, text);
    g_nativeReport.number = number;
    g_nativeReport.thread = std::this_thread::get_id();
    g_nativeReport.sameEnvAsGetEnv = eng::jni::getEnv() == env;
}

TEST_F(JniSupport, JavaThreadCallsRegisteredNativeMethod) {
    jclass probe = eng::jni::findClass(kProbe);
    ASSERT_NE(probe, nullptr);
    // JNINativeMethod has non-const char pointers, hence the casts.
    JNINativeMethod natives[] = {{const_cast<char*>("report"), const_cast<char*>(kRecordSignature),
                                  reinterpret_cast<void*>(&probeReport)}};
    jint registered = env_->RegisterNatives(probe, natives, 1);
    env_->DeleteLocalRef(probe);
    ASSERT_EQ(registered, JNI_OK);

    {
        // Clears leftovers, so a report from an earlier run cannot pass for this one. The block
        // frees the lock before the Java call: that call waits for a thread that needs the same
        // lock, and holding it would deadlock.
        std::lock_guard<std::mutex> lock(g_nativeReportMutex);
        g_nativeReport = NativeReport{};
    }
    eng::jni::StaticMethod reportFromNewThread =
        eng::jni::findStaticMethod(kProbe, "reportFromNewThread", kRecordSignature);
    ASSERT_TRUE(reportFromNewThread.ok);
    jstring text = eng::jni::newJavaString(env_, u8"com.example.item_1 \u2713");
    // Returns once the Java thread that called report() has ended.
    env_->CallStaticVoidMethod(reportFromNewThread.classId, reportFromNewThread.methodId, text,
                               jint{3});
    // The result is kept first so that the string is released even when the check below ends the
    // test.
    bool threw = env_->ExceptionCheck();
    env_->DeleteLocalRef(text);
    ASSERT_FALSE(threw);

    std::lock_guard<std::mutex> lock(g_nativeReportMutex);
    EXPECT_EQ(g_nativeReport.text, u8"com.example.item_1 \u2713");
    EXPECT_EQ(g_nativeReport.number, 3);
    // A default id belongs to no thread, so this fails if the native method never ran.
    EXPECT_NE(g_nativeReport.thread, std::thread::id());
    EXPECT_NE(g_nativeReport.thread, std::this_thread::get_id());
    EXPECT_TRUE(g_nativeReport.sameEnvAsGetEnv);
}

TEST_F(JniSupport, NativeThreadIsAttachedForCallsAndDetachedWhenItEnds) {
    jobject javaThread = nullptr;  // global reference to the worker's Java thread
    std::thread worker([&javaThread] {
        // The worker does nothing to attach itself; the lookup inside the helper has to.
        callRecord("from a native thread", 11);
        eng::jni::StaticMethod current =
            eng::jni::findStaticMethod("java/lang/Thread", "currentThread", "()Ljava/lang/Thread;");
        if (current.ok) {
            jobject self = current.env->CallStaticObjectMethod(current.classId, current.methodId);
            EXPECT_FALSE(current.env->ExceptionCheck());
            // A local reference is valid only on its own thread and ends with the detach, so a
            // global one carries the object out.
            javaThread = current.env->NewGlobalRef(self);
            current.env->DeleteLocalRef(self);
        }
    });
    // Joining waits for the worker to end, so the detach must have happened by the checks below.
    worker.join();

    EXPECT_EQ(probeLastText(), "from a native thread");
    EXPECT_EQ(probeLastNumber(), 11);
    ASSERT_NE(javaThread, nullptr);
    jclass threadClass = env_->GetObjectClass(javaThread);
    jmethodID isAlive = env_->GetMethodID(threadClass, "isAlive", "()Z");
    ASSERT_NE(isAlive, nullptr);
    // Java counts an attached thread as alive until it detaches, so false proves the detach.
    EXPECT_FALSE(env_->CallBooleanMethod(javaThread, isAlive));
    EXPECT_FALSE(env_->ExceptionCheck());
    env_->DeleteLocalRef(threadClass);
    env_->DeleteGlobalRef(javaThread);
}

TEST_F(JniSupport, Utf8RoundTripsThroughJavaStrings) {
    struct Text {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // The rows differ in how lengths compare: U+1F3B5 takes four bytes in UTF-8 but two UTF-16
    // units, so its row has 9 bytes and 7 units. The explicit length of 3 keeps the NUL and the
    // "b" after it. JNI's own modified UTF-8 encodes both cases differently from standard UTF-8.
    const Text texts[] = {
        {"empty", "", u""},
        {"ascii", "Play again", u"Play again"},
        {"accented", u8"caf\u00e9 na\u00efve", u"caf\u00e9 na\u00efve"},
        {"chinese", u8"\u4e2d\u6587\u6b4c\u66f2", u"\u4e2d\u6587\u6b4c\u66f2"},
        {"outside the BMP", u8"note \U0001F3B5", u"note \U0001F3B5"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Text& text : texts) {
        SCOPED_TRACE(text.name);
        jstring fromCpp = eng::jni::newJavaString(env_, text.utf8);
        ASSERT_NE(fromCpp, nullptr);
        // GetStringLength() counts UTF-16 units, not characters. In the empty row, &javaChars[0]
        // is the terminator and zero units are copied.
        std::u16string javaChars(static_cast<size_t>(env_->GetStringLength(fromCpp)), u'\0');
        env_->GetStringRegion(fromCpp, 0, static_cast<jsize>(javaChars.size()),
                              reinterpret_cast<jchar*>(&javaChars[0]));
        EXPECT_EQ(javaChars, text.utf16);
        EXPECT_EQ(eng::jni::toUtf8String(env_, fromCpp), text.utf8);
        env_->DeleteLocalRef(fromCpp);

        // This string is built without the helper, so two conversions with matching errors cannot
        // cancel out.
        jstring fromJava = env_->NewString(reinterpret_cast<const jchar*>(text.utf16.data()),
                                           static_cast<jsize>(text.utf16.size()));
        EXPECT_EQ(eng::jni::toUtf8String(env_, fromJava), text.utf8);
        env_->DeleteLocalRef(fromJava);
    }
}

TEST_F(JniSupport, MalformedUtf8BecomesReplacementCharacter) {
    // The literal is split because "\xffb" would be read as one longer hex escape. The stray byte
    // alone becomes U+FFFD, and its neighbours survive.
    jstring text = eng::jni::newJavaString(env_,
                                           "a\xff"
                                           "b");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(eng::jni::toUtf8String(env_, text), u8"a\ufffdb");
    env_->DeleteLocalRef(text);
}

}  // namespace
