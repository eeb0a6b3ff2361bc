#pragma once

#include <string>
#include <vector>

// Drives the Java test double of the bridge class (tests/java/org/gamehost/cpp/
// BridgeJNI.java) in the test program's JVM. GL (test main) thread only.
namespace bridge_double {

// Starts the test JVM when needed and binds the bridge's native methods.
// False when no VM could start.
bool start();

// The Java calls the double recorded since the last take, oldest first, as
// "name(arg,...)"; forgets them.
std::vector<std::string> takeCalls();
void setVideosReady(bool vungle, bool unityAds);

// One report from a new Java thread, waited for. `kind`: "bought", "owned"
// (first = product id), "failed", "vungle", "unityAds", "picture" (first =
// file, second = link), "back".
void reportOnce(const std::string& kind, const std::string& first = "",
                const std::string& second = "");

// Reporter threads that make every kind of report concurrently (see the Java
// class); started at once, done later.
void startReporters(int threads, int rounds);
bool reportersDone();
void joinReporters();

// Switches Java off for its lifetime (every call takes its miss path).
class NoJavaVM {
  public:
    NoJavaVM();
    ~NoJavaVM();
    NoJavaVM(const NoJavaVM&) = delete;
    NoJavaVM& operator=(const NoJavaVM&) = delete;

  private:
    void* vm_;
};

}  // namespace bridge_double
