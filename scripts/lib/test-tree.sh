# Sourced by the scripts that build the test tree: the one configuration the
# tests and their goldens are made with.

# configure_test_tree <build folder> <grouped ON|OFF>
# Optimised a little, as the sanitizers advise: the suites run about twice as
# fast as at -O0 and the reports keep their lines. A non-PIE link leaves the
# loader none of the two million relocations a suite's executable carried,
# most of each test process's start-up.
configure_test_tree() {
  cmake -S . -B "$1" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-g -O1" \
    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DCMAKE_EXE_LINKER_FLAGS=-no-pie \
    -DQM_SANITIZE=ON \
    -DQM_BUILD_TESTS=ON \
    -DQM_TEST_GROUPED="$2"
}

# No display and no sound card: the offscreen and dummy drivers. Mesa's
# software rasteriser draws on the calling thread: CTest already runs one
# test per core, and no rasteriser threads outlive a test.
use_headless_drivers() {
  export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
  export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
}
