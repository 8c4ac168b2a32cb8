#!/usr/bin/env bash
# Installs the Debian packages named in the given lists, but only those missing: no apt call when all are there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
missing=()
for list in "$@"; do
    while read -r pkg; do
        [ -z "$pkg" ] && continue
        # "package|command": the command on PATH is enough (e.g. node and npm from another packaging).
        if [[ "$pkg" == *"|"* ]]; then
            command -v "${pkg#*|}" >/dev/null 2>&1 && continue
            pkg="${pkg%%|*}"
        fi
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done < "$here/$list"
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
