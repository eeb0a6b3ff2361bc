#include "engine/platform/jni_support.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <climits>
#include <mutex>
#include <utility>

#include "engine/base/log.h"

namespace eng {
namespace jni {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;
// Enough for the handful of references one helper below makes.
constexpr jint kLocalFrameCapacity = 16;

std::atomic<JavaVM*> g_vm{nullptr};

// Detaches, at thread exit, a thread that getEnv attached; a thread attached by
// someone else (Java threads, the VM's creator) is left alone.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm != nullptr) {
            vm->DetachCurrentThread();
        }
    }
};
thread_local AttachedThread t_attachedThread;

// Set once by captureClassLoader and never changed afterwards, so a copy taken
// under the mutex stays valid without holding it while Java runs.
struct AppClassLoader {
    jobject loader = nullptr;  // global reference
    jmethodID loadClass = nullptr;
};
std::mutex g_loaderMutex;
AppClassLoader g_appClassLoader;

AppClassLoader appClassLoader() {
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    return g_appClassLoader;
}

// Frees every local reference made while it lives: on a thread attached from
// native code nothing else would.
class LocalFrame {
  public:
    explicit LocalFrame(JNIEnv* env)
        : env_(env), pushed_(env->PushLocalFrame(kLocalFrameCapacity) == JNI_OK) {
        if (!pushed_) {
            env_->ExceptionClear();
        }
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    ~LocalFrame() {
        if (pushed_) {
            env_->PopLocalFrame(nullptr);
        }
    }

    bool pushed() const { return pushed_; }

    // Pops the frame early, handing `ref` on as a local reference of the caller.
    jobject popKeeping(jobject ref) {
        pushed_ = false;
        return env_->PopLocalFrame(ref);
    }

  private:
    JNIEnv* env_;
    bool pushed_;
};

// True when a Java exception was pending; it is cleared either way.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

// Null on a miss, with no exception left pending. Does not log.
jclass lookUpClass(JNIEnv* env, const char* className) {
    AppClassLoader app = appClassLoader();
    if (app.loader == nullptr) {
        jclass found = env->FindClass(className);
        clearException(env);
        return found;
    }
    // ClassLoader.loadClass wants the binary name: dots, not slashes.
    std::string binaryName(className);
    std::replace(binaryName.begin(), binaryName.end(), '/', '.');
    jstring name = env->NewStringUTF(binaryName.c_str());
    if (name == nullptr) {
        clearException(env);
        return nullptr;
    }
    jobject found = env->CallObjectMethod(app.loader, app.loadClass, name);
    bool missed = clearException(env);
    env->DeleteLocalRef(name);
    return missed ? nullptr : static_cast<jclass>(found);
}

// The loader that defined `className` (a local reference) and its loadClass;
// loadClass is null on a miss, which may leave an exception pending.
AppClassLoader definingLoaderOf(JNIEnv* env, const char* className) {
    jclass known = env->FindClass(className);
    if (known == nullptr) {
        return {};
    }
    jclass classClass = env->GetObjectClass(known);
    jmethodID getClassLoader =
        env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    if (getClassLoader == nullptr) {
        return {};
    }
    jobject loader = env->CallObjectMethod(known, getClassLoader);
    if (env->ExceptionCheck() || loader == nullptr) {
        return {};  // a system class: the bootstrap loader has no object
    }
    jclass loaderClass = env->GetObjectClass(loader);
    return AppClassLoader{loader, env->GetMethodID(loaderClass, "loadClass",
                                                   "(Ljava/lang/String;)Ljava/lang/Class;")};
}

// Java's own encoder, so the bytes are standard UTF-8. Null on a failure, which
// may leave an exception pending.
jbyteArray utf8BytesOf(JNIEnv* env, jstring text) {
    jclass stringClass = env->GetObjectClass(text);
    jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    if (getBytes == nullptr) {
        return nullptr;
    }
    jstring charset = env->NewStringUTF("UTF-8");
    if (charset == nullptr) {
        return nullptr;
    }
    return static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset));
}

// Java's own decoder: malformed bytes become U+FFFD. Null on a failure, which
// may leave an exception pending.
jobject stringFromUtf8(JNIEnv* env, const std::string& utf8) {
    auto length = static_cast<jsize>(utf8.size());
    jbyteArray bytes = env->NewByteArray(length);
    if (bytes == nullptr) {
        return nullptr;
    }
    env->SetByteArrayRegion(bytes, 0, length, reinterpret_cast<const jbyte*>(utf8.data()));
    jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr) {
        return nullptr;
    }
    jmethodID fromBytes = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
    if (fromBytes == nullptr) {
        return nullptr;
    }
    jstring charset = env->NewStringUTF("UTF-8");
    if (charset == nullptr) {
        return nullptr;
    }
    return env->NewObject(stringClass, fromBytes, bytes, charset);
}

}  // namespace

void setJavaVM(JavaVM* vm) {
    static std::atomic<JavaVM*> firstVm{nullptr};
    if (vm != nullptr) {
        JavaVM* none = nullptr;
        firstVm.compare_exchange_strong(none, vm);
        assert(firstVm.load() == vm && "a process has one Java VM");
    }
    g_vm.store(vm);
}

