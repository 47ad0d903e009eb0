#!/bin/bash
# Walks the main program's windows as a user would, on a virtual X server of
# 1280x800 with the openbox window manager, in Spanish and in Basque, and saves a
# screenshot of the whole screen at every step:
#
#   scripts/walk-windows.sh                  # screenshots into build/walk-windows/
#   OUT=/tmp/shots LANGS=E scripts/walk-windows.sh
#   WALK_DISPLAY=49 scripts/walk-windows.sh  # the first free display from :49
#
# Each language starts from a fresh copy of build/dist and an empty
# configuration folder: the first-start questions, the presenter, a
# withholder with its summary and a payee typed into their forms, the lists,
# the commands of every menu (backup, restore, import, viewer, queries,
# filing selection, letters, help, settings) and the exit. Keys go through
# xdotool as a user types them (access keys, Tab, arrows), clicks through
# the mouse. Missing tools (Xvfb, xdotool and netpbm for the screenshots)
# are installed with apt-get --no-install-recommends. The openbox window
# manager is not installed: its packages are fetched with apt-get download
# and unpacked into build/walk-windows-tools, because installing it brings
# Ghostscript's fonts, which would change how every PDF the tests print
# renders on this machine. The screenshots are to be looked at: nothing
# cut, hidden or in another language.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
DIST=${DIST:-$ROOT/build/dist}
OUT=${OUT:-$ROOT/build/walk-windows}
LANGS=${LANGS:-"C E"}
SIZE=${SIZE:-1280x800}
PAUSE=${PAUSE:-1.2}

