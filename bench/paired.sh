#!/usr/bin/env bash
# Times two commands in turn, A then B, N times, so a drift of the machine's speed touches both alike.
# Prints each pair, then the medians of wall and processor time (user + system of the command and
# its children) and the median of the per-pair ratios A/B.
#   bench/paired.sh N "command A" "command B"
# The commands run through sh -c with their output discarded; a failing command ends the run.
set -euo pipefail
if [ $# -ne 3 ] || ! [ "$1" -ge 1 ] 2> /dev/null; then
    echo "usage: $0 N \"command A\" \"command B\"" >&2
    exit 2
fi
n=$1 a=$2 b=$3
TIMEFORMAT='%R %U %S'

# wall and processor seconds of one run, into $wall and $cpu
measure() {
    local t
    if ! t=$({ time sh -c "$1" > /dev/null 2>&1; } 2>&1); then
        echo "failed: $1" >&2
        exit 1
    fi
    read -r wall cpu <<< "$(echo "$t" | awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }')"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

rows=()
printf '%4s %9s %9s %9s %9s %7s\n' pair "A wall" "A cpu" "B wall" "B cpu" "A/B"
for i in $(seq "$n"); do
    measure "$a"
    aw=$wall ac=$cpu
    measure "$b"
    bw=$wall bc=$cpu
    ratio=$(awk -v x="$aw" -v y="$bw" 'BEGIN { printf "%.3f", (y > 0) ? x / y : 0 }')
    rows+=("$aw $ac $bw $bc $ratio")
    printf '%4d %9s %9s %9s %9s %7s\n' "$i" "$aw" "$ac" "$bw" "$bc" "$ratio"
done
col() { printf '%s\n' "${rows[@]}" | awk -v c="$1" '{ print $c }' | median; }
cpuratio=$(awk -v x="$(col 2)" -v y="$(col 4)" 'BEGIN { printf "%.3f", (y > 0) ? x / y : 0 }')
echo "median: A wall $(col 1) s, cpu $(col 2) s; B wall $(col 3) s, cpu $(col 4) s"
echo "median A/B wall $(col 5) (range $(printf '%s\n' "${rows[@]}" | awk '{ print $5 }' | sort -g | sed -n '1p;$p' | paste -sd-)), cpu $cpuratio"
