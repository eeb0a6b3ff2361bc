/*
 * Builds the play screen's display and updates it from the numbers it is given. init loads the
 * armature files, then makes the pause button, the progress bar, the score and speed labels and,
 * for the classic style, the combo widgets. comboManager starts the show for round combos and
 * clears perfectReady_; the show's own actions lead through onPerfectEnd to onEnd, which sets the
 * flag again. While it is clear, further combo calls change nothing, so that chain of actions must
 * be allowed to finish.
 */
#include "game/MainGameUi.h"

#include <cstdio>

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/MusicManager.h"
#include "data/MusicOpern.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "engine/ui/button.h"
#include "game/MainGame.h"
#include "game/StylePictures.h"

namespace {

const char* const kGoodArmatureFile = "style_classic_res/good.ExportJson";
const char* const kPerfectArmatureFile = "style_classic_res/perfect.ExportJson";
const char* const kDigitsFont = "fonts/qlziti.fnt";
constexpr float kPerfectSpeedScale = 2.0f;
// Used on the way in and on the way out, so the number comes back to the same resting place.
constexpr float kPerfectDrop = 5;

// A bitmap-font label; a system-font one (logged) when the font cannot be
// read, so the HUD still shows its numbers.
eng::Label* digitsLabel(const std::string& text) {
    if (eng::Label* label = eng::Label::createWithBMFont(kDigitsFont, text)) {
        return label;
    }
    eng::log("MainGameUi: %s unusable, the numbers use the system font", kDigitsFont);
    return eng::Label::createWithSystemFont(text, "Arial", 56);
}

}  // namespace

MainGameUi* MainGameUi::create() {
    return eng::createAutoreleased<MainGameUi>([](MainGameUi& layer) { return layer.init(); });
}

bool MainGameUi::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    eng::ui::ArmatureDataManager& armatures = eng::ui::ArmatureDataManager::instance();
    // Both files are registered before buildComboWidgets creates the armatures named in them; the
    // destructor unregisters the same two.
    armatures.addArmatureFileInfo(kGoodArmatureFile);
    armatures.addArmatureFileInfo(kPerfectArmatureFile);
    winSize_ = eng::Director::getInstance()->getWinSize();
    rowsPassed_ = 0;
    hudButtons_.clear();

    const GameType type = DekaronDataManager::getInstance()->getGameType();
    DataManager* data = DataManager::getInstance();
    const int style = data->getStyle();
    const bool classicStyle = style == STYLE_CLASSIC;
    const bool handSpeed = type == GameType::HandSpeed;
    const float W = winSize_.width;
    const float H = winSize_.height;

    pauseButton_ = eng::ui::Button::create(stylePicture(style, "Bt_QLZanTing.png"));
    pauseButton_->setAnchorPoint(eng::Vec2(0, 0.5f));
    pauseButton_->setPosition(0, H - 50);
    addChild(pauseButton_, 0);
    // Shown only in Classic and only once the newbie guide is finished; in other cases the button
    // exists but is invisible.
    pauseButton_->setVisible(type == GameType::Classic && data->isFinishNewbieGuide());

    buildProgress(style, handSpeed);

    eng::Sprite* plate = eng::Sprite::create(stylePicture(style, "Sp_QLDeFenDi.png"));
    // Computed even if the plate's picture is missing, since the labels and combo widgets are
    // placed by it.
    const eng::Vec2 platePosition(W / 2, H - 50);
    if (plate) {
        plate->setPosition(platePosition);
        addChild(plate, 0);
    }

    if (classicStyle) {
        scoreLabel_ = eng::Label::createWithSystemFont("0", "Arial", 56);
        scoreLabel_->setTextColor(eng::Color4B(255, 0, 0, 255));
    } else {
        scoreLabel_ = digitsLabel("0");
    }
    scoreLabel_->setPosition(platePosition);
    addChild(scoreLabel_, 9);
    scoreLabel_->setScale(0.7f);
    // Score and speed labels share one spot and exactly one is visible. Both are built in every
    // mode, so rushScore and setSpeedLab can write without asking which mode runs.
    scoreLabel_->setVisible(!handSpeed);

    speedLabel_ = digitsLabel("00.00/s");
    speedLabel_->setPosition(platePosition);
    addChild(speedLabel_, 9);
    speedLabel_->setScale(0.6f);
    speedLabel_->setVisible(handSpeed);

    if (classicStyle) {
        buildComboWidgets(platePosition);
    }

    pauseButton_->addClickEventListener([this](eng::Ref*) { onPauseClicked(); });
    hudButtons_.push_back(pauseButton_);
    return true;
}

