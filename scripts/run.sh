#!/usr/bin/env bash
# Builds the plug-in and starts it as a standalone app.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --target Plim_Standalone Plim_VST3
exec build/Plim_artefacts/Release/Standalone/Plim
