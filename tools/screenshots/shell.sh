#!/bin/bash
# Screenshots of the main window as a new user meets it on a laptop screen: a virtual screen of
# 1366 x 768 with a window manager (twm or openbox), the real velmora (build/velmora) started
# with a model (or none), then driven by its keys and menus as a user would: View > Show node
# names, the fixed views, File > Open case, the node list's filter and the node panel (the
# keyboard's right click), F5, Compute > Show results, ANIMATE in the results dock (or RUN MODE
# without a case), Compute > Check. Controls are found by their accessible names (a11y.py, over
# the session bus the script starts for itself), never at guessed pixels, so the same steps work
# at any scale factor, also where the window is larger than the screen. Needs xvfb, twm or
# openbox, xdotool, imagemagick, dbus, at-spi2-core and gir1.2-atspi-2.0 (with python3-gi):
# tools/setup.sh --screenshots installs them.
# Usage: tools/screenshots/shell.sh WM SCALE OUT_PREFIX [MODEL [CASE]]
#   WM twm|openbox, SCALE the QT_SCALE_FACTOR (1 or 2). Writes OUT_PREFIX-start.png without a
#   model; with one -loaded.png, -names.png, -view2.png .. -view4.png and (without a case)
#   -animation.png; with a case too -case.png, -node.png, -motion.png, -results.png,
#   -animation.png and -check.png.
#   SHOTS_ONLY="loaded names" (say) keeps only those pictures.
set -e
top=$(cd "$(dirname "$0")/../.." && pwd)
a11y() { /usr/bin/python3 -W ignore "$top/tools/screenshots/a11y.py" "$@"; }
wm=$1 scale=$2 out=$3 modelfile=$4 casefile=$5
# What it needs, said before anything starts (tools/setup.sh --screenshots installs it all).
for tool in Xvfb "$wm" xdotool import compare dbus-daemon; do
  command -v "$tool" >/dev/null ||
    { echo "shell.sh: $tool is missing (tools/setup.sh --screenshots installs it)" >&2; exit 1; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] ||
  { echo "shell.sh: the accessibility bus is missing (Debian: at-spi2-core; tools/setup.sh --screenshots installs it)" >&2; exit 1; }
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  { /usr/bin/python3 "$top/tools/screenshots/a11y.py" list 2>&1 | head -1 >&2; exit 1; }
export DISPLAY=${SCREENSHOT_DISPLAY:-:78}
work=$(mktemp -d)
# A session bus of its own (and through it an accessibility bus), ended with the run.
bus=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>"$work/bus.log")
export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | sed -n 1p)
buspid=$(echo "$bus" | sed -n 2p)
Xvfb $DISPLAY -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
sleep 1
if [ "$wm" = twm ]; then twm -f "$top/tools/screenshots/twmrc" >"$work/wm.log" 2>&1 &
else openbox >"$work/wm.log" 2>&1 & fi
wmpid=$!
trap 'kill $velmora $wmpid $xvfb $buspid 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
kill -0 $wmpid || { echo "shell.sh: $wm did not start" >&2; cat "$work/wm.log" >&2; exit 1; }
wanted() { [ -z "$SHOTS_ONLY" ] || [[ " $SHOTS_ONLY " == *" $1 "* ]]; }
# A picture the same as the one before means the step between did nothing: a failure too.
shot() { wanted "$1" || return 0; xdotool mousemove 1360 760; sleep ${2:-0.8}
  import -window root "$out-$1.png"; echo "shell.sh: $out-$1.png"
  local n; n=$(compare -metric AE "$out-$1.png" "$work/last.png" null: 2>&1 | cut -d' ' -f1) || true
  [ "$n" = 0 ] && { echo "shell.sh: $out-$1.png shows the same as the picture before it" >&2; exit 1; }
  cp "$out-$1.png" "$work/last.png"; }
# The visible window titled exactly $1, waited for up to 5 s; none is a failure of the run (a
# picture of the wrong window is worse than no picture).
window_of() { local d i
  for i in $(seq 25); do
    d=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1)
    [ -n "$d" ] && { echo $d; return 0; }; sleep 0.2
  done
  echo "shell.sh: no window titled '$1' appeared" >&2; return 1; }
# Escape in a panel window (its CANCEL), the pointer on it first.
close_panel() { local d; d=$(window_of "$1") || exit 1
  eval $(xdotool getwindowgeometry --shell $d)
  xdotool mousemove $((X + WIDTH / 2)) $((Y + 10)); sleep 0.3; xdotool key Escape; sleep 0.8; }
