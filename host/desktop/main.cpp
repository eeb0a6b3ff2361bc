// The desktop program: the game in a window with sound, or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "GameStart.h"
#include "desktop_host.h"
#include "host/desktop/java/java_part.h"
#include "options.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help is looked for in all the arguments before any is parsed, so "--lang xx --help" prints
    // the usage and returns 0 instead of failing with 2.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: tiles [OPTIONS]\n%s", host::hostOptionsUsage());
            return 0;
        }
    }
    host::HostOptions options;
    std::string error;
    if (!host::parseHostOptions(args, &options, &error)) {
        std::fprintf(stderr, "%s\nusage: tiles [OPTIONS]\n%s", error.c_str(),
                     host::hostOptionsUsage());
        return 2;
    }
    host::HostedApp game;
    // Settled before the start function is built, since the store's timing becomes a VM option at
    // start-up. The lambda copies the value.
    const host::StoreTiming storeTiming =
        host::runsHeadless(options) ? host::StoreTiming::Frames : host::StoreTiming::WallTime;
    game.start = [storeTiming] { host::startGameWithJava(host::kJavaPartJar, storeTiming); };
    game.stop = [] { stopGame(); };
    // Both hooks can be set before the Java part starts: until then they return at once.
    game.beforeFrame = host::javaPartFrameBegins;
    game.awaitsReports = host::javaPartAwaitsStoreAnswers;
    return host::runDesktopHost(options, game);
}
