#!/usr/bin/env bash
# Sets up VELMORA (missing Debian packages, Release build) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'MSG'
VELMORA is a desktop program and needs a display, but none is set (DISPLAY and WAYLAND_DISPLAY
are empty). Start it from a graphical session, or give it a virtual one:
    xvfb-run -s "-screen 0 1280x900x24" ./run.sh
MSG
  exit 1
fi
exec build/velmora
