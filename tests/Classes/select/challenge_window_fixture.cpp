/*
 * Prepares songs, data files and a pinned clock for the challenge suites, and gives them helpers
 * to search, read and tap the widgets on screen. Writing songs releases the game singletons and
 * forgets the cached song list, so it has to come before anything that reads game data. The
 * readers and the message box tap rest on one recursive search, find, and taps on nodes go through
 * tapOn, which also runs a frame.
 */
#include "Classes/select/challenge_window_fixture.h"

#include "Base/MessageTips.h"
#include "GameSingletons.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/MusicOpern.h"
#include "engine/scene/texture.h"

void ChallengeWindowFixture::SetUp() {
    PlayFixture::SetUp();
    writeChallengeSongs();
    // Comes last because it measures against DataManager, and writing the songs has just released
    // the singletons.
    setNow(kNow);
}

std::vector<ChallengeWindowFixture::ChallengeRow> ChallengeWindowFixture::defaultRows() {
    std::vector<ChallengeRow> rows = {
        {1101, 901, 100}, {2001, 902, 100}, {2101, 903, 100}, {2201, 904, 200}};
    // Gives the ten stages 3001 to 3010 with songs 911 to 920.
    for (int stage = 0; stage < 10; ++stage)
        rows.push_back({3001 + stage, 911 + stage, 100});
    return rows;
}

void ChallengeWindowFixture::writeChallengeSongs() {
    writeChallengeSongs(defaultRows());
}

void ChallengeWindowFixture::writeChallengeSongs(const std::vector<ChallengeRow>& rows) {
    std::vector<TestSong> songs;
    std::string competitive = "[";
    for (const ChallengeRow& row : rows) {
        // The text starts as a lone bracket, so a length above 1 means that a row is already there
        // and a comma is due.
        if (competitive.size() > 1)
            competitive += ",";
        // A row with musicId 0 still gets its competitive entry, but points at 999, for which no
        // song is written here. Rows passed in should therefore not use 999 themselves.
        const int musicId = row.musicId != 0 ? row.musicId : 999;
        const int mode = 100 + row.id / 1000;  // 1xxx HandSpeed, 2xxx ZeroError, 3xxx StarChallenge
        competitive += "{\"ID\":" + std::to_string(row.id) +
                       ",\"MusicID\":" + std::to_string(musicId) +
                       ",\"Type\":" + std::to_string(mode) +
                       ",\"SpeedPVP\":100,\"MaxPoint\":" + std::to_string(row.maxPoint) + "}";
        if (row.musicId == 0)
            continue;
        TestSong song;
        song.musicId = row.musicId;
        song.name = "Song " + std::to_string(row.id);
        songs.push_back(song);
    }
    writeSongs(songs);
    writeFile("English_Json/CompetitiveMode.json", competitive + "]");
    // Both files are on disk by now, so whatever loads after the release reads the new songs.
    releaseGameSingletons();
    // The instrument's notes, which the button sound draws from, as at start-up.
    MusicOpern::GetInstance()->infoMusicMap();
    // The old layer was built from the previous songs; the next songList() call builds another.
    songList_ = nullptr;
}

eng::Layer* ChallengeWindowFixture::songList() {
    if (songList_ == nullptr) {
        runScene(SceneManager::getInstance()->getScene(SceneManager::SCENE_SELECT, false));
        songList_ = SceneManager::getInstance()->getCurSceneLayer();
    }
    return songList_;
}

void ChallengeWindowFixture::setNow(int localSeconds) {
    const int offset =
        DataManager::getInstance()->getCurSystemTime() - static_cast<int>(clock().wallSeconds());
    // DataManager's time differs from the wall clock by an offset, which is taken off first. If
    // the wall reads 1000 and DataManager 4600, the offset is 3600, and a wall time of
    // localSeconds - 3600 makes DataManager report localSeconds.
    clock().setWallSeconds(localSeconds - offset);
}

void ChallengeWindowFixture::startCycle(int mode, int elapsed) {
    setNow(kNow);
    DekaronDataManager::getInstance()->setDekaronStartTimeWithID(mode, kNow - elapsed);
}

eng::Node* ChallengeWindowFixture::find(eng::Node* root,
                                        const std::function<bool(eng::Node*)>& match) {
    // Lets callers pass a lookup that may have failed, such as messageBox(), without a check of
    // their own.
    if (root == nullptr)
        return nullptr;
    if (match(root))
        return root;
    for (eng::Node* child : root->getChildren()) {
        if (eng::Node* found = find(child, match))
            return found;
    }
    return nullptr;
}

std::vector<std::string> ChallengeWindowFixture::texts(eng::Node* root) {
    std::vector<std::string> found;
    // The match never accepts a node, so find walks the whole tree and the texts are collected as
    // a side effect. The root's own text is included, and a null root gives an empty list.
    find(root, [&](eng::Node* node) {
        if (auto* label = dynamic_cast<eng::Label*>(node))
            found.push_back(label->getString());
        else if (auto* text = dynamic_cast<eng::ui::Text*>(node))
            found.push_back(text->getString());
        return false;
    });
    return found;
}

std::string ChallengeWindowFixture::textOf(eng::Node* parent, int tag) {
    auto* text =
        parent != nullptr ? dynamic_cast<eng::ui::Text*>(parent->getChildByTag(tag)) : nullptr;
    return text != nullptr ? text->getString() : "<none>";
}

bool ChallengeWindowFixture::hasText(eng::Node* root, const std::string& text) {
    for (const std::string& shown : texts(root)) {
        if (shown == text)
            return true;
    }
    return false;
}

std::string ChallengeWindowFixture::textureOf(eng::Node* node) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    return sprite != nullptr && sprite->getTexture() != nullptr ? sprite->getTexture()->getPath()
                                                                : "<none>";
}

void ChallengeWindowFixture::tapOn(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    // The middle is taken in the node's own coordinates and then converted, so the positions and
    // scales of its parents are accounted for.
    tap(node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
    stepFrame();
}

eng::Node* ChallengeWindowFixture::messageBox() {
    return director().getRunningScene()->getChildByTag(MessageTips::TAG_MESSAGE_TIPS);
}

void ChallengeWindowFixture::tapMessageOk() {
    // The OK box's answer area holds its "Ok" text.
    eng::Node* ok = find(messageBox(), [](eng::Node* node) {
        auto* label = dynamic_cast<eng::Label*>(node);
        return label != nullptr && (label->getString() == "Ok" || label->getString() == "确定");
    });
    // Guards the getParent call below. A fatal check ends only this helper, and the calling test
    // carries on.
    ASSERT_NE(ok, nullptr);
    tapOn(ok->getParent());
}

int ChallengeWindowFixture::buttonClicks() {
    return static_cast<int>(playedEffects().size());
}

bool ChallengeWindowFixture::playScreenShown() {
    stepSeconds(0.5f);
    return game() != nullptr;
}
