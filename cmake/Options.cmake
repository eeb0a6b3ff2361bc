# Build switches shared by ./play, ./test and .ci/run.
option(TILES_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
option(TILES_BENCH "Build the benchmark programs" ON)
option(TILES_TSAN "Build with the thread sanitizer (the bridge's cross-thread tests)" OFF)
