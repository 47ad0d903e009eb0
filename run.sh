#!/usr/bin/env bash
# Installs what is missing, builds, and starts the main program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
if [ -x build/dist/TDQ73_2011 ]; then
  exec build/dist/TDQ73_2011 "$@"
else
  echo "Built the libraries, tools and databases in build/dist/; the main program is not part of this build yet."
fi