void MainGameUi::buildProgress(int style, bool handSpeed) {
    const float W = winSize_.width;
    const float H = winSize_.height;
    const bool classicStyle = style == STYLE_CLASSIC;
    // Only a width of exactly 640 takes the plain pictures; any other width takes the "_ipad"
    // ones.
    const std::string ending = W == 640 ? ".png" : "_ipad.png";
    const std::string barPicture = stylePicture(style, "Sp_QLloading" + ending);
    // The classic track is the bar's own picture, tinted darker.
    const std::string trackPicture =
        classicStyle ? barPicture : stylePicture(style, "Sp_QLloadingDi" + ending);
    eng::Sprite* track = eng::Sprite::create(trackPicture);
    if (track) {
        track->setPosition(W / 2, H - 5);
        addChild(track, 0);
    }
    eng::Sprite* bar = eng::Sprite::create(barPicture);
    if (classicStyle) {
        if (track) {
            track->setColor(eng::Color3B(51, 51, 51));
        }
        if (bar) {
            bar->setColor(eng::Color3B(163, 216, 255));
        }
    }
    // Null with a missing picture (logged by the sprite); setProgress copes.
    progressBar_ = bar ? eng::ProgressTimer::create(bar) : nullptr;
    if (progressBar_) {
        progressBar_->setType(eng::ProgressTimer::Type::kBar);
        progressBar_->setMidpoint(eng::Vec2(0, 1));
        // The bar grows in width only, from its left edge, and keeps its full height.
        progressBar_->setBarChangeRate(eng::Vec2(1, 0));
        progressBar_->setPercentage(0);
        progressBar_->setPosition(W / 2, H - 5);
        addChild(progressBar_, 999);
        // HandSpeed hides the bar but not the track, and setProgress still counts its rows.
        progressBar_->setVisible(!handSpeed);
    }
}

