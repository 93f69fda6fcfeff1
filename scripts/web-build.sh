#!/usr/bin/env bash
# Builds the browser version into build-web/: the C/C++ libraries from Debian's own source packages
# (once, into a cache outside the clone), then the game with emscripten as a static site.
# Cache: $METRO_WEB_CACHE, else $XDG_CACHE_HOME/metro-fling-web, else ~/.cache/metro-fling-web.
# Safe to run again: built libraries are kept, the game build is incremental.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup-deps.sh web

cache=${METRO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/metro-fling-web}
src=$cache/src
prefix=$cache/prefix
mkdir -p "$src" "$prefix/lib" "$prefix/include"
jobs=${WEB_JOBS:-$(nproc)}
# Debian's emcc runs its JavaScript optimiser on node, which must find Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
log() { echo "web-build: $*"; }

# apt-get source needs a deb-src entry matching the binary one.
ensure_deb_src() {
  if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list; then
    return
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "web-build: no deb-src entry for apt-get source; as root, add one and run apt-get update" >&2
    exit 1
  fi
  log "adding a deb-src entry (/etc/apt/sources.list.d/metro-fling-src.sources)"
  sed -n '/^Types: deb$/,/^$/p' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: deb$/Types: deb-src/' \
    >/etc/apt/sources.list.d/metro-fling-src.sources
  apt-get update -qq
}

# Unpacks Debian's source of package $1 into $src/$1 (no Debian patches needed for these builds).
fetch() {
  local pkg=$1 dir=$src/$1
  [ -f "$dir/.unpacked" ] && return 0
  ensure_deb_src
  rm -rf "$dir" "$src/dl-$pkg"
  mkdir -p "$src/dl-$pkg"
  if ! (cd "$src/dl-$pkg" && apt-get source --download-only "$pkg" >"$src/dl-$pkg.log" 2>&1); then
    echo "web-build: cannot fetch Debian's source of $pkg (see $src/dl-$pkg.log):" >&2
    grep -E '^(E|W):' "$src/dl-$pkg.log" | head -3 >&2
    return 1
  fi
  local orig
  orig=$(ls "$src/dl-$pkg"/*.orig.tar.* | grep -v -- '-www' | head -1)
  mkdir -p "$dir"
  tar -xf "$orig" -C "$dir" --strip-components=1
  touch "$dir/.unpacked"
}

build_bullet() {
  [ -f "$prefix/lib/libBulletDynamics.a" ] && return
  fetch bullet
  log "building Bullet"
  emcmake cmake -S "$src/bullet" -B "$src/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DINSTALL_LIBS=ON -DCMAKE_INSTALL_PREFIX="$prefix" >"$src/bullet-build.log"
  cmake --build "$src/bullet-build" -j "$jobs" --target BulletDynamics BulletCollision LinearMath \
    >>"$src/bullet-build.log"
  mkdir -p "$prefix/include/bullet"
  (cd "$src/bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  cp "$src/bullet-build/src/BulletDynamics/libBulletDynamics.a" \
    "$src/bullet-build/src/BulletCollision/libBulletCollision.a" \
    "$src/bullet-build/src/LinearMath/libLinearMath.a" "$prefix/lib/"
}

sqlite_flags=(-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_NO_SYNC
  -DSQLITE_DEFAULT_MEMSTATUS=0)
build_sqlite() {
  local stamp="$prefix/lib/libsqlite3.flags"
  [ -f "$prefix/lib/libsqlite3.a" ] && [ "$(cat "$stamp" 2>/dev/null)" = "${sqlite_flags[*]}" ] && return
  fetch sqlite3
  log "building SQLite"
  local b=$src/sqlite3-build
  mkdir -p "$b"
  # The single-file source is generated on the build machine (host compiler and tclsh).
  (cd "$b" && "$src/sqlite3/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  # No threads and no shared-memory WAL in the browser (the store falls back to a rollback
  # journal); no fsync either: the files live in memory and the page copies them to IndexedDB.
  emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" "${sqlite_flags[@]}"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$prefix/include/"
  echo "${sqlite_flags[*]}" >"$stamp"
}

build_recast() {
  [ -f "$prefix/lib/libDetourCrowd.a" ] && return 0
  fetch recastnavigation || return 1
  log "building Recast/Detour"
  emcmake cmake -S "$src/recastnavigation" -B "$src/recast-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF \
    >"$src/recast-build.log"
  cmake --build "$src/recast-build" -j "$jobs" --target Recast Detour DetourCrowd >>"$src/recast-build.log"
  mkdir -p "$prefix/include/recastnavigation"
  cp "$src"/recastnavigation/{Recast,Detour,DetourCrowd}/Include/*.h "$prefix/include/recastnavigation/"
  find "$src/recast-build" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
}

start=$(date +%s)
mkdir -p "$root/build-web"
build_bullet
build_sqlite
navigation=recast
if ! build_recast; then
  navigation=simple
  log "Recast/Detour sources unavailable: the web build walks agents with the simple navigation backend"
fi

log "building the game (navigation: $navigation)"
site=$root/build-web
emcmake cmake -S "$root" -B "$site/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMETRO_WEB_PREFIX="$prefix" -DMETRO_WEB_NAVIGATION="$navigation" -DMETRO_WEB_SITE_DIR="$site" \
  -DMETRO_BUILD_TESTS=OFF -DMETRO_BUILD_BENCH=OFF >"$site/configure.log" 2>&1 ||
  { tail -20 "$site/configure.log" >&2; exit 1; }
cmake --build "$site/cmake" -j "$jobs" --target web-site
log "done in $(($(date +%s) - start)) s: $site (serve it with scripts/web-serve.sh)"
