#pragma once

#include <string>
#include <vector>

#include "engine/base/color.h"

// Records of the music, instrument and challenge tables. JsonManager creates
// and owns every record for the whole run; callers only read them. A field
// whose column is missing or of the wrong JSON type keeps the default shown.

// Configure.json: one catalogue entry. Type 3 is a rare song, anything else common.
struct DataConfigure {
    int ID = 0;       // catalogue id
    int MusicID = 0;  // Music.json key; also the id of the song's stored progress
    int Limit = 0;    // player level that opens the song
    int UnlockPrice = 0;
    int UnlockType = 0;  // 1: opens by itself at Limit
    int Exp = 0;
    int ExtraExp = 0;
    int Reward = 0;
    int MaxPoint = 0;  // the 100 % score of a classic game
    int Type = 0;
    int New = 0;  // 2: shown with a "New" badge
};

// Music.json: one song. The speed-step lists and the colour list run in
// parallel, one element per speed step.
struct DataMusic {
    int MusicID = 0;
    std::string Name;
    std::string Author;
    int Difficulty = 0;         // 1..5
    std::string PianoSpectrum;  // score "musicXML/" + PianoSpectrum + ".xml"
    int Speed = 0;              // base speed, x 10 design pixels per second
    int NoteNum = 0;            // notes that may sound at once
    std::vector<int> speedUpPercents;
    std::vector<int> speedUpSpeeds;
    std::vector<eng::Color3B> backgroundUpColors;
    eng::Color3B backgroundColor = eng::Color3B::black();
    int AchievementID = 0;  // Order of the achievement fed by this song's stars
    int NormalNum = 0;      // full-combo bonus before the divisor
};

// Covermusic.json: one demo song of the title screen (id is a catalogue id).
struct DataCoverMusic {
    int id = 0;
    int music_speed = 0;  // milliseconds before each demo note sounds
    int up_speed = 0;     // milliseconds
    int down_speed = 0;   // milliseconds
};

// Musical_Instruments.json: one instrument (101 piano, 102 chiptune, 103 ocarina).
struct DataInstrument {
    int ID = 0;
    std::string name;
    int type = 0;        // 3: sold for gems
    float price = 0;     // gems; 0 = free, never locked
    int available = -1;  // 0: not offered
};

// CompetitiveMode.json: one challenge song; the id range names the mode.
struct DataCompetitive {
    int ID = 0;
    int MusicID = 0;
    int Type = 0;
    int SpeedPVP = 0;  // percent of the song's speeds
    int MaxPoint = 0;  // the 100 % score of a challenge game
};

// DekaronMode.json: one challenge mode (101 HandSpeed, 102 ZeroError, 103 StarChallenge).
struct DataDekaronMode {
    int ID = 0;
    std::string title;
    std::string explain;
    std::string explain2;
    std::string explain3;
    std::string explain4;
    int level = 0;       // player level the mode needs
    int circle = 0;      // cycle length, seconds
    int interval = 0;    // open part at the start of each cycle, seconds
    int begin_time = 0;  // local seconds at which cycle 0 starts
    std::string icon;
};

// Box.json: one StarChallenge reward box.
struct DataRewardBox {
    int ID = 0;
    int Stars = 0;
    std::string Icon;
    int Num = 0;     // random play-item draws
    int Random = 0;  // upper bound of the random bonus
};

// DekaronReward.json: one line of a challenge reward table.
struct DataRewardExplain {
    int ID = 0;
    std::string Rank;
    int Reward = 0;
};
