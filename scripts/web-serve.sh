#!/usr/bin/env bash
# Serves the web build (build-web/, made by scripts/web-build.sh) over http.
#   scripts/web-serve.sh [PORT]          http://127.0.0.1:8080/ by default
#   WEB_HOST=0.0.0.0 scripts/web-serve.sh   also reachable from a phone on the same network
# Page parameters stand for the command-line options, e.g. /?scene=Station%201&autoplay=1
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
host=${WEB_HOST:-127.0.0.1}
if [ ! -f build-web/index.html ]; then
  echo "web-serve: no build-web/index.html; run scripts/web-build.sh first" >&2
  exit 1
fi
echo "web-serve: http://$host:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind "$host" --directory build-web
