#pragma once

#include "select/SongListPage.h"

// The song lists shown on the song-selection screen's first two tabs, one
// class per list and interface style; each is a SongListPage with its
// variant. create() returns null (after deleting the page) when init fails.
class MusicCommon : public SongListPage {
  public:
    MusicCommon() : SongListPage(musicCommonVariant()) {}
    static MusicCommon* create();
};

class MusicRare : public SongListPage {
  public:
    MusicRare() : SongListPage(musicRareVariant()) {}
    static MusicRare* create();
};

class CMusicCommon : public SongListPage {
  public:
    CMusicCommon() : SongListPage(cMusicCommonVariant()) {}
    static CMusicCommon* create();
};

class CMusicRare : public SongListPage {
  public:
    CMusicRare() : SongListPage(cMusicRareVariant()) {}
    static CMusicRare* create();
};
