#!/usr/bin/env bash
# Runs a program under its own Xvfb server: picks a free display, interns the
# window-manager atoms that JUCE's X11 code expects a window manager to have
# made (without them it trips over BadAtom errors), runs the program and stops
# the server again. Usage: run-under-xvfb.sh <program> [arguments...]
set -uo pipefail

if [[ $# -lt 1 ]]; then
    echo "usage: $0 <program> [arguments...]" >&2
    exit 2
fi

display=""
for n in $(seq 91 199); do
    if [[ ! -e "/tmp/.X${n}-lock" && ! -e "/tmp/.X11-unix/X${n}" ]]; then
        display=":${n}"
        break
    fi
done

if [[ -z "$display" ]]; then
    echo "no free X display number" >&2
    exit 1
fi

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfbPid=$!
trap 'kill "$xvfbPid" 2>/dev/null; wait "$xvfbPid" 2>/dev/null' EXIT

export DISPLAY="$display"

for _ in $(seq 1 100); do
    if xprop -root >/dev/null 2>&1; then
        break
    fi
    if ! kill -0 "$xvfbPid" 2>/dev/null; then
        echo "Xvfb did not start on $display" >&2
        exit 1
    fi
    sleep 0.1
done

# Setting and removing a root property interns its name. The atoms outlive the
# properties (and, with -noreset, the clients that made them), and no window
# manager is pretended to exist.
atoms=(
    WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_CHANGE_STATE WM_STATE
    _NET_SUPPORTED _NET_WM_NAME _NET_WM_PING _NET_WM_PID _NET_ACTIVE_WINDOW
    _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_COMBO
    _NET_WM_STATE _NET_WM_STATE_HIDDEN _NET_WM_STATE_FULLSCREEN
    _NET_WM_MOVERESIZE _NET_FRAME_EXTENTS _NET_WORKAREA _NET_WM_ALLOWED_ACTIONS
    _NET_WM_ACTION_MOVE _NET_WM_ACTION_RESIZE _NET_WM_ACTION_FULLSCREEN
    _NET_WM_ACTION_MINIMIZE _NET_WM_ACTION_CLOSE
    _MOTIF_WM_HINTS _WIN_HINTS KWM_WIN_DECORATION _KDE_NET_WM_WINDOW_TYPE_OVERRIDE
    XdndAware
)

for atom in "${atoms[@]}"; do
    xprop -root -f "$atom" 8s -set "$atom" x && xprop -root -remove "$atom"
done

"$@"
