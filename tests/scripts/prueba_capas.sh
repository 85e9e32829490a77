#!/usr/bin/env bash
# The layer check passes on the real tree, lets each folder use the ones
# below it, and fails, naming the file and line, on an include that goes up
# or that closes a cycle between subsystems.
set -uo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
capas="$raiz/scripts/capas.sh"
arbol=$(mktemp -d)
trap 'rm -rf "$arbol"' EXIT
fallos=0

esperar() { # <expected exit code> <description> [text the output must hold, lines in order]
    local esperado=$1 caso=$2 texto=${3:-}
    salida=$("$capas" "$arbol/src" 2>&1)
    local codigo=$?
    if [ "$codigo" -ne "$esperado" ] || [[ $salida != *"$texto"* ]]; then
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
archivo core/ui/B.cpp core/common/A.h core/net/A.h core/db/A.h core/base/A.h
archivo core/shell/B.cpp core/ui/A.h core/common/A.h
archivo pac/B.cpp core/shell/A.h core/ui/A.h cancel/A.h QObject
archivo cancel/B.cpp core/ui/A.h
archivo sales/invoice/A.h
archivo sales/invoice/B.cpp sales/receipts/A.h cancel/A.h sales/invoice/A.h
archivo sales/receipts/A.h
archivo sales/receipts/B.cpp pac/A.h sales/receipts/A.h
esperar 0 "cada carpeta usa las de abajo y los subsistemas se usan sin ciclos"

archivo cancel/C.cpp core/db/A.h pac/A.h
esperar 1 "dos subsistemas que se incluyen forman un ciclo" "src/cancel/C.cpp:2: cancel incluye pac/A.h, y pac llega a cancel: un ciclo entre subsistemas
src/pac/B.cpp:3: pac incluye cancel/A.h, y cancel llega a pac: un ciclo entre subsistemas"
rm "$arbol/src/cancel/C.cpp"

# Each sales folder is a subsystem of its own, and a cycle through three
# names every include on it, not the ones beside it.
archivo sales/receipts/C.cpp sales/invoice/A.h
esperar 1 "un ciclo entre dos carpetas de ventas" "src/sales/invoice/B.cpp:1: sales/invoice incluye sales/receipts/A.h, y sales/receipts llega a sales/invoice: un ciclo entre subsistemas
src/sales/receipts/C.cpp:1: sales/receipts incluye sales/invoice/A.h, y sales/invoice llega a sales/receipts: un ciclo entre subsistemas"
rm "$arbol/src/sales/receipts/C.cpp"
archivo cancel/C.cpp sales/receipts/A.h
salida_ciclo=$("$capas" "$arbol/src" 2>&1)
esperar 1 "un ciclo entre tres subsistemas" "src/cancel/C.cpp:1: cancel incluye sales/receipts/A.h, y sales/receipts llega a cancel: un ciclo entre subsistemas
src/pac/B.cpp:3: pac incluye cancel/A.h, y cancel llega a pac: un ciclo entre subsistemas
src/sales/receipts/B.cpp:1: sales/receipts incluye pac/A.h, y pac llega a sales/receipts: un ciclo entre subsistemas"
if [[ $salida_ciclo == *"sales/invoice incluye"* ]]; then
    echo "FALLA: una inclusión fuera del ciclo se nombró"
    fallos=1
fi
rm "$arbol/src/cancel/C.cpp"

archivo core/db/C.cpp core/common/A.h
esperar 1 "la base de datos no usa las rutinas comunes" "src/core/db/C.cpp:1: core/db (capa 2) incluye core/common/A.h (capa 4)"
rm "$arbol/src/core/db/C.cpp"

archivo core/base/C.h core/base/A.h core/db/A.h
esperar 1 "la base no usa la base de datos" "src/core/base/C.h:2:"
rm "$arbol/src/core/base/C.h"

archivo core/shell/C.cpp pac/A.h
esperar 1 "el arranque no usa un subsistema" "core/shell (capa 6) incluye pac/A.h (capa 7)"
rm "$arbol/src/core/shell/C.cpp"

archivo core/common/C.cpp core/ui/A.h
esperar 1 "las rutinas comunes no usan las piezas de ventana" "src/core/common/C.cpp:1: core/common (capa 4) incluye core/ui/A.h (capa 5)"
rm "$arbol/src/core/common/C.cpp"

archivo core/ui/C.cpp core/base/A.h core/shell/A.h
esperar 1 "las piezas de ventana no usan el arranque" "src/core/ui/C.cpp:2: core/ui (capa 5) incluye core/shell/A.h (capa 6)"
rm "$arbol/src/core/ui/C.cpp"

archivo core/ui/C.cpp pac/A.h
esperar 1 "las piezas de ventana no usan un subsistema" "core/ui (capa 5) incluye pac/A.h (capa 7)"
rm "$arbol/src/core/ui/C.cpp"

# Several offences are all named, in the order of their files and lines.
archivo core/db/D.cpp core/base/A.h core/common/A.h core/shell/A.h
archivo core/base/D.h core/db/A.h
esperar 1 "cada inclusión que sube se nombra" "src/core/base/D.h:1: core/base (capa 1) incluye core/db/A.h (capa 2)
src/core/db/D.cpp:2: core/db (capa 2) incluye core/common/A.h (capa 4)
src/core/db/D.cpp:3: core/db (capa 2) incluye core/shell/A.h (capa 6)"
rm "$arbol/src/core/db/D.cpp" "$arbol/src/core/base/D.h"

archivo pac/C.cpp Subsistemas.h
echo >"$arbol/src/Subsistemas.h"
esperar 1 "un subsistema no usa el registro de todos" "incluye Subsistemas.h"

exit "$fallos"
