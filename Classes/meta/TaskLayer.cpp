#include "meta/TaskLayer.h"

TaskLayer* TaskLayer::create() {
    return eng::createAutoreleased<TaskLayer>([](TaskLayer& win) { return win.init(); });
}

void TaskLayer::close() {
    // Taken out first: the call-back may reach this window again.
    std::function<void()> onClose = std::move(onClose_);
    onClose_ = nullptr;
    if (onClose) {
        onClose();
    }
    StandInWin::close();
}
