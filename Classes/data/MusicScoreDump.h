#pragma once

#include <string>
#include <vector>

#include "data/MusicTypes.h"

// The rows of a parsed score as one pretty-printed JSON object, for
// inspection (the headless host's `score` command):
//   {"rows": [{"segments": [{"isDoubleRow": false, "isRowEnd": true,
//     "isBigTile": false, "isHidden": false, "spaceCode": 16,
//     "notes": [{"path": "Instrment_Piano/C4.mp3", "offset": 0}]}]}]}
// Rows, segments and notes in score order.
std::string dumpScoreRowsAsJson(const std::vector<TileRow>& rows);
