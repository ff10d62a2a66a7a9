#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
source "$(dirname "${BASH_SOURCE[0]}")/scripts_common.sh"
vexa_install_missing
vexa_build
export PATH="$PATH:/usr/games"
export QT_QPA_PLATFORM=offscreen
cd "$VEXA_BUILD"
ctest --output-on-failure -j"$(nproc)" "$@"
