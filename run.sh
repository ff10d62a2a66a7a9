#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vexa (or Vexa_sl with "sl").
source "$(dirname "${BASH_SOURCE[0]}")/scripts_common.sh"
vexa_install_missing
vexa_build
program=Vexa
[ "${1:-}" = "sl" ] && program=Vexa_sl
# Debian puts MAME in the games folder, which is not always on the search path.
export PATH="$PATH:/usr/games"
exec "$VEXA_BUILD/$program"
