#!/usr/bin/env bash
# The layer check passes on the real tree, lets each folder use the ones
# below it, and fails, naming the file and line, on an include that goes up.
set -uo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
capas="$raiz/scripts/capas.sh"
arbol=$(mktemp -d)
trap 'rm -rf "$arbol"' EXIT
fallos=0

esperar() { # <expected exit code> <description> [text the output must hold]
    local esperado=$1 caso=$2 texto=${3:-}
    salida=$("$capas" "$arbol/src" 2>&1)
    local codigo=$?
    if [ "$codigo" -ne "$esperado" ] || { [ -n "$texto" ] && ! grep -qF "$texto" <<<"$salida"; }; then
        echo "FALLA: $caso (código $codigo, se esperaba $esperado)"
        echo "$salida"
        fallos=1
    else
        echo "ok: $caso"
    fi
}

archivo() { # <path under src> <included header>...
    local ruta="$arbol/src/$1"
    shift
    mkdir -p "$(dirname "$ruta")"
    : >"$ruta"
    local h
    for h in "$@"; do echo "#include \"$h\"" >>"$ruta"; done
}

if "$capas" >/dev/null; then echo "ok: el árbol del programa respeta las capas"; else
    echo "FALLA: el árbol del programa no respeta las capas"
    "$capas"
    fallos=1
fi

for c in core/base core/db core/net core/common core/ui core/shell pac cancel; do archivo "$c/A.h"; done
archivo Subsistemas.cpp pac/A.h cancel/A.h core/shell/A.h
archivo core/db/B.cpp A.h core/base/A.h
archivo core/net/B.cpp core/db/A.h core/base/A.h
archivo core/common/B.cpp core/net/A.h core/db/A.h
archivo core/ui/B.cpp core/common/A.h core/db/A.h
archivo core/shell/B.cpp core/common/A.h core/ui/A.h
archivo pac/B.cpp core/shell/A.h core/ui/A.h cancel/A.h QObject
archivo cancel/B.cpp pac/A.h
esperar 0 "cada carpeta usa las de abajo y los subsistemas se usan entre sí"

archivo core/db/C.cpp core/common/A.h
esperar 1 "la base de datos no usa las rutinas comunes" "src/core/db/C.cpp:1: core/db (capa 2) incluye core/common/A.h (capa 4)"
rm "$arbol/src/core/db/C.cpp"

archivo core/base/C.h core/base/A.h core/db/A.h
esperar 1 "la base no usa la base de datos" "src/core/base/C.h:2:"
rm "$arbol/src/core/base/C.h"

archivo core/shell/C.cpp pac/A.h
esperar 1 "el arranque no usa un subsistema" "core/shell (capa 6) incluye pac/A.h (capa 7)"
rm "$arbol/src/core/shell/C.cpp"

archivo core/ui/C.cpp core/shell/A.h
esperar 1 "las piezas de ventana no usan el arranque" "core/ui (capa 5) incluye core/shell/A.h (capa 6)"
rm "$arbol/src/core/ui/C.cpp"

archivo core/ui/C.cpp pac/A.h
esperar 1 "las piezas de ventana no usan un subsistema" "core/ui (capa 5) incluye pac/A.h (capa 7)"
rm "$arbol/src/core/ui/C.cpp"

archivo core/common/C.cpp core/ui/A.h
esperar 1 "las rutinas comunes no usan las piezas de ventana" "core/common (capa 4) incluye core/ui/A.h (capa 5)"
rm "$arbol/src/core/common/C.cpp"

archivo pac/C.cpp Subsistemas.h
echo >"$arbol/src/Subsistemas.h"
esperar 1 "un subsistema no usa el registro de todos" "incluye Subsistemas.h"

exit "$fallos"
