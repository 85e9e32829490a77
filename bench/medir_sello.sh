#!/usr/bin/env bash
# What a save pays for its seal, beside one RSA-2048 signature of
# `openssl speed` on the same machine in the same run. Builds bench_pki in
# Release (build-rel/ unless KANTELO_BUILD_REL names another folder) when it
# is missing. Extra arguments go to the benchmark program.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
carpeta=${KANTELO_BUILD_REL:-$raiz/build-rel}
programa=$carpeta/bench/bench_pki

if [ ! -x "$programa" ]; then
    cmake -S "$raiz" -B "$carpeta" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$carpeta" -j4 --target bench_pki >/dev/null
fi

# "rsa 2048 bits 0.000306s 0.000020s 3263.6 49281.8": sign and verify times.
firma_us=$(openssl speed -seconds 3 rsa2048 2>/dev/null |
    awk '/^rsa 2048 bits/ { sub(/s$/, "", $4); printf "%.1f", $4 * 1e6 }')
[ -n "$firma_us" ] || { echo "openssl speed no dio el tiempo de firma" >&2; exit 1; }

# CSV: name,iterations,real_time,cpu_time,time_unit,... (times in µs); the
# median of the repetitions.
filas=$("$programa" --benchmark_filter='^(SellarCadena10KB|GenerarSello10KB|GenerarSelloDocumento10KB)$' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv "$@" 2>/dev/null |
    awk -F, '$1 ~ /_median"?$/ { gsub(/"/, "", $1); sub(/_median$/, "", $1); print $1, $3 }')

printf '%-34s %12s %10s\n' "medición" "µs" "× firma"
printf '%-34s %12.1f %10s\n' "openssl speed rsa2048 (firma)" "$firma_us" "1.00"
while read -r nombre us; do
    printf '%-34s %12.1f %10.2f\n' "$nombre" "$us" "$(awk -v a="$us" -v b="$firma_us" 'BEGIN { print a / b }')"
done <<<"$filas"
