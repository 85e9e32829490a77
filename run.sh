#!/usr/bin/env bash
# Builds Kantelo when needed and starts it on its embedded database.
set -euo pipefail
source "$(dirname "$0")/scripts/comun.sh"

kantelo_instalar_paquetes "${KANTELO_PAQUETES[@]}"
kantelo_ccache_opcional
kantelo_compilar default
exec "$KANTELO_RAIZ/build/app/kantelo" "$@"