# A menu item by its keys: the menu's letter, then the item's, with the pointer inside the
# window (twm gives the keyboard to the window under the pointer).
menu() { xdotool mousemove $inside_x $inside_y; sleep 0.3
  xdotool key alt+$1; sleep 0.5; xdotool key $2; sleep ${3:-1}; }
XDG_CONFIG_HOME=$work/config LC_ALL=C.UTF-8 QT_SCALE_FACTOR=$scale \
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$top/build/velmora" $modelfile \
  >"$work/velmora.log" 2>&1 &
velmora=$!
sleep 3
[ -n "$modelfile" ] && sleep $(( $(stat -c %s "$modelfile") / 40000000 ))  # big files take a while
w=$(window_of VELMORA) || exit 1
[ -z "$modelfile" ] && { shot start; exit 0; }
eval $(xdotool getwindowgeometry --shell $w)
inside_x=$((X + WIDTH / 2)) inside_y=$((Y + HEIGHT / 2))
[ $inside_x -gt 1300 ] && inside_x=1300; [ $inside_y -gt 700 ] && inside_y=700
xdotool mousemove $((X + 300)) $((Y + 300)); sleep 0.3
xdotool windowactivate $w 2>/dev/null || true; sleep 0.3
shot loaded 1.5
menu v n 1.5; shot names; menu v n
for k in 2 3 4; do menu v $k; shot view$k; done
menu v 1
# Frames of the animation that the button named $1 starts; the frame furthest from rest is
# kept. A picture that hardly moves means the animation did not run: a failure.
animate() {
  local best=0 n i
  xdotool mousemove 1360 760; sleep 0.5; import -window root "$work/rest.png"
  a11y press "$1" || exit 1; sleep 0.5
  for i in $(seq 14); do
    sleep 0.09; import -window root "$work/f$i.png"
    n=$(compare -metric AE "$work/f$i.png" "$work/rest.png" null: 2>&1 | cut -d' ' -f1) || true
    n=${n%.*}; if [ "${n:-0}" -gt "$best" ]; then best=$n; cp "$work/f$i.png" "$work/best.png"; fi
  done
  echo "shell.sh: the animation's kept frame differs from rest in $best pixels"
  [ "$best" -gt 1000 ] || { echo "shell.sh: $1 started no animation" >&2; exit 1; }
  if wanted animation; then cp "$work/best.png" "$out-animation.png"; echo "shell.sh: $out-animation.png"; fi
}
if [ -z "$casefile" ]; then
  animate 'RUN MODE'; a11y press 'STOP MODE' || exit 1
  exit 0
fi
# File > Open case..., the case's name typed into the dialog (it opens beside the model).
menu f c 1.2
d=$(window_of 'Open load case') || exit 1
eval $(xdotool getwindowgeometry --shell $d)
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); sleep 0.3
xdotool windowfocus --sync $d 2>/dev/null || true; sleep 0.3
xdotool type --delay 40 "$(basename "$casefile")"; sleep 0.3
xdotool key Return; sleep 1.5
# The node list narrowed to the loaded nodes: "510" typed into its filter (the field named by its
# placeholder). The pointer stays in the window: twm gives the keyboard to the window under it.
xdotool mousemove $inside_x $inside_y; sleep 0.3
a11y focus 'Filter nodes by name' text || exit 1; sleep 0.3
import -window root "$work/last.png"  # so that a filter left empty fails the case's picture
xdotool type --delay 60 "510"; sleep 1
shot case
# The filter emptied again, Tab on to the node list (its current row Node 1, held in all six)
# and the menu key, the keyboard's right click: the current row's node panel. Then
# Compute > Reference motion...; Escape closes each.
xdotool mousemove $inside_x $inside_y; sleep 0.3; xdotool key ctrl+a BackSpace; sleep 0.8
xdotool key Tab; sleep 0.3; xdotool key Menu
window_of 'VELMORA: Node' >/dev/null || exit 1
shot node 1.2; close_panel 'VELMORA: Node'
menu c m 1.2; window_of 'VELMORA: Motion of the reference frame' >/dev/null || exit 1
shot motion; close_panel 'VELMORA: Motion of the reference frame'
xdotool mousemove $inside_x $inside_y; sleep 0.3
xdotool key F5; sleep 1.5
menu c r 2
shot results 1.5
# ANIMATE in the results dock (wherever the dock's scrolling has it).
animate ANIMATE
xdotool mousemove $inside_x $inside_y; sleep 0.3; xdotool key Escape; sleep 1
# CLOSE the results (its dock's Escape), then Compute > Check.
menu c k 2
shot check 1.5
