#!/usr/bin/env bash
# The compositor half of scripts/test-wayland.sh, run as an unprivileged user: starts sway
# headless with a virtual keyboard, runs the compositor paste tests under it, then under
# weston nested in sway (weston keeps a copy of every selection its owner releases).
# Usage: wayland-session.sh BUILD_FOLDER. Says so and succeeds when sway cannot start here.
# QUORVEL_WAYLAND_COMPOSITORS=sway leaves weston out.
set -euo pipefail
build="$1"
tests="$build/tests/app/compositor_paste_tests"
runtime="${XDG_RUNTIME_DIR:?XDG_RUNTIME_DIR must name a folder of this user}"
logs="$runtime/logs"
mkdir -p "$logs"

started=()
stop_started() {
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
}
trap stop_started EXIT

# Waits up to 15 s for a file to appear; false when it does not.
wait_for() {
    for _ in $(seq 150); do
        [ -e "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

run_tests() {
    local name="$1"
    shift
    echo "== compositor paste tests under $name"
    env "$@" QT_QPA_PLATFORM=wayland "$tests" || {
        echo "compositor paste tests failed under $name; its log:" >&2
        tail -n 30 "$logs/$name.log" >&2 || true
        return 1
    }
}

# sway tells which display it made by writing it from its own session.
cat >"$runtime/sway.conf" <<CONFIG
output HEADLESS-1 resolution 1280x1024
exec echo "\$WAYLAND_DISPLAY" > "$runtime/sway-display"
CONFIG
env -u WAYLAND_DISPLAY -u DISPLAY WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman sway --config "$runtime/sway.conf" >"$logs/sway.log" 2>&1 &
started+=($!)
if ! wait_for "$runtime/sway-display"; then
    echo "SKIPPED: the Wayland paste tests: sway could not start here. Its log:"
    tail -n 20 "$logs/sway.log"
    exit 0
fi
sleep 0.2 # the file is written before its line ends
sway_display="$(cat "$runtime/sway-display")"

# A keyboard for the seat (a headless compositor has none): a virtual one that waits, so
# that windows get the keyboard focus; the tests type with keyboards of their own.
start_keyboard() {
    WAYLAND_DISPLAY="$sway_display" wtype -s 1000000 >>"$logs/keyboard.log" 2>&1 &
    keyboard=$!
    started+=("$keyboard")
    sleep 0.5
}

start_keyboard
run_tests sway WAYLAND_DISPLAY="$sway_display"
case " ${QUORVEL_WAYLAND_COMPOSITORS:-sway weston} " in
*" weston "*) ;;
*) exit 0 ;;
esac

# weston's nested backend starts only on a seat without a keyboard yet: it gets one after.
kill "$keyboard"
wait "$keyboard" 2>/dev/null || true
WAYLAND_DISPLAY="$sway_display" weston --backend=wayland-backend.so --socket=quorvel-weston \
    --width=1280 --height=1024 >"$logs/weston.log" 2>&1 &
started+=($!)
if ! wait_for "$runtime/quorvel-weston"; then
    echo "weston did not start inside sway; its log:" >&2
    tail -n 30 "$logs/weston.log" >&2
    exit 1
fi
sleep 1 # its shell client
start_keyboard
run_tests weston WAYLAND_DISPLAY=quorvel-weston QUORVEL_KEYS_DISPLAY="$sway_display"
