#!/usr/bin/env bash
# Runs a program under its own Xvfb server on a free display, interns the
# window-manager atoms that JUCE's X11 code expects a window manager to have
# made (without them it trips over BadAtom errors), runs the program and stops
# the server again. Usage: run-under-xvfb.sh <program> [arguments...]
set -uo pipefail

if [[ $# -lt 1 ]]; then
    echo "usage: $0 <program> [arguments...]" >&2
    exit 2
fi

# Xvfb picks a free display number itself and reports it once it is ready:
# choosing one here would race with other tests starting their own servers.
displayFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$displayFile" >/dev/null 2>&1 &
xvfbPid=$!
trap 'kill "$xvfbPid" 2>/dev/null; wait "$xvfbPid" 2>/dev/null; rm -f "$displayFile"' EXIT

for _ in $(seq 1 100); do
    if [[ -s "$displayFile" ]]; then
        break
    fi
    if ! kill -0 "$xvfbPid" 2>/dev/null; then
        echo "Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.1
done

display=":$(head -n 1 "$displayFile" | tr -d '[:space:]')"

if [[ "$display" == ":" ]]; then
    echo "Xvfb reported no display" >&2
    exit 1
fi

export DISPLAY="$display"

if ! xprop -root >/dev/null 2>&1; then
    echo "no X server on $display" >&2
    exit 1
fi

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