[ -x "$DIST/TDQ73_2011" ] || { echo "no program in $DIST: build first (./test.sh or cmake --build build)" >&2; exit 1; }

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
command -v pnmtopng >/dev/null || need+=(netpbm)
if ((${#need[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# openbox and the libraries it needs beyond the X and GLib ones, unpacked
# into a folder of this script's own and run from there.
OB=$("$ROOT/scripts/openbox-unpacked.sh" "${TOOLS:-$ROOT/build/walk-windows-tools}")
OB_LIB=$(dirname "$(find "$OB/usr/lib" -name 'libobt.so*' | head -n 1)")

mkdir -p "$OUT"
WORK=$(mktemp -d)
PIDS=()
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT

# A free display number, from WALK_DISPLAY on (57 unless told).
D=${WALK_DISPLAY:-57}
while [ -e /tmp/.X11-unix/X$D ] || [ -e /tmp/.X$D-lock ]; do D=$((D + 1)); done
export DISPLAY=:$D
mkdir -p "$WORK/fb"
Xvfb "$DISPLAY" -screen 0 "${SIZE}x24" -fbdir "$WORK/fb" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
LD_LIBRARY_PATH=$OB_LIB${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
    XDG_CONFIG_DIRS=$OB/etc/xdg XDG_DATA_DIRS=$OB/usr/share:/usr/share \
    "$OB/usr/bin/openbox" >"$WORK/wm.log" 2>&1 &
PIDS+=($!)
sleep 1

# A screenshot of the screen into $1, from the X server's own frame buffer
# (reading the root window through the server gives the program's dialogs
# and menus black).
grab() {
    xwdtopnm "$WORK/fb/Xvfb_screen0" 2>/dev/null | pnmtopng >"$1"
}

n=0
L=C
shot() { # name
    n=$((n + 1))
    sleep "$PAUSE"
    local f
    f=$(printf '%s/%s-%02d-%s.png' "$OUT" "$L" "$n" "$1")
    grab "$f"
    echo "  $(basename "$f")  [$(xdotool getactivewindow getwindowname 2>/dev/null || echo '-')]"
}
key() { xdotool key --delay 120 "$@"; sleep 0.5; }
typ() { xdotool type --delay 40 "$1"; sleep 0.2; }
# Clicks a point of the active window, given relative to its top-left corner.
click() {
    local w
    w=$(xdotool getactivewindow)
    xdotool mousemove --window "$w" "$1" "$2" click 1
    sleep 0.5
}
# Closes the active window with the window manager's close (Alt+F4).
leave() {
    key alt+F4
    sleep 0.5
}
waitfor() { # title pattern
    xdotool search --sync --onlyvisible --name "$1" >/dev/null
    sleep 0.5
}

walk() {
    L=$1
    n=0
    local run=$WORK/$L
    mkdir -p "$run/cfg"
    cp -a "$DIST" "$run/dist"
    sed -i "s/^Idioma=.*/Idioma=$L/" "$run/dist/TDQ73_2011.INI"
    # Language-dependent access keys.
    if [ "$L" = E ]; then
        K_DECL=a K_ABRIR=i K_SALIR_MENU=r K_PRES=u K_CONS=k K_UTIL=t K_OTRAS=s K_AYUDA=l
        K_ACEPTAR=o K_NUEVO=b K_RESUMEN=p K_PERCEP=h K_SALIR=r K_LETRAS="e b" K_NO=e
        T_VISOR="Fitxategien ikustailea" T_SELECCION="Aitorpenen aurkezpena" T_CONSULTA="Hartzaileen"
    else
        K_DECL=d K_ABRIR=a K_SALIR_MENU=s K_PRES=p K_CONS=c K_UTIL=u K_OTRAS=o K_AYUDA=a
        K_ACEPTAR=a K_NUEVO=n K_RESUMEN=r K_PERCEP=e K_SALIR=s K_LETRAS="c r" K_NO=n
        T_VISOR="Visor de ficheros" T_SELECCION="Presentación de declaraciones" T_CONSULTA="Consulta-Listado"
    fi
    echo "== $L"
    (cd "$run" && TDQ73_CONFIG_DIR="$run/cfg" exec "$run/dist/TDQ73_2011" >"$run/program.log" 2>&1) &
    local prog=$!
    PIDS+=("$prog")
    sleep 3
    shot first-start-type
    key Return # stand-alone installation
    sleep 3
    shot previous-year-question
    key "alt+$K_NO"
    sleep 3
    shot welcome
    key Return
    shot main-window

    # The presenter, typed in.
    key "alt+$K_PRES"
    shot presenter-empty
    typ B95222220; key Tab; typ "ASESORES DEL NORTE SL"; key Tab; typ CL; key Tab; typ MAYOR; key Tab; typ 1
    key Tab Tab Tab Tab Tab; typ BIZKAIA; key Tab; typ BILBAO; key Tab; typ 48001; key Tab Down Tab
    typ "PEREZ PEREZ ANA"; key Tab; typ 944111222; key Tab
    shot presenter-typed
    key "alt+$K_ACEPTAR"
    shot presenter-saved

    # The withholder list, a new withholder, its summary.
    key "alt+$K_DECL"
    shot menu-declarant
    key "$K_ABRIR"
    shot withholder-list-empty
    key "alt+$K_NUEVO"
    shot withholder-form
    typ A48000012; key Tab; typ "TALLERES DEL NORTE SA"; key Tab Tab Down Down Tab
    typ "LOPEZ LOPEZ EVA"; key Tab; typ 944222333; key Tab
    shot withholder-typed
    key "alt+$K_ACEPTAR"
    shot withholder-list
    key "alt+$K_RESUMEN"
    shot summary-form
    for m in 100 200 300; do typ "$m"; key Tab; done
    shot summary-typed
    key Escape
    shot summary-left

    # Its payees: the list, a new payee.
    key "alt+$K_PERCEP"
    shot payee-list
    key "alt+$K_NUEVO"
    shot payee-form
    typ 12345678Z; key Tab; typ "GARCIA LOPEZ JUAN"; key Tab
    shot payee-typed
    key Escape
    shot payee-left
    key "alt+$K_SALIR"
    shot back-to-withholders
    key "alt+$K_SALIR"
    shot lists-closed

    # Utilidades: backup, restore, import, language, viewer.
    key "alt+$K_UTIL"
    shot menu-utilities
    key Return
    shot backup-chooser
    leave
    shot backup-left
    key "alt+$K_UTIL" Down Return
    shot restore-chooser
    leave
    key "alt+$K_UTIL" Down Down Return
    shot import-window
    leave
    key "alt+$K_UTIL" Down Down Down Right
    shot menu-language
    key Escape Escape Escape
    key "alt+$K_UTIL" Up Return
    shot viewer
    # A click on the disabled main window leaves the viewer above it.
    xdotool mousemove 1100 700 click 1
    shot viewer-after-click-on-main
    xdotool search --onlyvisible --name "$T_VISOR" windowactivate --sync >/dev/null 2>&1 || true
    leave
    shot viewer-left

    # Consultas.
    key "alt+$K_CONS"
    shot query
    # A click on the main window's title bar leaves the query above it.
    xdotool mousemove 400 8 click 1
    shot query-after-click-on-main
    xdotool search --onlyvisible --name "$T_CONSULTA" windowactivate --sync >/dev/null 2>&1 || true
    leave
    key "alt+$K_SALIR"
    shot query-left

    # The filing road: the selection screen, a return chosen with the mouse,
    # the internet file's dialog and its run, then back out with Alt+F4.
    key alt+i
    shot filing-selection
    # A click on the main window's title bar leaves the selection screen
    # above it, and its close box does not end the program.
    xdotool mousemove 400 8 click 1
    shot filing-after-click-on-main
    xdotool mousemove "$(($(xdotool getdisplaygeometry | cut -d' ' -f1) - 12))" 8 click 1
    sleep 1
    kill -0 "$prog" 2>/dev/null && echo "  program still running after the main window's close box" \
        || echo "  PROGRAM ENDED by the main window's close box"
    shot filing-after-close-box-of-main
    xdotool search --onlyvisible --name "$T_SELECCION" windowactivate --sync >/dev/null 2>&1 || true
    click 60 86
    shot filing-chosen
    click 500 448
    shot filing-internet
    # Accepted: the run checks the return and shows what it found (or asks
    # where its output goes); each window it opens is looked at and closed
    # until the selection screen is back.
    key Return
    sleep 3
    shot filing-run
    for _ in 1 2 3 4 5; do
        [ "$(xdotool getactivewindow getwindowname 2>/dev/null || true)" = "$T_SELECCION" ] && break
        leave
        shot filing-run-closed
    done
    key alt+F4
    shot filing-left

    # Otras opciones: the letters the menu offers.
    for k in $K_LETRAS; do
        key "alt+$K_OTRAS"
        shot menu-other-options
        key "$k"
        shot "letter-$k"
        leave
    done

    # Ayuda: instructions, contact, settings.
    key "alt+$K_AYUDA"
    shot menu-help
    key Return
    shot help-instructions
    leave
    key "alt+$K_AYUDA" Down Return
    shot help-contact
    leave
    key "alt+$K_AYUDA" Up Return
    shot settings
    leave

    # Declarante > Salir.
    key "alt+$K_DECL" "$K_SALIR_MENU"
    sleep 2
    shot after-exit
    kill "$prog" 2>/dev/null || true
}

for l in $LANGS; do walk "$l"; done
echo "screenshots in $OUT"