JavaVM* getJavaVM() {
    return g_vm.load();
}

JNIEnv* getEnv() {
    JavaVM* vm = g_vm.load();
    if (vm == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    jint status = vm->GetEnv(&env, kJniVersion);
    if (status == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    if (status != JNI_EDETACHED) {
        log("JNI: GetEnv failed with %d", static_cast<int>(status));
        return nullptr;
    }
    status = vm->AttachCurrentThread(&env, nullptr);
    if (status != JNI_OK) {
        log("JNI: cannot attach this thread to the Java VM (%d)", static_cast<int>(status));
        return nullptr;
    }
    t_attachedThread.vm = vm;
    return static_cast<JNIEnv*>(env);
}

bool captureClassLoader(const char* knownClassName) {
    JNIEnv* env = getEnv();
    if (env == nullptr) {
        log("JNI: no Java VM to capture the class loader of %s", knownClassName);
        return false;
    }
    if (appClassLoader().loader != nullptr) {
        return true;
    }
    // Java runs here (static initialisers, the loader itself), so the mutex is
    // only taken to publish the result.
    LocalFrame frame(env);
    AppClassLoader found =
        frame.pushed() ? definingLoaderOf(env, knownClassName) : AppClassLoader{};
    jobject global = found.loadClass ? env->NewGlobalRef(found.loader) : nullptr;
    if (clearException(env) || global == nullptr) {
        log("JNI: cannot capture the class loader of %s", knownClassName);
        return false;
    }
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    if (g_appClassLoader.loader != nullptr) {
        env->DeleteGlobalRef(global);  // another thread got there first
        return true;
    }
    g_appClassLoader = AppClassLoader{global, found.loadClass};
    return true;
}

jclass findClass(const char* className) {
    JNIEnv* env = getEnv();
    if (env == nullptr) {
        log("JNI: class %s not found: no Java VM", className);
        return nullptr;
    }
    jclass found = lookUpClass(env, className);
    if (found == nullptr) {
        log("JNI: class %s not found", className);
    }
    return found;
}

StaticMethod::StaticMethod(StaticMethod&& other) noexcept
    : env(std::exchange(other.env, nullptr)),
      classId(std::exchange(other.classId, nullptr)),
      methodId(std::exchange(other.methodId, nullptr)),
      ok(std::exchange(other.ok, false)) {}

StaticMethod& StaticMethod::operator=(StaticMethod&& other) noexcept {
    if (this != &other) {
        StaticMethod old(std::move(*this));
        env = std::exchange(other.env, nullptr);
        classId = std::exchange(other.classId, nullptr);
        methodId = std::exchange(other.methodId, nullptr);
        ok = std::exchange(other.ok, false);
    }
    return *this;
}

StaticMethod::~StaticMethod() {
    if (classId != nullptr) {
        env->DeleteLocalRef(classId);
    }
}

StaticMethod findStaticMethod(const char* className, const char* methodName,
                              const char* signature) {
    StaticMethod found;
    JNIEnv* env = getEnv();
    if (env == nullptr) {
        log("JNI: static method %s.%s%s not found: no Java VM", className, methodName, signature);
        return found;
    }
    jclass classId = lookUpClass(env, className);
    if (classId == nullptr) {
        log("JNI: static method %s.%s%s not found: no such class", className, methodName,
            signature);
        return found;
    }
    jmethodID methodId = env->GetStaticMethodID(classId, methodName, signature);
    if (methodId == nullptr) {
        clearException(env);
        env->DeleteLocalRef(classId);
        log("JNI: static method %s.%s%s not found: no such method", className, methodName,
            signature);
        return found;
    }
    found.env = env;
    found.classId = classId;
    found.methodId = methodId;
    found.ok = true;
    return found;
}

std::string toUtf8String(JNIEnv* env, jstring text) {
    if (env == nullptr || text == nullptr) {
        return {};
    }
    LocalFrame frame(env);
    jbyteArray bytes = frame.pushed() ? utf8BytesOf(env, text) : nullptr;
    if (clearException(env) || bytes == nullptr) {
        log("JNI: cannot convert a Java string to UTF-8");
        return {};
    }
    std::string utf8(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()),
                            reinterpret_cast<jbyte*>(&utf8[0]));
    return utf8;
}

jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    if (env == nullptr) {
        return nullptr;
    }
    if (utf8.size() > static_cast<size_t>(INT_MAX)) {
        log("JNI: a string of %zu bytes is too long for Java", utf8.size());
        return nullptr;
    }
    LocalFrame frame(env);
    jobject text = frame.pushed() ? stringFromUtf8(env, utf8) : nullptr;
    if (clearException(env) || text == nullptr) {
        log("JNI: cannot convert UTF-8 to a Java string");
        return nullptr;
    }
    return static_cast<jstring>(frame.popKeeping(text));
}

}  // namespace jni
}  // namespace eng
