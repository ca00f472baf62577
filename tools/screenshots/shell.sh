#!/bin/bash
# Screenshots of the main window as a new user meets it on a laptop screen: a virtual screen of
# 1366 x 768 with a window manager (twm or openbox), the real velmora (build/velmora) started
# with a model (or none), then driven by its keys and menus: File > Open case, F5, Compute >
# Show results, and ANIMATE in the results dock. Needs xvfb, twm or openbox, xdotool and
# imagemagick.
# Usage: tools/screenshots/shell.sh WM SCALE OUT_PREFIX [MODEL [CASE]]
#   WM twm|openbox, SCALE the QT_SCALE_FACTOR (1 or 2); writes OUT_PREFIX-start.png, and with
#   a model -loaded.png, and with a case -results.png and -animation.png.
set -e
top=$(cd "$(dirname "$0")/../.." && pwd)
wm=$1 scale=$2 out=$3 modelfile=$4 casefile=$5
export DISPLAY=${SCREENSHOT_DISPLAY:-:78}
work=$(mktemp -d)
Xvfb $DISPLAY -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
sleep 1
if [ "$wm" = twm ]; then twm -f "$top/tools/screenshots/twmrc" >"$work/wm.log" 2>&1 &
else openbox >"$work/wm.log" 2>&1 & fi
wmpid=$!
trap 'kill $velmora $wmpid $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
kill -0 $wmpid || { echo "shell.sh: $wm did not start" >&2; cat "$work/wm.log" >&2; exit 1; }
shot() { xdotool mousemove 1360 760; sleep ${2:-0.8}; import -window root "$1"; }
XDG_CONFIG_HOME=$work/config LC_ALL=C.UTF-8 QT_SCALE_FACTOR=$scale "$top/build/velmora" $modelfile \
  >"$work/velmora.log" 2>&1 &
velmora=$!
sleep 3
w=$(xdotool search --onlyvisible --name '^VELMORA$' | tail -1)
[ -z "$modelfile" ] && { shot "$out-start.png"; exit 0; }
shot "$out-loaded.png" 1.5
[ -z "$casefile" ] && exit 0
eval $(xdotool getwindowgeometry --shell $w)
xdotool mousemove $((X + 300)) $((Y + 300)); sleep 0.3
xdotool windowactivate $w 2>/dev/null || true; sleep 0.3
# File > Open case..., the case's name typed into the dialog (it opens beside the model).
xdotool key alt+f; sleep 0.5; xdotool key c; sleep 1.2
d=$(xdotool search --onlyvisible --name '^Open load case$' | tail -1)
eval $(xdotool getwindowgeometry --shell $d)
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); sleep 0.3
xdotool windowfocus --sync $d 2>/dev/null || true; sleep 0.3
xdotool type --delay 40 "$(basename "$casefile")"; sleep 0.3
xdotool key Return; sleep 1.5
xdotool mousemove 600 400; sleep 0.3
xdotool key F5; sleep 1.5
xdotool key alt+c; sleep 0.5; xdotool key r; sleep 2
shot "$out-results.png" 1.5
# ANIMATE: in the results dock, at its place in the panel, the dock being on the right and as
# wide as the panel; the frame furthest from rest is kept.
eval $(xdotool getwindowgeometry --shell $w)
ax=$(( X + WIDTH - (788 - 635) * scale - 4 )); ay=$(( Y + (60 + 22 + 351) * scale ))
import -window root "$work/rest.png"
best=0
# Window managers report the client's top differently: a few places down the button's height.
for dy in 0 -16 -32 12; do
  xdotool mousemove $ax $((ay + dy * scale)); sleep 0.3; xdotool click 1; sleep 0.5
  for i in 1 2 3 4 5 6; do
    sleep 0.09; import -window root "$work/f$i.png"
    n=$(compare -metric AE "$work/f$i.png" "$work/rest.png" null: 2>&1 | cut -d' ' -f1) || true
    n=${n%.*}; if [ "${n:-0}" -gt "$best" ]; then best=$n; cp "$work/f$i.png" "$out-animation.png"; fi
  done
  [ "$best" -gt 1000 ] && break
done
echo "animation: the kept frame differs from rest in $best pixels (ANIMATE at $ax,$ay)"
xdotool key Escape
