#!/usr/bin/env bash
# Installs what is missing, builds (Release) and starts ladora from the built installation tree.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh" packages-run.txt
"$top/scripts/build.sh"
exec "$top/build/ladora/ladora" "$@"
