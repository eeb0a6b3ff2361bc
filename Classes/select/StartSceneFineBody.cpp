// The fine style's title body: the layout, the turning star and the equaliser.
#include "data/MusicManager.h"
#include "engine/action/composite_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/sprite.h"
#include "engine/ui/layout/layout_reader.h"
#include "select/RowSprite.h"
#include "select/StartScene.h"

namespace {

const char* const kStarImage = "image/Bt_QLStart_Xingxing.png";
constexpr float kStarTurnSeconds = 1.2f;
constexpr int kLowerBarKind = 1;
constexpr int kUpperBarKind = 2;
constexpr float kFirstBarX = 20;
constexpr float kBarSpacing = 40;
constexpr float kBarEdgeGap = 10;
constexpr int kBarZOrder = -1;  // behind the layout
constexpr int kPushesPerNote = 5;

}  // namespace

void StartScene::Wbody() {
    eng::Node* root = eng::ui::LayoutReader::createNode(kLayoutFile);
    // bodyRoot_ and titleArt_ then stay null, which onTaskCloseListener() checks for.
    if (root == nullptr) {
        return;  // logged by the reader; the bars still show
    }
    addChild(root);
    bodyRoot_ = root;
    titleArt_ = root->getChildByTag(TAG_TITLE_ART);

    // The cast gives null for a missing child as well as for one that is no widget; the bind
    // functions log both.
    auto* start = dynamic_cast<eng::ui::Widget*>(root->getChildByTag(TAG_START_BUTTON));
    bindStartButton(start);
    bindTaskButton(dynamic_cast<eng::ui::Widget*>(root->getChildByTag(TAG_TASK_BUTTON)));
    if (start == nullptr) {
        return;
    }
    if (eng::Sprite* star = eng::Sprite::create(kStarImage)) {
        // As a child of the button the star is placed in the button's own space, where half its
        // size is the centre.
        const eng::Size size = start->getContentSize();
        star->setPosition(size.width / 2, size.height / 2);
        // Each round is a full turn, so it ends at the angle where the next begins and the loop
        // shows no jump.
        star->runAction(
            eng::RepeatForever::create(eng::RotateBy::create(kStarTurnSeconds, -360)));
        start->addChild(star);
    }
}

void StartScene::infoRow() {
    for (int i = 0; i < kBarsPerRow; ++i) {
        if (RowSprite* bar = RowSprite::create(kLowerBarKind)) {
            // The first bar stands at x 20 and the sixteenth at 620.
            bar->setPosition(kFirstBarX + kBarSpacing * float(i), kBarEdgeGap);
            addChild(bar, kBarZOrder);
            // Keys run from 1 to match the random draw in setRowSprite(). A bar that could not be
            // created leaves its key out.
            lowerRow_[i + 1] = bar;
        }
    }
    for (int j = 0; j < kBarsPerRow; ++j) {
        if (RowSprite* bar = RowSprite::create(kUpperBarKind)) {
            bar->setPosition(kFirstBarX + kBarSpacing * float(j), winSize_.height - kBarEdgeGap);
            bar->setScale(1, -1);  // grows downwards
            addChild(bar, kBarZOrder);
            upperRow_[j + 1] = bar;
        }
    }
}

void StartScene::setRowSprite() {
    const NoteInfo& tile = MusicManager::getInstance()->getNoteInfo();
    // update() calls this per frame; the flip tells a new tile from the one already shown, so a
    // held tile pushes the bars once.
    if (tile.flip == lastDemoToggle_) {
        return;
    }
    lastDemoToggle_ = tile.flip;
    eng::Random& random = eng::random();
    for (int note = 0; note < tile.noteCount; ++note) {
        // A tile of three notes makes 15 pushes in each row. Every push draws its bar afresh, so
        // one bar may be hit repeatedly.
        for (int push = 0; push < kPushesPerNote; ++push) {
            if (RowSprite* lower = getLowerBar(random.intInRange(1, kBarsPerRow))) {
                lower->addVisibleNumber(random.intInRange(6, 10));
            }
            if (RowSprite* upper = getUpperBar(random.intInRange(1, kBarsPerRow))) {
                upper->addVisibleNumber(random.intInRange(5, 10));
            }
        }
    }
}
