/*
 * Builds the option list for the Java VM, starts it and hands it to the JNI support code.
 */
#include "engine/backend/jvm/embedded_jvm.h"

#include "engine/base/log.h"
#include "engine/platform/jni_support.h"

namespace eng {

JavaVM* startEmbeddedJavaVM(const std::string& classPath,
                            const std::vector<std::string>& extraOptions, const char* who) {
    std::vector<std::string> texts = {"-Djava.class.path=" + classPath, "-Xrs"};
    texts.insert(texts.end(), extraOptions.begin(), extraOptions.end());
    std::vector<JavaVMOption> options;
    // The options point into the strings' own buffers, so texts must be complete before this loop
    // and outlive the VM's creation; adding a string afterwards could leave dangling pointers.
    for (std::string& text : texts) options.push_back({text.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM does not recognise makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint status = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK) {
        log("%s: the Java VM did not start (%d)", who, static_cast<int>(status));
        return nullptr;
    }
    jni::setJavaVM(vm);
    return vm;
}

}  // namespace eng
