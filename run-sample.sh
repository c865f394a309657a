#!/usr/bin/env bash
# From a fresh clone to the package menu on the screen: installs the Debian
# packages the build needs when they are missing (.ci/install-packages, the
# install step run-tests.sh and CI use too), builds the programs, copies the
# sample data into a folder and starts the menu there.
#   ./run-sample.sh [FOLDER]        (default scratch/study)
# Nothing in the folder is deleted or replaced: a sample whose name is taken
# there (in any letter case) is not copied, and the script says which. A data
# set's three files come in together or not at all. Run it again and only the
# samples missing from the folder are copied; your reports and imports stay.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
study="${1:-$top/scratch/study}"
if [ -e "$study" ] && [ ! -d "$study" ]; then
  echo "run-sample.sh: $study is not a folder" >&2
  exit 1
fi

bash "$top/.ci/install-packages"
cmake -S "$top" -B "$top/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build/release" --target varlen permap statplot varlenex vizo -j"${JOBS:-2}" >/dev/null

bash "$top/.ci/copy-samples" "$top/build/release/share/varlen/samples" "$study"
echo "Starting the menu in $study"
exec "$top/build/release/bin/varlen" "$study"
