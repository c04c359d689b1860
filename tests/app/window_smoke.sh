#!/usr/bin/env bash
# Opens the game window for 20 frames and checks that it saved a real PNG of the last one.
set -euo pipefail
binary=$1
work=$2
if [ -z "${DISPLAY:-}" ]; then
  echo "window smoke test skipped: no X server (DISPLAY is not set)"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work"
"$binary" --frames 20 --screenshot "$work/shot.png" --data-dir "$work/data"
signature=$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')
if [ "$signature" != "89504e470d0a1a0a" ]; then
  echo "the screenshot is not a PNG (signature $signature)"
  exit 1
fi
echo "window smoke test: $(stat -c %s "$work/shot.png") byte screenshot"
