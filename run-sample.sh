#!/usr/bin/env bash
# From a fresh clone to the package menu on the screen: installs the Debian
# packages the build needs when they are missing (as .ci/run does), builds
# the programs, fills a scratch folder with the sample data and starts the
# menu there. Run it again to start over with fresh samples.
#   ./run-sample.sh [FOLDER]        (default scratch/study)
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
study="${1:-$top/scratch/study}"

bash "$top/.ci/run" --packages-only
cmake -S "$top" -B "$top/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build/release" --target varlen permap statplot varlenex vizo -j"${JOBS:-2}" >/dev/null

rm -rf "$study"
mkdir -p "$study"
cp "$top"/build/release/share/varlen/samples/* "$study/"
echo "Starting the menu in $study"
exec "$top/build/release/bin/varlen" "$study"
