#!/usr/bin/env bash
# Renders every pad at velocities 32, 64, 96 and 127 through the whole plug-in into
# build/kit.wav and draws its spectrogram into build/kit.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --target plim_render_kit
build/tools/render/plim_render_kit build/kit.wav
sox build/kit.wav -n spectrogram -x 2400 -y 513 -t "Plim: 12 pads x velocities 32, 64, 96, 127" -o build/kit.png
echo "Wrote build/kit.wav and build/kit.png"
