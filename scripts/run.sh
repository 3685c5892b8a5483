#!/bin/sh
# Installs what is missing, builds the tool and starts it.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --target servo-programmer
exec build/src/app/servo-programmer
