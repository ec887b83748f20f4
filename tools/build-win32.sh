#!/usr/bin/env bash
# Builds the program's Windows (64-bit) build with Debian's mingw-w64 into build-win32/.
#
#   1. installs the Debian packages it needs (as root, through apt-get; skipped when present);
#   2. fetches Debian's source packages of the libraries (pinned versions, with apt-get in a state
#      folder of its own, so the machine's apt setup is not touched);
#   3. builds them as static libraries for x86_64-w64-mingw32 into a prefix;
#   4. configures and builds the project with cmake/mingw-w64.cmake: by default everything, the
#      program files (velmoor.exe, bin/unists.exe, SupportChat.dll, SupportUtil.dll) among it.
#
# The libraries are built once: they live in a cache folder outside the checkout (a git clean
# keeps them), and a second run only rebuilds the project.
#
#   tools/build-win32.sh [target...]     # default: everything of the Windows build
#
#   VELMOOR_WIN32_CACHE   cache folder (default /var/cache/velmoor-win32 as root,
#                         else ${XDG_CACHE_HOME:-~/.cache}/velmoor-win32)
#   VELMOOR_WIN32_BUILD   build folder (default <checkout>/build-win32)
#
# tools/test-win32.sh runs the unit tests under Wine.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "$(id -u)" -eq 0 ]; then
  cache="${VELMOOR_WIN32_CACHE:-/var/cache/velmoor-win32}"
else
  cache="${VELMOOR_WIN32_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmoor-win32}"
fi
build="${VELMOOR_WIN32_BUILD:-$root/build-win32}"
host=x86_64-w64-mingw32
prefix="$cache/prefix"
logs="$cache/logs"
src="$cache/src"
work="$cache/build"
stamps="$prefix/.stamps"
jobs=2   # the machine's cores are shared

# Debian's source packages, pinned to versions its mirror serves (the newest version an index
# lists can be missing there). "orig": only the upstream tarball downloads; Debian's changes are
# not needed to build it.
pins=(
  "pixman    0.42.2-1              orig"
  "libpng1.6 1.6.39-2+deb12u5      full"
  "cairo     1.16.0-7              full"
  "curl      7.88.1-10+deb12u15    full"
  "pugixml   1.13-0.2              full"
  "zlib      1:1.2.13.dfsg-1       full"
)
# Raise a library's number when its recipe below changes: it is built again.
declare -A recipe=([pixman]=1 [libpng1.6]=1 [cairo]=1 [curl]=1 [pugixml]=2 [zlib]=1 [googletest]=2)

packages=(
  cmake ninja-build pkg-config git dpkg-dev patch xz-utils bzip2
  # the build's own steps (the icon, the plug-in package)
  python3
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libz-mingw-w64-dev googletest
  autoconf automake libtool gtk-doc-tools meson
  wine wine64
  # for the tests under Wine: a display of their own, a compositor, a system tray, Chinese fonts
  xvfb xauth xcompmgr trayer fonts-wqy-zenhei
)

mkdir -p "$logs"
started=$SECONDS

fail() {
  echo "build-win32: $*" >&2
  exit 1
}

# step <name> <command...>: runs one step with its output in a log of its own; a failure names the
# step and the log and shows the log's end. The command runs in a subshell of its own so that
# set -e holds inside it.
step() {
  local name="$1"
  shift
  local log="$logs/$name.log"
  local t0=$SECONDS
  printf '== %-28s' "$name"
  ( set -e; "$@" ) >"$log" 2>&1 &
  if ! wait $!; then
    echo " FAILED"
    echo "build-win32: step '$name' failed; its log: $log" >&2
    tail -n 30 "$log" | sed 's/^/    /' >&2
    exit 1
  fi
  echo " $((SECONDS - t0)) s"
}

# ---- 1. Debian packages ---------------------------------------------------------------------
install_packages() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  [ "$(id -u)" -eq 0 ] || fail "missing Debian packages (${missing[*]}): run as root to install them"
  echo "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# ---- 2. Source packages -----------------------------------------------------------------------
aptdir="$cache/apt"
apt_opts=(-o "Dir::Etc::SourceList=$aptdir/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$aptdir/lists" -o "Dir::Cache=$aptdir/cache"
          -o APT::Sandbox::User=root)

