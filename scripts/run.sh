#!/usr/bin/env bash
# Sets up a fresh machine, builds, and starts the desktop program of the build
# tree; arguments pass through. The build tree runs in development mode: its
# settings are dev/Quorimet.INI and its database, created at the first start,
# is dev/database/ (README, "What the first start does").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
echo "run.sh: starting build/bin/quorimet in development mode (settings dev/Quorimet.INI," \
     "database dev/database/, logs dev/logs/); an installed copy runs in the normal mode" >&2
exec "$root/build/bin/quorimet" "$@"
