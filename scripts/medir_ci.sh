#!/usr/bin/env bash
# Measures what CI runs, on a fresh clone of the committed tree in a
# temporary folder, and fails when a budget is passed:
#   scripts/medir_ci.sh [--frio | --tibio] [--dos-nucleos] [--conservar]
#     --frio        ccache off: every object compiled (the default)
#     --tibio       ccache on, holding what this clone's own tree compiled
#     --dos-nucleos pinned to cores 0 and 1, as a small CI machine
#     --conservar   keep the clone (its build folder, logs) afterwards
# The build and the tests are timed apart; the slowest build steps come from
# .ninja_log, the slowest tests from CTest's cost data. CI never runs this
# script: it would double CI's own time.
set -uo pipefail

RAIZ=$(cd "$(dirname "$0")/.." && pwd)
modo=frio
nucleos=()
conservar=0
for arg in "$@"; do
    case $arg in
        --frio) modo=frio ;;
        --tibio) modo=tibio ;;
        --dos-nucleos) nucleos=(taskset -c 0,1) ;;
        --conservar) conservar=1 ;;
        *) echo "uso: $0 [--frio | --tibio] [--dos-nucleos] [--conservar]" >&2; exit 2 ;;
    esac
done

# Budgets, in seconds: the wall times are those of a 2-core machine.
PRESUPUESTO_FRIO_PARED=1800
PRESUPUESTO_TIBIO_PARED=600
PRESUPUESTO_CPU=3300
PRESUPUESTO_SISTEMA=600

TEMPORAL=$(mktemp -d /tmp/kantelo-medir.XXXXXX)
limpiar() { [ "$conservar" -eq 1 ] && echo "Clon conservado en $TEMPORAL/main" || rm -rf "$TEMPORAL"; }
trap limpiar EXIT

git clone -q "$RAIZ" "$TEMPORAL/main" || exit 1
# The clone finds the tax authority's files beside it, as CI's does.
ln -s "$(cd "$RAIZ/../shared" && pwd)" "$TEMPORAL/shared"
CLON=$TEMPORAL/main

if [ "$modo" = frio ]; then
    export CCACHE_DISABLE=1
else
    unset CCACHE_DISABLE
fi
export CI=true

medir() {
    # medir <etiqueta> <orden...>: runs the command and leaves its times in
    # $TEMPORAL/<etiqueta>.tiempo as "pared usuario sistema".
    local etiqueta=$1
    shift
    /usr/bin/time -f "%e %U %S" -o "$TEMPORAL/$etiqueta.tiempo" "${nucleos[@]}" "$@"
}

echo "== Medición $modo${nucleos:+, dos núcleos} de $(git -C "$RAIZ" rev-parse --short HEAD) en $CLON"
# The build alone first, as test.sh does it; test.sh then finds nothing left
# to build and its time is that of the tests.
(cd "$CLON" && medir compilacion bash -c 'source scripts/comun.sh && kantelo_instalar_paquetes "${KANTELO_PAQUETES[@]}" "${KANTELO_PAQUETES_PRUEBAS[@]}" && kantelo_ccache_opcional && kantelo_compilar ci') \
    > "$TEMPORAL/compilacion.log" 2>&1 < /dev/null
estado_compilacion=$?
(cd "$CLON" && KANTELO_CPU_PG="$TEMPORAL/servidor.tiempo" medir pruebas ./test.sh) > "$TEMPORAL/pruebas.log" 2>&1 < /dev/null
estado_pruebas=$?
[ -f "$TEMPORAL/pruebas.tiempo" ] || estado_pruebas=1

COMPILACION=$CLON/build-ci
read -r cp cu cs < "$TEMPORAL/compilacion.tiempo"
read -r pp pu ps < "$TEMPORAL/pruebas.tiempo" 2>/dev/null || { pp=0; pu=0; ps=0; }
read -r su ss < "$TEMPORAL/servidor.tiempo" 2>/dev/null || { su=0; ss=0; }

minutos() { awk -v s="$1" 'BEGIN { printf "%d min %02d s", s / 60, s % 60 }'; }

