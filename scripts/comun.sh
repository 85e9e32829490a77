# Shared set-up of run.sh and test.sh: packages, configure, build.
# Sourced, not run.

KANTELO_RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages the program needs to build and run (pg_dump and
# pg_restore back up and restore a database on a PostgreSQL server). Every
# build compiles with clang and links with mold when they are there, several
# times quicker than g++ and ld here (clang uses g++'s standard library, and
# g++ still builds everything where clang is missing).
KANTELO_PAQUETES=(cmake ninja-build g++ clang mold pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev
    libssl-dev libbenchmark-dev libxlsxwriter-dev libtiff-dev libzint-dev libfreexl-dev libzip-dev libqrencode-dev libsqlite3-dev libcurl4-openssl-dev libpq-dev zlib1g-dev
    fonts-liberation qt6-translations-l10n
    postgresql-client-15)
# What the tests need on top.
KANTELO_PAQUETES_PRUEBAS=(postgresql-15 postgresql-contrib xmlsec1 unzip
    poppler-utils libtiff-tools unrtf zbar-tools xlsx2csv libxml2-utils xsltproc python3-xlwt sqlite3 python3-aiosmtpd)

kantelo_instalar_paquetes() {
    local faltan=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
    done
    [ ${#faltan[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
        echo "Instalando: ${faltan[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends "${faltan[@]}" >/dev/null || {
            echo "No se pudieron instalar los paquetes: ${faltan[*]}" >&2
            return 1
        }
    else
        echo "Faltan paquetes. Instálelos con:" >&2
        echo "  sudo apt-get install ${faltan[*]}" >&2
        return 1
    fi
}

# ccache is welcome but optional. Paths under the clone's root are hashed
# relative to it, so a clone in another folder (CI's, a second work tree)
# reuses the objects this one compiled; the precompiled headers need the
# sloppiness below, or every object that includes one misses.
kantelo_ccache_opcional() {
    export CCACHE_BASEDIR="$KANTELO_RAIZ"
    export CCACHE_NOHASHDIR=1
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    command -v ccache >/dev/null && return 0
    if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ccache >/dev/null 2>&1 || true
    fi
}

# Each preset builds in a folder of its own, so switching between running
# the program and testing it never rebuilds everything.
kantelo_carpeta_compilacion() {
    if [ "$1" = ci ]; then echo "$KANTELO_RAIZ/build-ci"; else echo "$KANTELO_RAIZ/build"; fi
}

# kantelo_compilar <preset> [target...]: with no target, everything (the
# program, its tests and benchmarks).
kantelo_compilar() {
    local preset=$1
    shift
    local carpeta
    carpeta=$(kantelo_carpeta_compilacion "$preset")
    cd "$KANTELO_RAIZ" || return 1
    # A folder configured under other presets (another compiler, say) is
    # configured afresh: CMake alone would keep its first choices.
    if [ ! -f "$carpeta/build.ninja" ] || ! cmp -s CMakePresets.json "$carpeta/CMakePresets.usados"; then
        cmake --preset "$preset" --fresh >/dev/null || return 1
        cp CMakePresets.json "$carpeta/CMakePresets.usados"
    fi
    local objetivos=()
    [ $# -gt 0 ] && objetivos=(--target "$@")
    cmake --build "$carpeta" -j"${KANTELO_HILOS:-$(nproc)}" "${objetivos[@]}"
}
