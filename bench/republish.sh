#!/bin/bash
# Publishes a shop folder to a loopback FTP server twice: a first full upload, then an unchanged
# republish (generation, connection test, comparison with the mirror folder, nothing sent).
#   bench/republish.sh BUILD_DIR INSTALL_DIR SHOP_DIR
set -euo pipefail
build=$1 install=$2 shop=$3
root=$(mktemp -d)
mkdir -p "$root/shop"
password=bench-$RANDOM$RANDOM
/usr/bin/python3 "$(dirname "$0")/../tests/unit/publish/ftpserver.py" "$root" bench "$password" "$root/ports" "$root" &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$root"' EXIT
for _ in $(seq 100); do [ -s "$root/ports" ] && break; sleep 0.1; done
read -r ftp http < "$root/ports" || true
rm -rf "$shop/ftpexport"
for pass in "first upload" "unchanged republish"; do
    echo "== $pass"
    LADORA_BENCH_FTP_PASSWORD=$password /usr/bin/time -f "wall %e s, user %U s, system %S s" \
        "$build/bench/ladora_benchgen" --install "$install" --shop "$shop" --publish --ftp-port "$ftp" \
        --ftp-user bench --ftp-folder shop --shop-url "http://127.0.0.1:$http/shop"
done
