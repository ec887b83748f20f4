#!/usr/bin/env bash
# Compiles every platform-free source of the program for Windows (syntax only) with Debian's
# mingw-w64 compiler: the framework files directly in platform/, the null backend (it uses no OS
# call), and app/, net/, web/, ui/, support/, plugin/, res/. The GTK backend, system-service
# implementations (system/linux), the per-system entry files (app/main/main.cpp, WinMain.cpp) and
# the tests are left out.
# Prints each failing file with its first error, then "N passed, N failed". Exit status 1 when any
# file fails. Installs nothing: tools/setup.sh brings the compiler.
#
#   tools/check-windows-compile.sh [-v] [files...]    # -v: every error of a failing file
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
compiler="${VELMOOR_MINGW_CXX:-x86_64-w64-mingw32-g++-posix}"
verbose=0
if [ "${1:-}" = "-v" ]; then
  verbose=1
  shift
fi

if ! command -v "$compiler" >/dev/null; then
  echo "$compiler not found: run tools/setup.sh" >&2
  exit 2
fi

# The libraries the Windows program is built with (pugixml, libcurl, zlib's minizip) are portable;
# Debian's copies of their headers stand in for the Windows build's. They live in folders that
# also hold Linux system headers, which must not come before the compiler's own Windows headers:
# a folder of our own names just the libraries' headers.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/libs"
ln -s /usr/include/pugixml.hpp /usr/include/pugiconfig.hpp /usr/include/zlib.h /usr/include/zconf.h \
      /usr/include/x86_64-linux-gnu/curl /usr/include/minizip/*.h "$scratch/libs/"

# As the build compiles them: the plug-in's folder is an include root of its own, and the portal
# hosts are the CMake cache variables' defaults.
flags=(-std=c++20 -fsyntax-only -D_WIN32_WINNT=0x0A00 -Wall -Wextra -Wno-unused-parameter
       -I"$root" -I"$root/plugin/supportchat" -isystem /usr/include/cairo -isystem "$scratch/libs")
while read -r name value; do
  flags+=("-D$name=$value")
done < <(sed -nE 's/^set\((VELMOOR_[A-Z_]+_SITE|VELMOOR_PORTAL_WEB) +("[^"]*").*/\1 \2/p' "$root/CMakeLists.txt")

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(cd "$root" && {
    ls platform/*.cpp platform/null/*.cpp
    find app net web ui support plugin res -name '*.cpp' ! -path app/main/main.cpp ! -path app/main/WinMain.cpp
  } | sort)
fi

# Two at a time: the machine's cores are shared.
export compiler root scratch verbose
printf '%s\n' "${files[@]}" | xargs -P 2 -I{} bash -c '
  f="{}"
  out="$scratch/$(echo "$f" | tr / _).log"
  if (cd "$root" && "$compiler" "$@" "$f") >"$out" 2>&1; then
    echo pass >"$out.result"
  else
    echo fail >"$out.result"
  fi
' _ "${flags[@]}"

passed=0
failed=0
for f in "${files[@]}"; do
  out="$scratch/$(echo "$f" | tr / _).log"
  if [ "$(cat "$out.result")" = pass ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    if [ "$verbose" = 1 ]; then
      echo "FAIL $f"
      grep -E 'error:' "$out" | sed 's/^/    /'
    else
      echo "FAIL $f: $(grep -m1 -E 'error:' "$out" || head -n1 "$out")"
    fi
  fi
done
# mingw-w64 carries some POSIX headers (unistd.h, sys/stat.h) too, so a file can compile here and
# still call the OS directly: platform-free sources include no system header of their own. The
# vocabulary's headers take Windows' definitions by design, and the Windows entry file is Windows'.
if [ $# -eq 0 ]; then
  system_headers='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd|fcntl|dlfcn|iconv|malloc|pwd|signal|spawn|dirent|windows|winsock2|shlobj|glib|gio|gtk|gdk|pango|X11|webkit2|sys/|arpa/|netinet/|net/)'
  while IFS= read -r hit; do
    echo "FAIL ${hit%%:*}: includes a system header ($(echo "${hit#*:}" | tr -s ' '))"
    failed=$((failed + 1))
  done < <(cd "$root" && grep -rnE "$system_headers" --include='*.cpp' --include='*.h' \
             app net web ui support plugin platform/null $(ls platform/*.h platform/*.cpp) \
             | grep -vE '^(platform/WinTypes\.h|web/ComTypes\.h|app/main/WinMain\.cpp):')
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
