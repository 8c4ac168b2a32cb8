#!/bin/bash
# Publishes a shop folder to loopback servers and times it beside the same work of a standard tool.
#   bench/republish.sh BUILD_DIR INSTALL_DIR SHOP_DIR [--rounds N] [--connections N] [--protocol ftp|ftps|sftp]
#                      [--pairs N]
#
# Wall times of whole processes. Each round, in this order (so a slower machine later in the run touches every kind alike):
#   generate   the generation alone (publish mode, no upload)
#   first      a publish to an empty remote folder: generation, connection test, every file sent
#   republish  the same publish again: nothing changed, nothing sent
#   lftp-1     lftp mirror -R --parallel=1 of the export folder to an empty remote folder (FTP only)
#   lftp-4     the same with --parallel=4
#   lftp-newer lftp mirror -R --only-newer onto lftp-4's copy: the tool's own no-change check
# and at the end the median wall time of each. lftp (Debian package "lftp") is needed for its rows
# only; without it they are left out. FTP runs against pyftpdlib, FTPS against proftpd with mod_tls
# (a certificate made for the run, accepted by its fingerprint), SFTP against an asyncssh server,
# exactly as the tests start them. Passwords go through the environment, never the command line.
#
# With --pairs N the rounds are replaced by two paired comparisons through paired.sh (N pairs each,
# taken in turn, so a drift of the machine's speed touches both sides alike):
#   first upload (generation, test, every file sent to a new remote folder)  vs  lftp-4 to a new folder
#   unchanged republish (nothing sent)                                        vs  the generation alone
# Paths must not hold spaces.
set -euo pipefail
build=$(realpath "$1") install=$(realpath "$2") shop=$(realpath "$3")
shift 3
rounds=1 connections=3 protocol=ftp pairs=0
while [ $# -gt 0 ]; do
    case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    --protocol) protocol=$2; shift 2 ;;
    --pairs) pairs=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
here=$(cd "$(dirname "$0")" && pwd)
tests=$here/../tests
root=$(mktemp -d)
password=bench-$RANDOM$RANDOM
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$root"
}
trap cleanup EXIT
mkdir -p "$root/ftp" "$root/times"

wait_for() { for _ in $(seq 200); do [ -s "$1" ] && return 0; sleep 0.1; done; echo "no server" >&2; exit 1; }

/usr/bin/python3 "$tests/unit/publish/ftpserver.py" "$root/ftp" - - "$root/http.ports" "$root/ftp" --http-only &
pids+=($!)
wait_for "$root/http.ports"
read -r _ http < "$root/http.ports" || true
extra=()
case $protocol in
ftp)
    /usr/bin/python3 "$tests/unit/publish/ftpserver.py" "$root/ftp" bench "$password" "$root/ftp.ports" &
    pids+=($!)
    wait_for "$root/ftp.ports"
    read -r port _ < "$root/ftp.ports" || true
    ;;
sftp)
    /usr/bin/python3 "$tests/unit/publish/sftpserver.py" "$root/ftp" bench "$password" "$root/hostkey" "$root/ftp.ports" &
    pids+=($!)
    wait_for "$root/ftp.ports"
    read -r port < "$root/ftp.ports" || true
    extra=(--protocol sftp --accept-identity)
    ;;
ftps)
    /usr/bin/python3 "$tests/unit/publish/makecert.py" "$root/cert.pem" "$root/key.pem" 30
    port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    hash=$(/usr/bin/python3 -c 'import crypt,sys; print(crypt.crypt(sys.argv[1], crypt.mksalt(crypt.METHOD_SHA512)))' "$password")
    echo "bench:$hash:$(id -u):$(id -g)::$root/ftp:/bin/false" > "$root/passwd"
    echo "ftp:x:$(id -g):" > "$root/group"
    chmod 600 "$root/passwd" "$root/group" "$root/key.pem"
    cat > "$root/proftpd.conf" <<EOF
ServerType standalone
DefaultAddress 127.0.0.1
Port $port
SocketBindTight on
UseIPv6 off
User $(id -un)
Group $(id -gn)
PidFile $root/pid
ScoreboardFile $root/scoreboard
DelayTable none
WtmpLog off
UseReverseDNS off
RequireValidShell off
AuthOrder mod_auth_file.c
AuthUserFile $root/passwd
AuthGroupFile $root/group
RootLogin on
TransferLog none
SystemLog $root/system.log
MaxInstances 30
LoadModule mod_tls.c
TLSEngine on
TLSRequired on
TLSProtocol TLSv1.2 TLSv1.3
TLSECCertificateFile $root/cert.pem
TLSECCertificateKeyFile $root/key.pem
TLSVerifyClient off
<Directory />
AllowOverwrite on
</Directory>
EOF
    /usr/sbin/proftpd -n -q -c "$root/proftpd.conf" &
    pids+=($!)
    sleep 1
    extra=(--protocol ftps --accept-identity)
    ;;
