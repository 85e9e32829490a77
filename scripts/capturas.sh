#!/usr/bin/env bash
# Takes pictures of the start-up windows, the main window and every window
# its menu opens, on a virtual display (Xvfb), into the folder given
# (default: capturas/), and lists them. KANTELO_PRESET=ci builds it in the
# tests' build folder.
set -euo pipefail
source "$(dirname "$0")/comun.sh"

kantelo_instalar_paquetes "${KANTELO_PAQUETES[@]}" xvfb xauth
kantelo_ccache_opcional
preset=${KANTELO_PRESET:-default}
kantelo_compilar "$preset" capturar_ventanas
salida=${1:-"$KANTELO_RAIZ/capturas"}
marca=$(mktemp)
trap 'rm -f "$marca"' EXIT
resultado=0
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    "$(kantelo_carpeta_compilacion "$preset")/tests/capturar_ventanas" "$salida" || resultado=$?
echo "Escritas en $salida:"
find "$salida" -maxdepth 1 -name '*.png' -newer "$marca" -printf '%f\n' | sort
exit "$resultado"
