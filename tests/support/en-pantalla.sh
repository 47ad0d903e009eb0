#!/bin/bash
# Runs a test program on an X display of its own, so that it can see what only
# a real display shows (window activation by a window manager, keys that the
# X server sends):
#
#   tests/support/en-pantalla.sh <program> [arguments...]
#
# A virtual X server (Xvfb, on a display number it picks itself) with the
# openbox window manager (unpacked by scripts/openbox-unpacked.sh, never
# installed); the program runs with the xcb platform and finds xdotool on the
# path. Where Xvfb, xdotool or openbox is missing the program does not run:
# the script says what is missing and exits 77, which CTest reports as a
# skipped test.
set -u

skip() {
    echo "SKIPPED: $*"
    exit 77
}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
command -v Xvfb >/dev/null || skip "no Xvfb on this machine (package xvfb)"
command -v xdotool >/dev/null || skip "no xdotool on this machine (package xdotool)"
OB=$("$ROOT/scripts/openbox-unpacked.sh" "${TDQ_OPENBOX_DIR:-$ROOT/build/walk-windows-tools}" 2>/dev/null) ||
    skip "openbox could not be fetched and unpacked (apt-get download openbox)"
OB_LIB=$(dirname "$(find "$OB/usr/lib" -name 'libobt.so*' | head -n 1)")

WORK=$(mktemp -d)
PIDS=()
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || skip "Xvfb did not start: $(tail -n 3 "$WORK/xvfb.log")"
export DISPLAY=:$(head -n 1 "$WORK/display")

LD_LIBRARY_PATH=$OB_LIB${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
    XDG_CONFIG_DIRS=$OB/etc/xdg XDG_DATA_DIRS=$OB/usr/share:/usr/share \
    "$OB/usr/bin/openbox" >"$WORK/wm.log" 2>&1 &
PIDS+=($!)
# The window manager is up when it answers for the desktops it manages.
for _ in $(seq 100); do xdotool get_num_desktops >/dev/null 2>&1 && break; sleep 0.1; done
xdotool get_num_desktops >/dev/null 2>&1 || skip "openbox did not start: $(tail -n 3 "$WORK/wm.log")"

QT_QPA_PLATFORM=xcb "$@"
exit $?
