#!/usr/bin/env bash
# The Windows program's self-installation and its uninstaller under Wine, in a prefix of the
# test's own: an installer run (the program under a downloaded installer's name) makes the install
# folder, the links and the uninstall entry, reports to the demo portal and starts the installed
# copy; the uninstaller, answered by the keyboard, ends that copy and removes it all. Skips (exit
# 77) while the build has no velmoor.exe.
#
#   velmoor_install_wine_test.sh <velmoor.exe> [artifacts folder]
set -u
program=$1
artifacts=${2:-}
source "$(dirname "$0")/wine-desktop-env.sh"
wine_skip_unless_built "$program"
trap wine_desktop_cleanup EXIT

# A fresh prefix boots in about 15 s; an installer run ends after its reports.
readonly BOOT_WAIT=60 RUN_WAIT=30 MAP_WAIT=30 KEY_WAIT=10
readonly UID_OF_INSTALLER=12345 TITLE=OrvelVelmoor BOX_CAPTION=卸载Velmoor
readonly UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\vuvedaredod'
shot() { [ -n "$artifacts" ] && mkdir -p "$artifacts" && screenshot "$artifacts/$1.png"; }

wine_desktop_start --fresh-prefix || exit 1
portal_start || exit 1
wine_run() { "$WINE_ENV_ROOT/tools/wine-run.sh" "$WINE_DIR" "$@"; }

# run_to_end <seconds> <program.exe> [arguments...]: RUN_CODE is its exit code, 255 when it did
# not end in time.
run_to_end() {
  local limit=$1; shift
  wine_run "$@" >>"$WORK/app.log" 2>&1 &
  local pid=$!
  if wait_for "$limit" eval "! kill -0 $pid 2>/dev/null"; then
    wait "$pid"
    RUN_CODE=$?
  else
    kill "$pid" 2>/dev/null
    RUN_CODE=255
  fi
}
# wine_path <windows path>: the Unix path of a path of the prefix.
wine_path() { wine_run winepath -u "$1" 2>/dev/null | tr -d '\r'; }
reg_value() {  # value name
  wine_run reg query "$UNINSTALL_KEY" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"
}
entry_gone() { ! wine_run reg query "$UNINSTALL_KEY" >/dev/null 2>&1; }

user_profile=$(wine_path 'C:\users\'"$(id -un)")
appdata=$user_profile/AppData/Roaming
folder=$appdata/gamenest/vuvedaredod
menu_folder="$appdata/Microsoft/Windows/Start Menu/程序/Velmoor/Velmoor"
links=("$user_profile/Desktop/Velmoor.lnk" "$menu_folder/Velmoor.lnk" "$menu_folder/卸载Velmoor.lnk")
installed_files=(vuvedaredod.exe unists.exe static.ini unist/Unist.xml)

download=$WORK/download
mkdir -p "$download"
cp "$program" "$download/${UID_OF_INSTALLER}_678.exe"
run_to_end $BOOT_WAIT "$download/${UID_OF_INSTALLER}_678.exe"
check "the installer run ends with exit code 0" test "$RUN_CODE" -eq 0
for f in "${installed_files[@]}"; do
  check "the install folder holds $f" test -s "$folder/$f"
done
check "the installed program is the installer" cmp -s "$program" "$folder/vuvedaredod.exe"
check "static.ini marks the installed copy" grep -q '^inner=1' "$folder/static.ini"
for l in "${links[@]}"; do
  check "link ${l#"$user_profile"/}" test -s "$l"
done
check "the uninstall entry names the program" test "$(reg_value DisplayName)" = Velmoor
check "and the uninstaller" test "$(reg_value UninstallString)" = "$(wine_run winepath -w "$folder/unists.exe" | tr -d '\r')"
check "the uninstall list names the desktop link" grep -q 'Desktop.Velmoor\.lnk' "$folder/unist/Unist.xml"
for event in 1 2 3; do
  check "report $event reaches the portal, signed" wait_for $KEY_WAIT report_received $event $UID_OF_INSTALLER
done
check "the installed copy shows its launcher" wait_wine_window $MAP_WAIT "$TITLE" vuvedaredod.exe

# The uninstaller asks first: Escape keeps everything, Enter removes it all.
box_shown() { wine_window_shown "$BOX_CAPTION"; }
answer_box() {  # key
  wait_for $KEY_WAIT box_shown || return 1
  xdotool windowfocus --sync "$(wine_window "$BOX_CAPTION")" 2>/dev/null
  xdotool key "$1"
}
wine_run "$folder/unists.exe" >>"$WORK/app.log" 2>&1 &
uninstaller=$!
if check "the uninstaller asks" wait_for $MAP_WAIT box_shown; then
  sleep 0.5
  shot wine-uninstall-prompt
  answer_box Escape
fi
wait_for $RUN_WAIT eval "! kill -0 $uninstaller 2>/dev/null"
wait "$uninstaller"
check "Escape ends it with exit code 1" test $? -eq 1
check "and leaves the installation" test -s "$folder/vuvedaredod.exe"

wine_run "$folder/unists.exe" >>"$WORK/app.log" 2>&1 &
uninstaller=$!
answer_box Return
# The notice that it is done, once the running program ended and the files are gone.
wait_for $RUN_WAIT eval "! wine_window_shown '$TITLE' vuvedaredod.exe"
answer_box Return
wait_for $RUN_WAIT eval "! kill -0 $uninstaller 2>/dev/null"
wait "$uninstaller"
check "Enter removes it, exit code 0" test $? -eq 0
check "the installed copy was ended" eval "! wine_window_shown '$TITLE' vuvedaredod.exe"
check "the install folder is gone" wait_for $KEY_WAIT test ! -e "$folder" || find "$folder" | sed 's/^/  left: /'
for l in "${links[@]}"; do
  check "link ${l#"$user_profile"/} is gone" test ! -e "$l"
done
check "the uninstall entry is gone" entry_gone
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
