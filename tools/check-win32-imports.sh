#!/usr/bin/env bash
# Checks Windows program files (.exe, .dll) of the build: each may import only DLLs that every
# Windows has (the compiler's run-time libraries must be linked in) and the other files checked
# with it (the plug-in's DLLs ship side by side), and each stays below the size limit once
# stripped. Prints every file's imports and stripped size; exit status 1 when a
# file fails, 2 when a file or the tools are missing.
#
#   tools/check-win32-imports.sh <file.exe|file.dll>...
set -uo pipefail

host=x86_64-w64-mingw32
objdump="$host-objdump"
strip="$host-strip"
# A single program file, downloaded by players: its stripped size stays below this.
size_limit=$((8 * 1024 * 1024))

# Windows' own DLLs (lower case), and the API sets they forward to.
allowed=(
  kernel32 user32 gdi32 gdiplus shell32 ole32 oleaut32 advapi32 comctl32 comdlg32 crypt32 bcrypt
  ws2_32 msimg32 iphlpapi wininet winhttp urlmon shlwapi version secur32 normaliz wldap32 imm32
  uxtheme dwmapi sensapi netapi32 userenv psapi dbghelp rpcrt4 winmm msvcrt ucrtbase ntdll
  windowscodecs mshtml
)
# The files checked together, by lower-case name.
shipped=()
is_allowed() {
  local dll="${1,,}"
  printf '%s\n' "${shipped[@]}" | grep -qxF "$dll" && return 0
  dll="${dll%.dll}"
  case "$dll" in
    api-ms-win-* | ext-ms-win-*) return 0 ;;
  esac
  printf '%s\n' "${allowed[@]}" | grep -qxF "$dll"
}

if [ $# -eq 0 ]; then
  echo "usage: $0 <file.exe|file.dll>..." >&2
  exit 2
fi
for tool in "$objdump" "$strip"; do
  command -v "$tool" >/dev/null || { echo "check-win32-imports: $tool not found (binutils-mingw-w64-x86-64)" >&2; exit 2; }
done

for file in "$@"; do
  name="$(basename "$file")"
  shipped+=("${name,,}")
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0
for file in "$@"; do
  name="$(basename "$file")"
  if [ ! -f "$file" ]; then
    echo "$name: missing ($file)"
    status=2
    continue
  fi
  if ! headers="$("$objdump" -p "$file" 2>&1)"; then
    echo "$name: not a Windows program file: $headers"
    status=1
    continue
  fi
  mapfile -t dlls < <(sed -nE 's/^[[:space:]]*DLL Name:[[:space:]]*(.*[^[:space:]])[[:space:]]*$/\1/p' <<<"$headers" | sort -fu)
  foreign=()
  for dll in "${dlls[@]}"; do
    is_allowed "$dll" || foreign+=("$dll")
  done
  "$strip" -o "$scratch/stripped" "$file"
  size=$(stat -c %s "$scratch/stripped")
  echo "$name: imports ${dlls[*]:-nothing}; stripped $size bytes (limit $size_limit)"
  if [ ${#foreign[@]} -gt 0 ]; then
    echo "$name: FAILED: imports DLLs that Windows does not have: ${foreign[*]}"
    status=1
  fi
  if [ "$size" -gt "$size_limit" ]; then
    echo "$name: FAILED: stripped size $size bytes is above $size_limit"
    status=1
  fi
done
exit $status
