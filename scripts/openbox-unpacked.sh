#!/bin/bash
# Prints the folder into which the openbox window manager is unpacked, with
# the libraries it needs beyond the X and GLib ones, fetching and unpacking it
# there first when it is not yet:
#
#   OB=$(scripts/openbox-unpacked.sh [folder])   # build/walk-windows-tools unless told
#
# and run as scripts/walk-windows.sh runs it: $OB/usr/bin/openbox with the
# folder of libobt.so under $OB/usr/lib on LD_LIBRARY_PATH and
# XDG_CONFIG_DIRS=$OB/etc/xdg.
#
# openbox is never installed: installing it brings Ghostscript's fonts, which
# would change how every PDF the tests print renders on this machine. Its
# packages are fetched with apt-get download and unpacked with dpkg-deb.
# Exits non-zero, printing nothing, when that cannot be done.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
TOOLS=${1:-$ROOT/build/walk-windows-tools}
OB=$TOOLS/root
if [ ! -x "$OB/usr/bin/openbox" ]; then
    mkdir -p "$TOOLS/debs"
    (cd "$TOOLS/debs" && apt-get download -qq openbox libobrender32v5 libobt2v5 libimlib2 \
        libstartup-notification0 libpangoxft-1.0-0) >&2
    for d in "$TOOLS"/debs/*.deb; do dpkg-deb -x "$d" "$OB"; done
fi
[ -x "$OB/usr/bin/openbox" ] && find "$OB/usr/lib" -name 'libobt.so*' | grep -q . || exit 1
echo "$OB"
