# shellcheck shell=bash
# Sourced by the scripts that build: $jobs, the parallel jobs (OSRIC_JOBS, or
# every core), and configure_preset, a configure through CMakePresets.json.

jobs=${OSRIC_JOBS:-$(nproc)}

# configure_preset PRESET DIR [CMAKE-OPTION...]: cmake --preset PRESET into DIR.
# A tree an older checkout made with another generator (Make) is configured
# afresh: CMake cannot change the generator of a tree.
configure_preset() {
    local preset=$1 dir=$2 fresh=()
    shift 2
    if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
        fresh=(--fresh)
    fi
    cmake --preset "$preset" -B "$dir" "${fresh[@]}" "$@"
}
