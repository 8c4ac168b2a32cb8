#!/usr/bin/env bash
# Installs what is missing (build and test tools), builds and runs every test through ctest.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh" packages-run.txt packages-test.txt
"$top/scripts/build.sh" -DLADORA_TESTS=ON
if [ -f "$top/tests/e2e/package.json" ]; then
    (cd "$top/tests/e2e" && npm ci --no-audit --no-fund --loglevel=error)
fi
cd "$top/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --timeout 600