echo
echo "== Tiempos (pared · usuario · sistema)"
printf '  compilación  %s · %s · %s\n' "$(minutos "$cp")" "$(minutos "$cu")" "$(minutos "$cs")"
printf '  pruebas      %s · %s · %s\n' "$(minutos "$pp")" "$(minutos "$pu")" "$(minutos "$ps")"
printf '  PostgreSQL   (durante las pruebas) · %s · %s\n' "$(minutos "$su")" "$(minutos "$ss")"
pared=$(awk -v a="$cp" -v b="$pp" 'BEGIN { print a + b }')
cpu=$(awk -v a="$cu" -v b="$cs" -v c="$pu" -v d="$ps" -v e="$su" -v f="$ss" 'BEGIN { print a + b + c + d + e + f }')
sistema=$(awk -v a="$cs" -v b="$ps" -v c="$ss" 'BEGIN { print a + b + c }')
printf '  total        %s de pared, %s de CPU (%s de sistema)\n' "$(minutos "$pared")" "$(minutos "$cpu")" "$(minutos "$sistema")"

echo
echo "== Los 20 pasos de compilación más lentos (.ninja_log)"
if [ -f "$COMPILACION/.ninja_log" ]; then
    awk -F'\t' 'NR > 1 { printf "%8.1f s  %s\n", ($2 - $1) / 1000, $4 }' "$COMPILACION/.ninja_log" | sort -rn | head -20
    awk -F'\t' 'NR > 1 {
            d = ($2 - $1) / 1000
            if ($4 ~ /_autogen\/mocs_compilation|moc_/) t = "moc"
            else if ($4 ~ /\.gch$/) t = "encabezado precompilado"
            else if ($4 ~ /\.o$/) t = "compilación"
            else if ($4 ~ /\.a$/) t = "biblioteca"
            else t = "enlace y otros"
            s[t] += d; n[t]++
        }
        END { for (t in s) printf "  %-24s %5d pasos %8.1f s\n", t, n[t], s[t] }' "$COMPILACION/.ninja_log" | sort -k3 -rn
fi

echo
echo "== Las 20 entradas de CTest más lentas"
if [ -f "$COMPILACION/Testing/Temporary/CTestCostData.txt" ]; then
    awk 'NF == 3 { printf "%8.1f s  %s\n", $3, $1 }' "$COMPILACION/Testing/Temporary/CTestCostData.txt" | sort -rn | head -20
    awk 'NF == 3 { s += $3; n++ } END { printf "  %d entradas, %.0f segundos de prueba\n", n, s }' \
        "$COMPILACION/Testing/Temporary/CTestCostData.txt"
fi
tail -3 "$TEMPORAL/pruebas.log"

echo
echo "== Presupuesto"
fallo=0
revisar() {
    # revisar <texto> <valor> <límite>
    if awk -v v="$2" -v l="$3" 'BEGIN { exit !(v > l) }'; then
        printf '  PASADO  %s: %s > %s\n' "$1" "$(minutos "$2")" "$(minutos "$3")"
        fallo=1
    else
        printf '  bien    %s: %s ≤ %s\n' "$1" "$(minutos "$2")" "$(minutos "$3")"
    fi
}
if [ "$modo" = frio ]; then
    [ ${#nucleos[@]} -gt 0 ] && revisar "pared, en frío en dos núcleos" "$pared" "$PRESUPUESTO_FRIO_PARED"
    revisar "CPU de una corrida en frío" "$cpu" "$PRESUPUESTO_CPU"
    revisar "tiempo de sistema en frío" "$sistema" "$PRESUPUESTO_SISTEMA"
else
    [ ${#nucleos[@]} -gt 0 ] && revisar "pared, con caché en dos núcleos" "$pared" "$PRESUPUESTO_TIBIO_PARED"
fi
[ ${#nucleos[@]} -eq 0 ] && echo "  (la pared se juzga solo con --dos-nucleos)"

if [ "$estado_compilacion" -ne 0 ] || [ "$estado_pruebas" -ne 0 ]; then
    echo "La compilación o las pruebas fallaron: $TEMPORAL/compilacion.log, $TEMPORAL/pruebas.log" >&2
    conservar=1
    exit 1
fi
exit "$fallo"