# deb-src lines for the machine's own Debian mirror: every "deb" entry of its apt sources (both
# formats) whose suite belongs to this release and which carries "main".
write_sources_list() {
  local codename
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  {
    # one-line format
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      if [ -e "$f" ]; then cat "$f"; fi
    done |
      awk -v c="$codename" '$1 == "deb" {
        opts = ""; i = 2
        if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
        uri = $i; suite = $(i + 1)
        if (index(suite, c) != 1) next
        for (j = i + 2; j <= NF; j++) if ($j == "main") { print "deb-src" opts " " uri " " suite " main"; break }
      }'
    # deb822 format
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -e "$f" ] || continue
      awk -v c="$codename" '
        function flush(   n, u, s, nu, ns, i, j, key) {
          if (types ~ /(^| )deb( |$)/ && (" " comps " ") ~ / main /) {
            nu = split(uris, u, " "); ns = split(suites, s, " ")
            for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++)
              if (index(s[j], c) == 1)
                print "deb-src" (key_ != "" ? " [signed-by=" key_ "]" : "") " " u[i] " " s[j] " main"
          }
          types = uris = suites = comps = key_ = ""
        }
        /^[ \t]*#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^Types:/      { sub(/^Types:[ \t]*/, "");      types = $0 }
        /^URIs:/       { sub(/^URIs:[ \t]*/, "");       uris = $0 }
        /^Suites:/     { sub(/^Suites:[ \t]*/, "");     suites = $0 }
        /^Components:/ { sub(/^Components:[ \t]*/, ""); comps = $0 }
        /^Signed-By:/  { sub(/^Signed-By:[ \t]*/, "");  key_ = $0 }
        END { flush() }' "$f"
    done
  } | sort -u >"$aptdir/sources.list.new"
  if [ ! -s "$aptdir/sources.list.new" ]; then
    echo "deb-src http://deb.debian.org/debian $codename main" >"$aptdir/sources.list.new"
  fi
  mv "$aptdir/sources.list.new" "$aptdir/sources.list"
  cat "$aptdir/sources.list"
}

update_source_index() {
  mkdir -p "$aptdir/lists/partial" "$aptdir/cache/archives/partial" "$src"
  write_sources_list
  apt-get "${apt_opts[@]}" update
}

# The upstream tarball (not its signature) and Debian's part of a source package, if downloaded.
orig_tarball() { compgen -G "$src/${1}_$(upstream_version "$2").orig.tar.*" | grep -v '\.asc$' | head -n1; }
debian_tarball() { compgen -G "$src/${1}_$(debian_version "$2").debian.tar.*" | head -n1; }
upstream_version() { local v="${1#*:}"; echo "${v%-*}"; }
debian_version() { echo "${1#*:}"; }

# Downloads one pinned source package into $src unless its files are there already.
fetch_source() {
  local pkg="$1" ver="$2" kind="$3"
  if [ -n "$(orig_tarball "$pkg" "$ver")" ] &&
     { [ "$kind" = orig ] || [ -n "$(debian_tarball "$pkg" "$ver")" ]; }; then
    echo "already downloaded"
    return 0
  fi
  (cd "$src" && apt-get "${apt_opts[@]}" source --download-only "$pkg=$ver") || true
  [ -n "$(orig_tarball "$pkg" "$ver")" ] ||
    { echo "the upstream tarball of $pkg $ver did not download (see the messages above)"; return 1; }
  if [ "$kind" = full ] && [ -z "$(debian_tarball "$pkg" "$ver")" ]; then
    echo "Debian's changes to $pkg $ver did not download (see the messages above)"
    return 1
  fi
}

# unpack <pkg> <version> <kind> <dir> [patch to leave out...]: the upstream tarball with Debian's
# patches applied (but the ones named).
unpack() {
  local pkg="$1" ver="$2" kind="$3" dir="$4"
  shift 4
  local p
  rm -rf "$dir"
  mkdir -p "$dir"
  tar -xf "$(orig_tarball "$pkg" "$ver")" -C "$dir" --strip-components=1
  [ "$kind" = full ] || return 0
  tar -xf "$(debian_tarball "$pkg" "$ver")" -C "$dir"
  [ -f "$dir/debian/patches/series" ] || return 0
  sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$dir/debian/patches/series" | while read -r p _; do
    if printf '%s\n' "$@" | grep -qxF "$p"; then
      echo "leaving out Debian's $p"
      continue
    fi
    echo "applying Debian's $p"
    patch -d "$dir" -p1 --batch --forward --quiet <"$dir/debian/patches/$p"
  done
}

