#!/usr/bin/env bash
# Builds the web build's libraries from Debian's source packages with Emscripten, once, into
#   ${XDG_CACHE_HOME:-~/.cache}/pounce/web-deps/<versions>
# and prints that folder. A later build (and CI) finds them there and builds nothing.
# Header-only libraries are copied from the Debian headers installed on this machine.
set -euo pipefail

suite=bookworm
# source package=version, as bookworm has them; a change here builds a new cache folder.
packages=(
  zlib=1:1.2.13.dfsg-1
  libpng1.6=1.6.39-2+deb12u5
  libsdl2=2.26.5+dfsg-1
  bullet=3.24+dfsg-2
  recastnavigation=1.5.1+git20210215.e75adf8-1
  sqlite3=3.40.1-2+deb12u2
  freetype=2.12.1+dfsg-5+deb12u4
  harfbuzz=6.0.0+dfsg-3
  libsndfile=1.2.0-1+deb12u1
)
headers=(nlohmann glm spdlog fmt CLI tweeny AL)

emscripten_version=$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null || echo none)
# The folder's name: the recipe's own revision (raised when a library is built differently),
# Emscripten's version and each library's upstream version, then a hash of the full Debian
# versions.
recipe=2
name="r$recipe-emscripten$emscripten_version"
full=$name
for p in "${packages[@]}"; do
  version=${p#*=}
  version=${version#*:}
  upstream=${version%-*}
  name+="_${p%%=*}-${upstream%%+*}"
  full+=" $p"
done
cache=${XDG_CACHE_HOME:-$HOME/.cache}/pounce/web-deps
prefix=$cache/$name-$(printf '%s' "$full" | sha1sum | cut -c1-8)
if [ -f "$prefix/complete" ]; then
  echo "$prefix"
  exit 0
fi

jobs=${WEB_DEPS_JOBS:-4}
work=$(mktemp -d "${TMPDIR:-/tmp}/pounce-web-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib"
log=$prefix/build.log
echo "web deps: building into $prefix (a few minutes, once; log in $log)" >&2

# apt-get source through a sources list and lists folder of our own, so the machine's apt state
# is left as it is.
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
echo "deb-src http://deb.debian.org/debian $suite main" >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
apt-get "${apt_opts[@]}" update -qq >>"$log" 2>&1
(cd "$work" && apt-get "${apt_opts[@]}" source -qq "${packages[@]}" >>"$log" 2>&1) || {
  echo "web deps: apt-get source failed; see $log" >&2
  exit 1
}
src() { find "$work" -maxdepth 1 -type d -name "$1-*" | head -n 1; }

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
flags="-O2"
cm() {  # cm SOURCE [CMAKE ARGS...]: configure, build and install one CMake project
  local source=$1
  shift
  local build=$work/build-$(basename "$source")
  emcmake cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" >>"$log" 2>&1
  cmake --build "$build" -j "$jobs" >>"$log" 2>&1
  cmake --install "$build" >>"$log" 2>&1
}
step() { echo "web deps: $1" >&2; }

step zlib
zlib=$(src zlib)  # its CMake file wants Windows resources that Debian's source leaves out
for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite inflate infback inftrees \
  inffast trees uncompr zutil; do
  emcc $flags -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$zlib/$c.c" -o "$work/z-$c.o"
done
emar rcs "$prefix/lib/libz.a" "$work"/z-*.o
cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"
step libpng
cm "$(src libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
step SDL2
cm "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
step Bullet
cm "$(src bullet)" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DINSTALL_LIBS=ON \
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
step Recast/Detour
cm "$(src recastnavigation)" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF
step FreeType
# With our zlib: without one, FreeType's own copy clashes with it at the link.
cm "$(src freetype)" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
step libsndfile
cm "$(src libsndfile)" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
  -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF -DINSTALL_PKGCONFIG_MODULE=ON

step "SQLite (amalgamation)"
sqlite=$(src sqlite3)
(cd "$sqlite" && ./configure >>"$log" 2>&1 && make sqlite3.c >>"$log" 2>&1)
emcc $flags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c "$sqlite/sqlite3.c" \
  -o "$work/sqlite3.o" >>"$log" 2>&1
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$sqlite/sqlite3.h" "$sqlite/sqlite3ext.h" "$prefix/include/"

step "HarfBuzz (single file)"
harfbuzz=$(src harfbuzz)
em++ $flags -std=c++17 -fno-exceptions -fno-rtti -DHAVE_FREETYPE -I"$prefix/include/freetype2" \
  -c "$harfbuzz/src/harfbuzz.cc" -o "$work/harfbuzz.o" >>"$log" 2>&1
emar rcs "$prefix/lib/libharfbuzz.a" "$work/harfbuzz.o"
mkdir -p "$prefix/include/harfbuzz"
cp "$harfbuzz"/src/hb*.h "$prefix/include/harfbuzz/"

step "header-only libraries from the Debian headers"
for h in "${headers[@]}"; do
  if [ ! -d "/usr/include/$h" ]; then
    echo "web deps: /usr/include/$h is missing (scripts/setup installs it)" >&2
    exit 1
  fi
  cp -r "/usr/include/$h" "$prefix/include/"
done

printf '%s\n' "$full" >"$prefix/complete"
echo "$prefix"
