#!/bin/bash
# Takes the screenshots in docs/ the way a user sees the program: starts a virtual screen with a
# plain window manager, drives the real velmora (build/velmora) with mouse clicks and typing, and
# saves each state. Needs the Debian packages xvfb, twm, xfonts-base (twm's fonts), xdotool and
# imagemagick; installs the missing ones, and stops when the window manager does not run.
set -e
top=$(cd "$(dirname "$0")/../.." && pwd)
missing=()
for p in xvfb twm xfonts-base xdotool imagemagick; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
export DISPLAY=${SCREENSHOT_DISPLAY:-:77}   # another number when :77 is taken
D=$top/docs
work=$(mktemp -d)
Xvfb $DISPLAY -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
sleep 1
twm -f "$top/tools/screenshots/twmrc" >"$work/twm.log" 2>&1 &
twm=$!
trap 'kill $velmora $twm $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
if ! kill -0 $twm 2>/dev/null; then
  echo "take.sh: the window manager twm did not start:" >&2; cat "$work/twm.log" >&2; exit 1
fi
cd "$top/examples"
# Settings of its own: no window place or recent file of the user's own runs.
XDG_CONFIG_HOME=$work/config LC_ALL=C.UTF-8 "$top/build/velmora" >"$work/velmora.log" 2>&1 &
velmora=$!
sleep 2
# A window's content origin: xdotool reports it 18 px below the top of the content under twm.
origin() { local w; w=$(xdotool search --onlyvisible --name "^$1\$" | tail -1)
  eval $(xdotool getwindowgeometry --shell $w); echo "$X $((Y-18))"; }
read OX OY < <(origin VELMORA)
shot() { xdotool mousemove 1590 990; sleep 0.4; import -window root -crop 1202x720+$((OX-1))+$((OY-19)) +repage $D/$1; }
click() { xdotool mousemove $1 $2 click ${3:-1}; sleep ${4:-0.4}; }
# The pointer into the dialog just opened (twm gives the keyboard to the window under it).
todialog() { xdotool mousemove $((OX+600)) $((OY+400)); sleep 0.3; }
typein() { xdotool key ctrl+a; xdotool type --delay 20 -- "$1"; xdotool key Return; sleep 0.3; }
# In the node and motion panels Enter is DONE: a value is left with Tab instead.
typefield() { xdotool key ctrl+a; xdotool type --delay 20 -- "$1"; xdotool key Tab; sleep 0.3; }
click $((OX+615)) $((OY+671)) 1 1.5
todialog
xdotool type --delay 20 "lattice_boom.SID_FEM"; xdotool key Return; sleep 1.5
shot main-panel.png
for n in 2 3 4; do click $((OX+480)) $((OY+519)) 1 0.8; shot main-panel-view$n.png; done
click $((OX+480)) $((OY+519)) 1 0.6
click $((OX+600)) $((OY+152)) 1 0.3
click $((OX+600)) $((OY+200)) 3 1
read X Y < <(origin "VELMORA: Node")
click $((X+28)) $((Y+107)) 1 0.2
click $((X+98)) $((Y+207)) 1 0.2
click $((X+230)) $((Y+157)) 1 0.1; typefield -250.5
click $((X+230)) $((Y+207)) 1 0.1; typefield 100
shot node-panel.png
click $((X+80)) $((Y+271)) 1 0.6
true
click $((OX+1125)) $((OY+396)) 1 1
read X Y < <(origin "VELMORA: Motion of the reference frame")
click $((X+85)) $((Y+162)) 1 0.1; typefield -9.81
click $((X+385)) $((Y+42)) 1 0.1; xdotool key ctrl+a; xdotool type --delay 20 "0.5"; xdotool key Tab
shot acc-panel.png
click $((X+85)) $((Y+226)) 1 0.5
click $((OX+735)) $((OY+671)) 1 1.2
todialog
xdotool type --delay 20 "lattice_boom_case.json"; xdotool key Return; sleep 1
# The case's markers: held node and loaded nodes, with the legend.
shot main-panel-case.png
click $((OX+632)) $((OY+600)) 1 1.2
xdotool mousemove $((OX+590)) $((OY+380)); sleep 0.3; xdotool key Return; sleep 0.5
click $((OX+787)) $((OY+600)) 1 1.2
# The results panel is wider than the main panel: moved into sight and taken on its own.
w=$(xdotool search --onlyvisible --name "^VELMORA: Results\$" | tail -1)
xdotool windowmove $w 20 60; sleep 0.6
read RX RY < <(origin "VELMORA: Results")
click $((RX+71)) $((RY+54)) 1 0.3
xdotool key End; sleep 0.4; xdotool key Up; sleep 0.3; xdotool key Up; sleep 0.4
eval $(xdotool getwindowgeometry --shell $w)
xdotool mousemove 1590 990; sleep 0.4
import -window root -crop $((WIDTH+2))x$((HEIGHT+20))+$((RX-1))+$((RY-19)) +repage $D/results-panel.png
# The pointer resting on the overall ranking's second row: the mode's title as its tip.
xdotool mousemove $((RX+470)) $((RY+58)); sleep 0.3; xdotool mousemove $((RX+472)) $((RY+59)); sleep 1.5
import -window root -crop 700x300+$((RX+380))+$((RY-19)) +repage $D/results-tip.png
click $((RX+963)) $((RY+611)) 1 0.6
click $((OX+150)) $((OY+667)) 1 0.1; typein 30
click $((OX+365)) $((OY+664)) 1 0.1
for i in 1 2 3 4 5 6 7 8; do sleep 0.07; import -window root -crop 1202x720+$((OX-1))+$((OY-19)) +repage $work/frame$i.png; done
click $((OX+485)) $((OY+664)) 1 0.5
shot_to() { xdotool mousemove 1590 990; sleep 0.4; import -window root -crop 1202x720+$((OX-1))+$((OY-19)) +repage $1; }; shot_to $work/after-stop.png
best=1; most=0
for i in 1 2 3 4 5 6 7 8; do
  n=$(compare -metric AE $work/frame$i.png $work/after-stop.png null: 2>&1 | cut -d' ' -f1) || true
  if [ "${n%.*}" -gt "$most" ]; then most=${n%.*}; best=$i; fi
done
cp $work/frame$best.png $D/animation.png
echo "animation frame $best differs from rest in $most pixels"
# The model check of the example: CHECK opens its panel, taken on its own, CLOSE goes back.
click $((OX+1125)) $((OY+446)) 1 1.2
read CX CY < <(origin "VELMORA: Model check")
w=$(xdotool search --onlyvisible --name "^VELMORA: Model check\$" | tail -1)
eval $(xdotool getwindowgeometry --shell $w)
xdotool mousemove 1590 990; sleep 0.4
import -window root -crop $((WIDTH+2))x$((HEIGHT+20))+$((CX-1))+$((CY-19)) +repage $D/check-panel.png
click $((CX+1015)) $((CY+609)) 1 0.5
# The node list's filter: typing narrows the list to the names that hold the text.
sleep 1; xdotool mousemove $((OX+1070)) $((OY+66)); sleep 0.5
click $((OX+1070)) $((OY+66)) 1 0.5
xdotool type --delay 60 "510"; sleep 1
shot main-panel-filter.png
