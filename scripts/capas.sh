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
#   8 src/ itself: the one place that registers every subsystem
#
# A lower layer that must reach a higher one calls a hook (std::function)
# that the higher folder fills when it registers.
#
# Usage: scripts/capas.sh [src folder]. Prints each offending include and
# exits 1 when there is one.
set -uo pipefail

fuentes=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}

capa() {
    case "$1" in
        core/base) echo 1 ;;
        core/db) echo 2 ;;
        core/net) echo 3 ;;
        core/common) echo 4 ;;
        core/ui) echo 5 ;;
        core/shell) echo 6 ;;
        .) echo 8 ;;
        *) echo 7 ;;
    esac
}

fallos=0
while IFS= read -r archivo; do
    relativo=${archivo#"$fuentes"/}
    carpeta=$(dirname "$relativo")
    propia=$(capa "$carpeta")
    while IFS= read -r linea; do
        numero=${linea%%:*}
        incluido=$(sed -E 's/^[^"]*"([^"]+)".*/\1/' <<<"${linea#*:}")
        destino=$(dirname "$incluido")
        # A bare name is a file of the same folder, or else of src/ itself.
        if [[ $incluido != */* ]]; then
            [ -f "$fuentes/$carpeta/$incluido" ] && continue
            [ -f "$fuentes/$incluido" ] || continue
        fi
        [ -d "$fuentes/$destino" ] || continue
        otra=$(capa "$destino")
        if [ "$otra" -gt "$propia" ] || { [ "$otra" -eq "$propia" ] && [ "$propia" -lt 7 ] && [ "$destino" != "$carpeta" ]; }; then
            echo "src/$relativo:$numero: $carpeta (capa $propia) incluye $incluido (capa $otra)"
            fallos=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$archivo")
done < <(find "$fuentes" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$fallos" -ne 0 ]; then
    echo "Una carpeta incluye otra de una capa superior (vea el orden al principio de scripts/capas.sh)." >&2
fi
exit "$fallos"
