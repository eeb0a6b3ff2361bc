#pragma once

// Only .cpp files include this header (the Java bridge's implementation, the
// hosts, the tests): it brings in jni.h, which must never reach a game header.

#include <jni.h>

#include <string>

namespace eng {
namespace jni {

// The Java VM every call goes through; null until a host, the phone's
// activity or a test sets it. A process has at most one VM: setting null
// switches Java off (every call below then misses without crashing), setting
// the same VM again switches it back on. Any thread.
void setJavaVM(JavaVM* vm);
JavaVM* getJavaVM();

// The JNI environment of the calling thread. A thread that is not attached yet
// is attached, and detached again when it exits. Null when there is no VM or
// the attach failed (that logs). The env is only valid on the calling thread.
JNIEnv* getEnv();

// Remembers the class loader of `knownClassName` (slash form, as
// "org/gamehost/cpp/BridgeJNI") so that findClass also finds the
// application's classes on threads attached from native code, where
// FindClass only sees the system classes. Call it once, on a thread that sees
// the application's classes; only the first success counts. False (and a log
// line) when the class is missing or has no loader of its own.
bool captureClassLoader(const char* knownClassName);

// Looks a class up (slash form) through the captured class loader, or through
// FindClass before one was captured. Returns a local reference the caller
// deletes with DeleteLocalRef: a thread attached from native code never
// returns to Java, so nothing frees it otherwise. Null on a miss: the pending
// Java exception is cleared and the miss logs.
jclass findClass(const char* className);

// A static method found by findStaticMethod. It owns the local reference to
// the class and deletes it when it goes away, so it must stay on the thread
// that looked it up. `ok` is false on a miss, and then the other fields are
// null.
struct StaticMethod {
    JNIEnv* env = nullptr;
    jclass classId = nullptr;
    jmethodID methodId = nullptr;
    bool ok = false;

    StaticMethod() = default;
    StaticMethod(StaticMethod&& other) noexcept;
    StaticMethod& operator=(StaticMethod&& other) noexcept;
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;
    ~StaticMethod();
};

// Finds a static method by class name (slash form), method name and JNI
// signature, e.g. ("org/gamehost/cpp/BridgeJNI", "rate", "()V"), on the calling
// thread's env. A missing VM, class or method is a miss: `ok` is false, no Java
// exception is left pending, and the miss logs with the method's full name.
StaticMethod findStaticMethod(const char* className, const char* methodName, const char* signature);

// Java string -> UTF-8, through Java's own UTF-8 encoder (not JNI's modified
// UTF-8), so characters outside the BMP and NUL come out as standard UTF-8.
// A null string or env gives "". A failure logs and gives "".
std::string toUtf8String(JNIEnv* env, jstring text);

// UTF-8 -> a new Java string: a local reference the caller deletes. Malformed
// bytes become U+FFFD. Null when env is null or the conversion failed (logs).
jstring newJavaString(JNIEnv* env, const std::string& utf8);

}  // namespace jni
}  // namespace eng