pin_of() { printf '%s\n' "${pins[@]}" | awk -v p="$1" '$1 == p { print $2, $3 }'; }

# built <pkg>: true when the prefix holds this version built by this recipe.
stamp_of() { local v k; read -r v k <<<"$(pin_of "$1")"; echo "$stamps/$1_${v#*:}_r${recipe[$1]}"; }
built() { [ -e "$(stamp_of "$1")" ]; }
mark_built() { mkdir -p "$stamps"; rm -f "$stamps/$1"_*; touch "$(stamp_of "$1")"; }

# ---- 3. Libraries -----------------------------------------------------------------------------
# The C++ libraries are compiled as C++20 like the project. GCC 12 declares no extern templates of
# std::string for C++20, so every C++20 object carries its own copies; a library compiled for an
# older standard relies on the run-time library's, and the linker would take them from whichever
# of the project's archive members comes first, pulling in that member with all it needs.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/$host/lib/pkgconfig"
export PKG_CONFIG_PATH=""
cc="$host-gcc-posix"
cxx="$host-g++-posix"
autotools_env=(CC="$cc" CXX="$cxx" AR="$host-ar" RANLIB="$host-ranlib"
               CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" CFLAGS="-O2")

build_pixman() {
  local v k d="$work/pixman"
  read -r v k <<<"$(pin_of pixman)"
  unpack pixman "$v" "$k" "$d"
  cat >"$d/cross.txt" <<EOF
[binaries]
c = '$cc'
cpp = '$cxx'
ar = '$host-ar'
strip = '$host-strip'
windres = '$host-windres'
pkgconfig = 'pkg-config'
[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
  cd "$d"
  meson setup _build --cross-file cross.txt --prefix="$prefix" --libdir=lib --buildtype=release \
    --default-library=static -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled -Dopenmp=disabled
  nice -n 10 ninja -C _build -j "$jobs"
  ninja -C _build install
}

build_libpng() {
  local v k d="$work/libpng"
  read -r v k <<<"$(pin_of libpng1.6)"
  unpack libpng1.6 "$v" "$k" "$d"
  cd "$d"
  autoreconf -fi
  ./configure --host="$host" --prefix="$prefix" --disable-shared --enable-static "${autotools_env[@]}"
  nice -n 10 make -j "$jobs"
  make install
}

build_cairo() {
  local v k d="$work/cairo"
  read -r v k <<<"$(pin_of cairo)"
  # Debian's symbol export list clashes with the Windows .def file; a static library needs neither.
  unpack cairo "$v" "$k" "$d" 03_export-symbols.patch
  cd "$d"
  autoreconf -fi
  ./configure --host="$host" --prefix="$prefix" --disable-shared --enable-static "${autotools_env[@]}" \
    --enable-win32 --enable-win32-font --enable-png \
    --disable-xlib --disable-xlib-xrender --disable-xcb --disable-xlib-xcb --disable-xcb-shm \
    --disable-ft --disable-fc --disable-gobject --disable-script --disable-ps --disable-pdf \
    --disable-svg --disable-gl --disable-glesv2 --disable-egl --disable-glx --disable-wgl \
    --disable-quartz --disable-trace --disable-interpreter --disable-symbol-lookup \
    --disable-valgrind --disable-gtk-doc
  grep -E '^#define CAIRO_HAS_(WIN32_SURFACE|WIN32_FONT|PNG_FUNCTIONS) 1' src/cairo-features.h
  ! grep -E '^#define CAIRO_HAS_(XLIB|XCB|FT|FC)_' src/cairo-features.h
  # The library only: the test suite wants FreeType's headers.
  nice -n 10 make -C src -j "$jobs" export_symbols=
  make -C src install export_symbols=
}

build_curl() {
  local v k d="$work/curl"
  read -r v k <<<"$(pin_of curl)"
  # Debian's last two patches turn the tree into its GnuTLS and NSS flavours (the library would
  # be named libcurl-nss): its own rules undo them for the OpenSSL build, and so do we.
  unpack curl "$v" "$k" "$d" 90_gnutls.patch 99_nss.patch
  cd "$d"
  autoreconf -fi
  ./configure --host="$host" --prefix="$prefix" --disable-shared --enable-static "${autotools_env[@]}" \
    --with-schannel --without-openssl --without-gnutls --without-mbedtls --without-wolfssl \
    --without-bearssl --without-rustls --without-nss \
    --with-zlib --without-brotli --without-zstd --without-libpsl --without-libidn2 \
    --without-librtmp --without-libssh2 --without-libssh --without-nghttp2 --without-ngtcp2 \
    --without-nghttp3 --without-libgsasl --without-gssapi \
    --disable-ldap --disable-ldaps --disable-manual
  grep -q '^#define USE_SCHANNEL 1' lib/curl_config.h
  # The library and its headers only: the curl tool is not needed.
  nice -n 10 make -C lib -j "$jobs"
  make -C lib install
  make -C include install
  make install-pkgconfigDATA
}

build_pugixml() {
  local v k d="$work/pugixml"
  read -r v k <<<"$(pin_of pugixml)"
  unpack pugixml "$v" "$k" "$d"
  cd "$d"
  nice -n 10 "$cxx" -O2 -std=c++20 -c src/pugixml.cpp -o pugixml.o
  "$host-ar" rcs libpugixml.a pugixml.o
  install -D -m 644 libpugixml.a "$prefix/lib/libpugixml.a"
  install -D -m 644 -t "$prefix/include" src/pugixml.hpp src/pugiconfig.hpp
}

build_minizip() {
  local v k d="$work/zlib"
  read -r v k <<<"$(pin_of zlib)"
  unpack zlib "$v" "$k" "$d"
  cd "$d/contrib/minizip"
  local f
  for f in ioapi unzip zip iowin32; do
    nice -n 10 "$cc" -O2 -c "$f.c" -o "$f.o"
  done
  rm -f libminizip.a
  "$host-ar" rcs libminizip.a ioapi.o unzip.o zip.o iowin32.o
  install -D -m 644 libminizip.a "$prefix/lib/libminizip.a"
  install -D -m 644 -t "$prefix/include/minizip" ioapi.h unzip.h zip.h iowin32.h crypt.h
}

googletest_version() { dpkg-query -W -f='${Version}' googletest; }

build_googletest() {
  local d="$work/googletest"
  rm -rf "$d"
  cmake -S /usr/src/googletest -B "$d" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DVELMOOR_WIN32_PREFIX="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -DCMAKE_CXX_STANDARD=20
  nice -n 10 cmake --build "$d" -j "$jobs"
  cmake --install "$d"
}

# ---- 4. The project ---------------------------------------------------------------------------
configure_project() {
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DVELMOOR_WIN32_PREFIX="$prefix" -DVELMOOR_WERROR=ON "${launcher[@]}"
}

build_project() {
  nice -n 10 cmake --build "$build" -j "$jobs" ${targets:+--target $targets}
}

targets="$*"

step packages install_packages
need_download=0
for lib in pixman libpng1.6 cairo curl pugixml zlib; do
  built "$lib" || need_download=1
done
if [ "$need_download" = 1 ]; then
  step source-index update_source_index
  for pin in "${pins[@]}"; do
    read -r pkg ver kind <<<"$pin"
    built "$pkg" || step "download-$pkg" fetch_source "$pkg" "$ver" "$kind"
  done
fi
mkdir -p "$work"
for pair in pixman:pixman libpng1.6:libpng cairo:cairo curl:curl pugixml:pugixml zlib:minizip; do
  pkg="${pair%%:*}"
  what="${pair#*:}"
  if ! built "$pkg"; then
    step "$what" "build_$what"
    mark_built "$pkg"
  fi
done
gtest_stamp="$stamps/googletest_$(googletest_version)_r${recipe[googletest]}"
if [ ! -e "$gtest_stamp" ]; then
  step googletest build_googletest
  rm -f "$stamps"/googletest_*
  touch "$gtest_stamp"
fi
step configure configure_project
step build build_project
echo "build-win32: done in $((SECONDS - started)) s: $build (libraries in $prefix)"
