#!/usr/bin/env bash
# Checks that every folder of src/ includes only folders below it:
#
#   1 core/base     UI ports, settings, text and conversion routines, the
#                   error value, the window builders: no database, no network
#   2 core/db       connection, dialects, statements, transactions, schema
#   3 core/net      the web requests and the paths of their answers
#   4 core/common   common routines that need the database, the error window
#   5 core/ui       window pieces several subsystems share
#   6 core/shell    start-up, sign-in, main window, menu gate
#   7 the subsystem folders (pac, pki, cancel, ...), which may use each other
#     as long as no two reach each other: the subsystems form a tree, each
#     sales/<name> folder counting as one subsystem
#   8 src/ itself: the one place that registers every subsystem
#
# A lower layer that must reach a higher one calls a hook (std::function)
# that the higher folder fills when it registers; a subsystem that must
# reach one that already reaches it opens its window by name (ModVentanas)
# or calls a hook.
#
# Usage: scripts/capas.sh [src folder]. Prints each offending include (for
# a cycle, each include that closes it) and exits 1 when there is one.
#
# The tree is read in one pass (one find, one grep, one awk): a process
# per include made this check cost minutes of every test run.
set -uo pipefail

fuentes=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}
if ! fuentes=$(cd "$fuentes" 2>/dev/null && pwd); then
    echo "No existe la carpeta ${1:-src}" >&2
    exit 1
fi

# find lists every folder ("d <path>") and file ("f <path>") under src/,
# relative to it, and grep every include of a .h or .cpp ("<src>/<path>:
# <line>:<text>"; no include at all is no error); awk then judges each
# include against the layers.
salida=$({
    find "$fuentes" -mindepth 1 \( -type d -o -type f \) -printf '%y %P\n'
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$fuentes" ||
        [ $? -eq 1 ]
} | awk -v prefijo="$fuentes/" '
function capa(carpeta) {
    if (carpeta == "core/base") return 1
    if (carpeta == "core/db") return 2
    if (carpeta == "core/net") return 3
    if (carpeta == "core/common") return 4
    if (carpeta == "core/ui") return 5
    if (carpeta == "core/shell") return 6
    if (carpeta == ".") return 8
    return 7
}

# The subsystem a layer-7 folder belongs to: its first part, and for sales
# its first two.
function subsistema(carpeta,   partes, n) {
    n = split(carpeta, partes, "/")
    if (partes[1] == "sales" && n > 1)
        return partes[1] "/" partes[2]
    return partes[1]
}

# Whether subsystem "desde" reaches "hasta" through the includes between
# subsystems.
function alcanza(desde, hasta,   pila, k, visto, u, v) {
    k = 0
    pila[++k] = desde
    visto[desde] = 1
    while (k > 0) {
        u = pila[k--]
        if (u == hasta)
            return 1
        for (v in subsistemas)
            if ((u SUBSEP v) in arista && !(v in visto)) {
                visto[v] = 1
                pila[++k] = v
            }
    }
    return 0
}

# The folder of a path relative to src/ ("." for src/ itself).
function carpeta_de(ruta,   barra) {
    barra = match(ruta, /\/[^\/]*$/)
    return barra ? substr(ruta, 1, barra - 1) : "."
}

# A relative path without "." and ".." parts; empty when it leaves src/.
function normal(ruta,   n, partes, pila, k, i, r) {
    n = split(ruta, partes, "/")
    k = 0
    for (i = 1; i <= n; i++) {
        if (partes[i] == "" || partes[i] == ".")
            continue
        if (partes[i] == "..") {
            if (k == 0)
                return ""
            k--
            continue
        }
        pila[++k] = partes[i]
    }
    if (k == 0)
        return "."
    r = pila[1]
    for (i = 2; i <= k; i++)
        r = r "/" pila[i]
    return r
}

function revisar(relativo, numero, linea,   carpeta, propia, resto, fin, incluido, destino, otra, u, v) {
    carpeta = carpeta_de(relativo)
    propia = capa(carpeta)
    resto = substr(linea, index(linea, "\"") + 1)
    fin = index(resto, "\"")
    if (fin <= 1)
        return
    incluido = substr(resto, 1, fin - 1)
    # A bare name is a file of the same folder, or else of src/ itself.
    if (incluido !~ /\//) {
        if ((carpeta == "." ? incluido : carpeta "/" incluido) in archivos)
            return
        if (!(incluido in archivos))
            return
        destino = "."
    } else {
        destino = normal(carpeta_de(incluido))
        if (!(destino in carpetas))
            return
    }
    otra = capa(destino)
    if (otra > propia || (otra == propia && propia < 7 && destino != carpeta))
        printf "src/%s:%d: %s (capa %d) incluye %s (capa %d)\n", relativo, numero, carpeta, propia, incluido, otra
    else if (propia == 7 && otra == 7 && subsistema(carpeta) != subsistema(destino)) {
        # Judged once every include between subsystems is known.
        u = subsistema(carpeta)
        v = subsistema(destino)
        subsistemas[u] = 1
        subsistemas[v] = 1
        arista[u, v] = 1
        cruce[++m] = sprintf("%s\t%s\t%s\t%d\t%s", u, v, relativo, numero, incluido)
    }
}

# The listing comes first, so every include is judged knowing the whole tree.
substr($0, 1, 2) == "d " { carpetas[substr($0, 3)] = 1; next }
substr($0, 1, 2) == "f " { archivos[substr($0, 3)] = 1; next }
substr($0, 1, length(prefijo)) == prefijo {
    resto = substr($0, length(prefijo) + 1)
    dos = index(resto, ":")
    relativo = substr(resto, 1, dos - 1)
    resto = substr(resto, dos + 1)
    dos = index(resto, ":")
    include[++n] = relativo
    numeros[n] = substr(resto, 1, dos - 1)
    lineas[n] = substr(resto, dos + 1)
}

END {
    carpetas["."] = 1
    for (i = 1; i <= n; i++)
        revisar(include[i], numeros[i], lineas[i])
    for (i = 1; i <= m; i++) {
        split(cruce[i], c, "\t")
        if (!((c[2] SUBSEP c[1]) in ciclo))
            ciclo[c[2], c[1]] = alcanza(c[2], c[1]) ? 1 : 0
        if (ciclo[c[2], c[1]])
            printf "src/%s:%d: %s incluye %s, y %s llega a %s: un ciclo entre subsistemas\n", c[3], c[4], c[1], c[5], c[2], c[1]
    }
}
' | sort -t: -k1,1 -k2,2n)
# A tree that could not be read is no pass.
lectura=$?
if [ "$lectura" -ne 0 ]; then
    echo "No se pudo leer $fuentes" >&2
    exit "$lectura"
fi

if [ -n "$salida" ]; then
    echo "$salida"
    echo "Una carpeta incluye otra de una capa superior, o dos subsistemas se incluyen entre sí (vea el orden al principio de scripts/capas.sh)." >&2
    exit 1
fi
exit 0
