#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, in the session of the build tree it lives in
# (started by wine_session.sh). Used by CTest as the cross-compiling emulator.
set -euo pipefail
exe=${1:?program}
dir=$(cd "$(dirname "$exe")" && pwd)
build=$dir
while [ "$build" != / ] && [ ! -f "$build/CMakeCache.txt" ]; do build=$(dirname "$build"); done
if [ ! -f "$build/CMakeCache.txt" ]; then
  # The session and its prefix belong to a build tree; without one they would land in "/".
  echo "wine_run.sh: $exe is not inside a build tree (no CMakeCache.txt above it)" >&2
  exit 2
fi
export WINEPREFIX="$build/wineprefix" WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$build/wine-session.env" ]; then
  "$(dirname "$0")/wine_session.sh" start "$build"
  trap '"$(dirname "$0")/wine_session.sh" stop "$build"' EXIT
fi
# shellcheck disable=SC1091
. "$build/wine-session.env"
wine "$@"
