#pragma once

#include <string>
#include <vector>

#include "data/DekaronDataManager.h"
#include "engine/base/ref.h"
#include "meta/PlayerLayer.h"

// A player card that records what its name and portrait windows tell it.
class RecordingCard : public PlayerLayer {
  public:
    static RecordingCard* create() {
        return eng::createAutoreleased<RecordingCard>([](RecordingCard& card) { return card.init(); });
    }
    void updateUserName() override { names.push_back(DekaronDataManager::getInstance()->getUserName()); }
    void updateUserHead(int imageId) override { heads.push_back(imageId); }

    std::vector<std::string> names;  // the stored name at each call
    std::vector<int> heads;
};
