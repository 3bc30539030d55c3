# Shared by the project's scripts (sourced, not run). Those that build something long once into a cache
# run it in stages: the terminal gets one line per stage, the compilers' output goes to a log file, and a
# failed stage shows the end of that log.

# Where `stage` writes what the commands print; the sourcing script sets it.
stage_log=/dev/null

# stage DESCRIPTION COMMAND [ARGUMENT...]: tells the stage on the terminal (standard error, which a
# caller that reads the printed folder leaves alone), runs the command with its output in the log, and
# ends the script when it fails.
stage() {
    local what=$1
    shift
    echo "$(basename "$0"): $what" >&2
    echo "=== $what" >>"$stage_log"
    if ! "$@" >>"$stage_log" 2>&1; then
        echo "$(basename "$0"): failed: $what. The last lines of $stage_log:" >&2
        tail -n 20 "$stage_log" >&2
        exit 1
    fi
}

# install_missing PACKAGE...: installs, from Debian's registry, the packages that are not installed yet.
install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    stage "installing ${missing[*]}" apt_install "${missing[@]}"
}

apt_install() {
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo=sudo
    $sudo apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$@"
}

# hold_lock FILE: one build at a time; a second run waits, saying so, and then finds the cache complete.
hold_lock() {
    exec 9>"$1"
    if ! flock -n 9; then
        echo "$(basename "$0"): another build of the same is running; waiting for it (lock $1)" >&2
        flock 9
    fi
}

# start_display FOLDER: starts a virtual display of our own, whose server writes the number it picked into
# FOLDER/display, and points DISPLAY and Qt at it; the caller kills $xvfb_pid when done.
start_display() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do [[ -s "$1/display" ]] && break; sleep 0.1; done
    [[ -s "$1/display" ]] || { echo "$(basename "$0"): Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$1/display")" QT_QPA_PLATFORM=xcb
}
