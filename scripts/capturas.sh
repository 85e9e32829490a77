#!/usr/bin/env bash
# Takes pictures of the start-up window and the main window on a virtual
# display (Xvfb), into the folder given (default: capturas/).
set -euo pipefail
source "$(dirname "$0")/comun.sh"

kantelo_instalar_paquetes "${KANTELO_PAQUETES[@]}" xvfb xauth
kantelo_ccache_opcional
kantelo_compilar default capturar_ventanas
salida=${1:-"$KANTELO_RAIZ/capturas"}
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    "$KANTELO_RAIZ/build/tests/capturar_ventanas" "$salida"
