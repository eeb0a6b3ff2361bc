#pragma once

#include "engine/scene/scene.h"

// The song lists shown on the song-selection screen's first two tabs: the
// common and the rare songs, one page class per list and interface style.
// For now empty pages; the lists themselves replace them.
class MusicCommon : public eng::Layer {
  public:
    // Null (after deleting it) when init fails.
    static MusicCommon* create();
};

class MusicRare : public eng::Layer {
  public:
    static MusicRare* create();
};

class CMusicCommon : public eng::Layer {
  public:
    static CMusicCommon* create();
};

class CMusicRare : public eng::Layer {
  public:
    static CMusicRare* create();
};
