#!/usr/bin/env bash
# The browser build's end-to-end test: builds build-web/ (scripts/web-build.sh), then plays it in
# headless Chromium (tests/web/web_e2e.py): the bot on "Station 1" for 30 s, a reload that keeps
# progress, a touch sweep and pull. Screenshots and figures land in $WEB_TEST_OUT (default
# build-web/test). Skips, saying why, where emscripten or Chromium cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${WEB_TEST_OUT:-build-web/test}
if ! scripts/setup-deps.sh web; then
  echo "web-e2e: skipped: emscripten and Chromium cannot be installed here (see above)"
  exit 0
fi
start=$(date +%s)
scripts/web-build.sh
echo "web-test: build took $(($(date +%s) - start)) s"
rm -rf "$out"
mkdir -p "$out"
# Debian's python3 has the imaging module the picture check uses.
/usr/bin/python3 tests/web/web_e2e.py --site build-web --out "$out"