*) echo "unknown protocol $protocol" >&2; exit 2 ;;
esac

timed() { # name command...
    local name=$1 start end seconds
    shift
    start=$(date +%s.%N)
    "$@" > "$root/out" 2>&1 || { cat "$root/out" >&2; echo "$name failed" >&2; exit 1; }
    end=$(date +%s.%N)
    seconds=$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.2f", b - a}')
    echo "$seconds" >> "$root/times/$name"
    printf '%-11s %6.2f s  %s\n' "$name" "$seconds" "$(grep -E '^upload:' "$root/out" || true)"
}

publish() { # remote folder
    LADORA_BENCH_FTP_PASSWORD=$password "$build/bench/ladora_benchgen" --install "$install" --shop "$shop" \
        --publish --ftp-port "$port" --ftp-user bench --ftp-folder "$1" --shop-url "http://127.0.0.1:$http/$1" \
        --connections "$connections" "${extra[@]}"
}

lftp_mirror() { # remote folder, options...
    local folder=$1
    shift
    LFTP_PASSWORD=$password lftp --env-password -u bench -p "$port" \
        -e "set ftp:passive-mode on; set net:max-retries 1; mirror -R $* $shop/export /$folder; quit" 127.0.0.1
}

if [ "$pairs" -gt 0 ]; then
    # Every run gets a remote folder of its own and starts without a mirror folder; the old ones are
    # only renamed, so no deletion is timed.
    mkdir -p "$root/old"
    export LADORA_BENCH_FTP_PASSWORD=$password LFTP_PASSWORD=$password
    gen="$build/bench/ladora_benchgen --install $install --shop $shop --publish"
    pub="$gen --ftp-port $port --ftp-user bench --connections $connections ${extra[*]}"
    cat > "$root/first.sh" <<EOF
#!/bin/sh
f=r\$(date +%s%N)
mkdir "$root/ftp/\$f"
[ ! -d "$shop/ftpexport" ] || mv "$shop/ftpexport" "$root/old/\$f"
exec $pub --ftp-folder \$f --shop-url http://127.0.0.1:$http/\$f
EOF
    cat > "$root/lftp4.sh" <<EOF
#!/bin/sh
exec lftp --env-password -u bench -p $port -e "set ftp:passive-mode on; set net:max-retries 1; mirror -R --parallel=4 $shop/export /l\$(date +%s%N); quit" 127.0.0.1
EOF
    cat > "$root/republish.sh" <<EOF
#!/bin/sh
exec $pub --ftp-folder shop --shop-url http://127.0.0.1:$http/shop
EOF
    chmod +x "$root/first.sh" "$root/lftp4.sh" "$root/republish.sh"
    if [ "$protocol" = ftp ] && command -v lftp > /dev/null; then
        echo "== first upload vs lftp mirror -R --parallel=4"
        "$here/paired.sh" "$pairs" "$root/first.sh" "$root/lftp4.sh"
    fi
    rm -rf "$root/ftp/shop" "$shop/ftpexport"
    mkdir -p "$root/ftp/shop"
    "$root/republish.sh" > /dev/null 2>&1
    echo "== unchanged republish vs the generation alone"
    "$here/paired.sh" "$pairs" "$root/republish.sh" "$gen"
    exit 0
fi

for round in $(seq "$rounds"); do
    echo "== round $round"
    timed generate "$build/bench/ladora_benchgen" --install "$install" --shop "$shop" --publish
    rm -rf "$root/ftp/shop" "$shop/ftpexport"
    mkdir -p "$root/ftp/shop"
    timed first publish shop
    timed republish publish shop
    if [ "$protocol" = ftp ] && command -v lftp > /dev/null; then
        rm -rf "$root/ftp/lftp1" "$root/ftp/lftp4"
        timed lftp-1 lftp_mirror lftp1 --parallel=1
        timed lftp-4 lftp_mirror lftp4 --parallel=4
        timed lftp-newer lftp_mirror lftp4 --parallel=4 --only-newer
    fi
done

echo "== medians of $rounds round(s), wall seconds"
for f in generate first republish lftp-1 lftp-4 lftp-newer; do
    [ -f "$root/times/$f" ] || continue
    printf '%-11s %6.2f\n' "$f" "$(sort -n "$root/times/$f" | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}')"
done
