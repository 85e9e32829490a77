#!/usr/bin/env bash
# Builds Kantelo and runs every test on SQLite and on a private PostgreSQL 15.
set -uo pipefail
source "$(dirname "$0")/scripts/comun.sh"

kantelo_instalar_paquetes "${KANTELO_PAQUETES[@]}" "${KANTELO_PAQUETES_PRUEBAS[@]}" || exit 1
# A folder that includes one above it fails before anything is built.
"$KANTELO_RAIZ/scripts/capas.sh" || exit 1
kantelo_ccache_opcional
# KANTELO_OBJETIVOS names the targets to build when only some tests are run.
# shellcheck disable=SC2086
kantelo_compilar "${KANTELO_PRESET:-ci}" ${KANTELO_OBJETIVOS:-} || exit 1

# The tests' files and the private server's data live in memory where the
# machine has room there: a test writes, syncs and removes its SQLite file at
# every row, which on a disk costs more than the row's own work.
EN_MEMORIA=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt 2097152 ]; then
    EN_MEMORIA=/dev/shm
fi
TEMPORAL_PRUEBAS=$(mktemp -d "$EN_MEMORIA/kantelo-pruebas.XXXXXX")

PG_BIN=/usr/lib/postgresql/15/bin
PG_DIR=$(mktemp -d "$EN_MEMORIA/kantelo-pg.XXXXXX")
PG_PUERTO=${KANTELO_PG_PUERTO:-$((20000 + RANDOM % 20000))}
PG_CLAVE=kantelo-pruebas

# The server refuses to run as root: as root it runs as the postgres user.
como_pg() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

detener_pg() {
    # The server runs detached from this script, so a timer of the script
    # never sees its CPU: KANTELO_CPU_PG names a file to leave it in, as
    # "user system" seconds of the server and the processes it ended.
    if [ -n "${KANTELO_CPU_PG:-}" ] && [ -f "$PG_DIR/datos/postmaster.pid" ]; then
        awk -v t="$(getconf CLK_TCK)" '{ printf "%.2f %.2f\n", ($14 + $16) / t, ($15 + $17) / t }' \
            "/proc/$(head -1 "$PG_DIR/datos/postmaster.pid")/stat" > "$KANTELO_CPU_PG" 2>/dev/null || true
    fi
    como_pg "$PG_BIN/pg_ctl" -D "$PG_DIR/datos" -m fast stop >/dev/null 2>&1 || true
    rm -rf "$PG_DIR" "$TEMPORAL_PRUEBAS"
}
trap detener_pg EXIT

# The server keeps a time zone of its own, far from the tests' (a shop's
# shared server often runs in UTC while its workstations do not): a date
# that goes through the server's zone instead of the workstation's shows
# as hours off, and around midnight as another day, in every PostgreSQL
# test. Kiritimati is UTC+14; for tests east of UTC+1, Pago Pago (UTC-11).
PG_ZONA=Pacific/Kiritimati
[ "$(date +%z | cut -c1-3)" -gt 1 ] && PG_ZONA=Pacific/Pago_Pago

[ "$(id -u)" -eq 0 ] && chown postgres "$PG_DIR"
echo "$PG_CLAVE" > "$PG_DIR/clave"
como_pg "$PG_BIN/initdb" -D "$PG_DIR/datos" -U kantelo --pwfile="$PG_DIR/clave" \
    -A scram-sha-256 -E UTF8 --locale=C.UTF-8 >/dev/null || exit 1
como_pg "$PG_BIN/pg_ctl" -D "$PG_DIR/datos" -l "$PG_DIR/servidor.log" -w \
    -o "-c listen_addresses=127.0.0.1 -p $PG_PUERTO -k $PG_DIR -c fsync=off -c timezone=$PG_ZONA" start >/dev/null || {
    cat "$PG_DIR/servidor.log"
    exit 1
}

export KANTELO_PG="host=127.0.0.1 port=$PG_PUERTO user=kantelo password=$PG_CLAVE"
export QT_QPA_PLATFORM=offscreen
export TMPDIR=$TEMPORAL_PRUEBAS
cd "$(kantelo_carpeta_compilacion "${KANTELO_PRESET:-ci}")" && ctest --output-on-failure -j"$(nproc)" "$@"
