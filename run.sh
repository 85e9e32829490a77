#!/usr/bin/env bash
# Builds Kantelo when needed and starts it on its embedded database.
set -euo pipefail
source "$(dirname "$0")/scripts/comun.sh"

kantelo_instalar_paquetes "${KANTELO_PAQUETES[@]}"
kantelo_ccache_opcional
# The program alone: its tests are built by test.sh.
kantelo_compilar default kantelo
exec "$KANTELO_RAIZ/build/app/kantelo" "$@"