void MainGameUi::buildComboWidgets(const eng::Vec2& platePosition) {
    const float W = winSize_.width;
    const float H = winSize_.height;

    greatNode_ = eng::Node::create();
    // Lets the fades run on the node reach the label inside it; without this the text would ignore
    // the node's opacity.
    greatNode_->setCascadeOpacityEnabled(true);
    greatNode_->setOpacity(0);
    greatNode_->setPosition(0, platePosition.y);
    addChild(greatNode_, 0);
    greatLabel_ =
        eng::Label::createWithSystemFont("GREAT", "Verdana-Bold", 32, eng::Size(),
                                         eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    greatLabel_->setTextColor(eng::Color4B(110, 211, 114, 255));
    greatLabel_->setPosition(0.875f * W, 0);
    greatNode_->addChild(greatLabel_, 9);

    perfectArmature_ = eng::ui::Armature::create("perfect");
    const float perfectX = 0.875f * W;
    if (perfectArmature_) {
        perfectArmature_->setPosition(perfectX, H - 36);
        addChild(perfectArmature_, 9);
    }

    perfectLabel_ = eng::Label::createWithSystemFont("200", "Verdana-Bold", 34);
    perfectLabel_->setTextColor(eng::Color4B(63, 187, 234, 255));
    perfectLabel_->setOpacity(0);
    perfectLabel_->setAnchorPoint(eng::Vec2(0.5f, 0));
    // Kept as a field because each show sets its starting point from it. At a height of 960 the
    // number rests at y = 874.
    perfectLabelPosition_ = eng::Vec2(perfectX, H - 86);
    perfectLabel_->setPosition(perfectLabelPosition_);
    addChild(perfectLabel_, 9);

    judgeArmature_ = eng::ui::Armature::create("good");
    if (judgeArmature_) {
        judgeArmature_->setPosition(platePosition.x, platePosition.y - 80);
        addChild(judgeArmature_, 9);
    }
}

MainGameUi::~MainGameUi() {
    eng::ui::ArmatureDataManager& armatures = eng::ui::ArmatureDataManager::instance();
    armatures.removeArmatureFileInfo(kGoodArmatureFile);
    armatures.removeArmatureFileInfo(kPerfectArmatureFile);
}

// Buttons go off whether or not the parent is a MainGame, and they stay off until
// buttonDisable(true) is called.
void MainGameUi::onPauseClicked() {
    MusicManager::getInstance()->playButton();
    if (auto* game = dynamic_cast<MainGame*>(getParent())) {
        game->pauseGame();
    }
    buttonDisable(false);
}

void MainGameUi::rushScore(int score) {
    scoreLabel_->setString(std::to_string(score));
}

void MainGameUi::setProgress() {
    // Counts even without a bar, because getRowsPassed reports this number. The check on rows
    // avoids dividing by zero when no score is parsed: 10 rows passed of 50 give 20 percent.
    rowsPassed_ += 1;
    const size_t rows = MusicOpern::GetInstance()->getBigTiles().size();
    if (progressBar_ && rows > 0) {
        progressBar_->setPercentage(float(rowsPassed_) / float(rows) * 100.0f);
    }
}

void MainGameUi::setSpeedLab(float speed) {
    char text[32];
    // The size limit cuts an overlong text instead of writing past the buffer. A speed of 3.456
    // shows as "3.46/s".
    std::snprintf(text, sizeof text, "%.2f/s", double(speed));
    speedLabel_->setString(text);
}

void MainGameUi::buttonDisable(bool enabled) {
    for (eng::ui::Button* button : hudButtons_) {
        button->setTouchEnabled(enabled);
    }
}

void MainGameUi::comboManager(int combo) {
    // greatNode_ is made only in buildComboWidgets, so a non-null one also means that greatLabel_
    // and perfectLabel_ exist. The armatures can still be null and are checked one by one.
    if (combo <= 0 || !greatNode_) {
        return;
    }
    if (combo < 10) {
        if (!perfectReady_) {
            return;
        }
        // Cancels the fade of the previous GREAT, which would otherwise go on dimming the new
        // text.
        greatNode_->stopAllActions();
        greatNode_->setOpacity(255);
        greatLabel_->setString("GREAT\n " + std::to_string(combo));
        greatNode_->runAction(
            eng::Sequence::create({eng::DelayTime::create(0.2f), eng::FadeOut::create(0.7f)}));
        return;
    }
    // A combo of 20 passes, while 37 leaves a remainder of 7 and returns. A round number reached
    // during a running show is skipped, not queued.
    if (combo % 10 != 0 || !perfectReady_) {
        return;
    }
    greatNode_->setOpacity(0);
    // From here until onEnd no other show or GREAT can start. The stopAllActions below therefore
    // cannot cut off a running show and leave the flag false for good.
    perfectReady_ = false;
    if (perfectArmature_) {
        perfectArmature_->getAnimation()->pause();
    }
    perfectLabel_->stopAllActions();
    perfectLabel_->setString(std::to_string(combo));
    if (perfectArmature_) {
        perfectArmature_->getAnimation()->play("ruhua", -1, 0);
        perfectArmature_->getAnimation()->setSpeedScale(kPerfectSpeedScale);
    }
    perfectLabel_->setScaleY(0.5f);
    // This sequence sets the show's length: 0.1 + 0.02 + 0.02 + 0.5 = 0.64 s before onPerfectEnd.
    // The move and the fade started below run beside it and trigger nothing.
    perfectLabel_->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.1f, 1, 1.2f), eng::ScaleTo::create(0.02f, 1, 0.9f),
         eng::ScaleTo::create(0.02f, 1, 1), eng::DelayTime::create(0.5f),
         eng::CallFunc::create([this] { onPerfectEnd(); })}));
    // From the resting place, so an interrupted drop never accumulates.
    perfectLabel_->setPosition(perfectLabelPosition_ - eng::Vec2(0, kPerfectDrop));
    perfectLabel_->runAction(eng::MoveBy::create(0.1f, eng::Vec2(0, kPerfectDrop)));
    // Starts from invisible so that the fade-in has its full range; the last show's exit faded it
    // out as well.
    perfectLabel_->setOpacity(0);
    perfectLabel_->runAction(eng::FadeIn::create(0.1f));
}

void MainGameUi::playEffect(const std::string& name) {
    if (judgeArmature_) {
        judgeArmature_->getAnimation()->play(name);
    }
}

// Shrinking and fading run beside the move sequence, whose 0.05 + 0.01 = 0.06 s decide when onEnd
// is called. The two moves cancel out, so the label ends where it rested.
void MainGameUi::onPerfectEnd() {
    if (perfectArmature_) {
        perfectArmature_->getAnimation()->play("chuhua", -1, 0);
        perfectArmature_->getAnimation()->setSpeedScale(kPerfectSpeedScale);
    }
    perfectLabel_->runAction(eng::ScaleTo::create(0.05f, 1, 0.5f));
    perfectLabel_->runAction(eng::FadeOut::create(0.05f));
    perfectLabel_->runAction(
        eng::Sequence::create({eng::MoveBy::create(0.05f, eng::Vec2(0, -kPerfectDrop)),
                               eng::MoveBy::create(0.01f, eng::Vec2(0, kPerfectDrop)),
                               eng::CallFunc::create([this] { onEnd(); })}));
}

// The only place that makes the show available again; if the exit sequence were stopped early,
// comboManager would stay silent.
void MainGameUi::onEnd() {
    perfectReady_ = true;
}
