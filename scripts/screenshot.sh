#!/bin/sh
# Starts the tool's window with the simulated adapter under a virtual X display (Xvfb) and
# saves a PNG of it. Usage: scripts/screenshot.sh [output.png] [demo options...]
set -eu
cd "$(dirname "$0")/.."
out="${1:-docs/screenshot.png}"
[ $# -gt 0 ] && shift
scripts/install-deps.sh --screenshot
cmake --preset default
cmake --build --preset default --target servo-programmer-demo
xvfb-run -a -s "-screen 0 1280x900x24" build/src/app/servo-programmer-demo --screenshot "$out" "$@"
echo "Saved $out"
