// The UI kit's test scene in the desktop host, window or headless:
//   kit_screenshot [--classic] [desktop host options]
// shows every piece of the kit at once (the fine style unless --classic);
// with --screenshot FILE it saves the frame after --frames frames and exits.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/Base/kit_scene.h"
#include "data/DataManager.h"
#include "data/PlayerTypes.h"
#include "desktop_host.h"
#include "engine/action/instant_actions.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto classic = std::find(args.begin(), args.end(), "--classic");
    const int style = classic == args.end() ? STYLE_FINE : STYLE_CLASSIC;
    if (classic != args.end())
        args.erase(classic);
    host::HostOptions options;
    std::string error;
    if (!host::parseHostOptions(args, &options, &error)) {
        std::fprintf(stderr, "%s\nusage: kit_screenshot [--classic] [OPTIONS]\n%s", error.c_str(),
                     host::hostOptionsUsage());
        return 2;
    }
    host::HostedApp kit;
    kit.start = [style] {
        eng::Scene* scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        // The kit needs its scene running, which it is from the first frame on.
        scene->runAction(eng::CallFunc::create([scene, style] {
            DataManager::getInstance()->setStyle(style);
            kit_scene::addKit(scene);
        }));
    };
    return host::runDesktopHost(options, kit);
}
