# Shared by ./play, ./test and .ci/run: install what is missing, configure, build.
# Everything here writes to stderr so a command's stdout stays parseable.

TILES_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

tiles_missing_packages() {
    local missing=()
    while read -r pkg; do
        [ -z "$pkg" ] && continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$pkg")
    done < "$TILES_ROOT/cmake/packages.txt"
    echo "${missing[@]:-}"
}

tiles_ensure_packages() {
    local missing
    missing="$(tiles_missing_packages)"
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages: $missing" >&2
        echo "Install them with: sudo apt-get install $missing" >&2
        exit 1
    fi
    echo "Installing: $missing" >&2
    export DEBIAN_FRONTEND=noninteractive
    # shellcheck disable=SC2086
    { apt-get update -qq && apt-get install -y -qq --no-install-recommends $missing; } >&2
}

# tiles_build DIR "TARGET..." [cmake options...]: configure once, then build the named
# targets (and what they depend on) incrementally.
tiles_build() {
    local dir="$1" targets="$2"; shift 2
    if [ ! -f "$TILES_ROOT/$dir/build.ninja" ]; then
        cmake -S "$TILES_ROOT" -B "$TILES_ROOT/$dir" -G Ninja "$@" >&2
    fi
    # shellcheck disable=SC2086
    cmake --build "$TILES_ROOT/$dir" --target $targets >&2
}
