#pragma once

// The tabs of the song-selection screen, which SceneManager remembers across
// screens; 0 (no tab shown yet) counts as SONG_TAB_COMMON.
enum SongListTab {
    SONG_TAB_COMMON = 1,
    SONG_TAB_RARE = 2,
    SONG_TAB_DEKARON = 3,
};
