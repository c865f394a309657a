#!/usr/bin/env bash
# Builds the programs and runs one of them on the sample data we ship, in a
# scratch directory prepared the way the package's menu program leaves it:
#   ./run-sample.sh permap [MAP TITLE] [DATA SET]   (default "LABELED 2-D MAP" CARS)
#   ./run-sample.sh statplot [TITLE] [DATA SET]     (default HISTOGRAM; SCATTERPLOT for two fields)
#   ./run-sample.sh varlenex
# MAIN.EXE and VIZO.EXE are small stand-ins that say what would run next.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
program="${1:-permap}"
case "$program" in permap|statplot|varlenex) ;; *) echo "usage: $0 permap|statplot|varlenex [title] [data set]" >&2; exit 2 ;; esac

cmake -S "$top" -B "$top/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build/release" --target "$program" -j"${JOBS:-2}" >/dev/null

scratch="$top/scratch/$program"
rm -rf "$scratch"
mkdir -p "$scratch"
cp "$top/data/$program/"* "$scratch/"
rm -f "$scratch/README.md"
cd "$scratch"

stand_in() {  # name, what it is, what to show
  cat >"$1" <<STUB
#!/bin/sh
echo "$1 would run next: $2."
$3
STUB
  chmod +x "$1"
}
stand_in MAIN.EXE "the package's menu program" \
  'for f in *.TXT; do [ -f "$f" ] && echo "Route file $f now holds $(wc -l <"$f") lines."; done; exit 0'
stand_in VIZO.EXE "the package's viewer, reading zzzzzzzz.dpm" 'cat zzzzzzzz.dpm'

case "$program" in
  permap)
    title="${2:-LABELED 2-D MAP}"
    data="${3:-CARS}"
    printf 'PERMAP\r\n%s\r\n%s\r\n\r\nREPORT.TXT\r\n' "$data" "$title" >PASALONG.FNM ;;
  statplot)
    title="${2:-HISTOGRAM}"
    data="${3:-}"
    if [ -z "$data" ]; then data=$(ls *.HDG | head -n 1); data="${data%.HDG}"; fi
    printf 'STATPLOT\r\n%s\r\n%s\r\n%s\r\nREPORT.TXT\r\n' "$data" "$data" "$title" >PASALONG.FNM ;;
esac
echo "Running $program in $scratch"
exec "$top/build/release/$program/$program"
