#!/usr/bin/env bash
# The customer-service chat end to end: the player in the real program (the game window opened
# through the demo portal, the VIP badge clicked, questions typed into the notice window's page
# with real keys) and an agent in the console page of a real browser (Debian's headless chromium,
# driven over its DevTools protocol), both against the demo portal's chat service, which is
# stopped and started again on the same store midway.
# Usage: chat_console_desktop_test.sh <velmoor program> <demo portal folder> [artifact folder]
set -u
program=$1
portal_folder=$2
artifacts=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-env.sh"

PIDS=()
PORTAL_PID=
cleanup() {
  local p
  for p in "${PIDS[@]}" $PORTAL_PID; do kill "$p" 2>/dev/null; done
  for p in "${PIDS[@]}" $PORTAL_PID; do wait "$p" 2>/dev/null; done  # chromium writes its profile to the end
  [ -n "$artifacts" ] && [ -n "${WORK:-}" ] && mkdir -p "$artifacts" &&
    cp "$WORK/portal.err" "$artifacts/chat-portal.log" 2>/dev/null
  desktop_cleanup
}
trap cleanup EXIT
desktop_start || exit 1

readonly NOTICE_W=831 NOTICE_H=673 TOLERANCE=2
# Where the chat page puts its field and its send button, in the notice window (the page sits
# below the window's 30-pixel title bar): the form ends 20 pixels above the page's bottom, the
# button at the chat column's right end, 250 pixels left of the page's right edge (its left padding,
# clear of its label, is measured).
readonly FIELD_X=260 FIELD_Y=636
readonly SEND_CROP=8x20+525+626
# The chat's message log in the notice window.
readonly LOG_CROP=560x500+24+104

command -v chromium >/dev/null || { echo "FAILED: chromium is missing (tools/setup.sh installs it)"; exit 1; }
command -v openbox >/dev/null || { echo "FAILED: openbox is missing"; exit 1; }

shot() {  # name: the whole screen
  [ -n "$artifacts" ] || return 0
  mkdir -p "$artifacts"
  import -window root "$artifacts/chat-$1.png"
}

# ---- the portal, on a fixed port and store so that it can be started again ----

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
origin=http://127.0.0.1:$port
store=$WORK/chat.sqlite3
open_flag=$WORK/open-game
start_portal() {
  python3 "$here/game_portal.py" "$portal_folder" --open-flag "$open_flag" --port "$port" --quiet \
    --chat-store "$store" 2>>"$WORK/portal.err" &
  PORTAL_PID=$!
  wait_for 20 curl -sf "$origin/chat/agent/api/state?wait=0"
}
stop_portal() { kill "$PORTAL_PID" 2>/dev/null; wait "$PORTAL_PID" 2>/dev/null; PORTAL_PID=; }
forget() {  # token: removes a conversation from the stopped service's store
  python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
with db:
    db.execute("DELETE FROM messages WHERE token = ?", (sys.argv[2],))
    db.execute("DELETE FROM conversations WHERE token = ?", (sys.argv[2],))' "$store" "$1"
}
check "the demo portal starts" start_portal || exit 1
export VELMOOR_PORTAL=$origin

start_openbox || exit 1

# ---- the agent: the console in a headless browser ----

profile=$WORK/chromium
chromium --headless --no-sandbox --disable-gpu --disable-background-networking --disable-component-update \
  --disable-sync --no-first-run --user-data-dir="$profile" --remote-debugging-port=0 --window-size=1280,720 \
  "$origin/chat/agent/" >"$WORK/chromium.log" 2>&1 &
PIDS+=($!)
check "chromium opens the agent console" wait_for 60 test -s "$profile/DevToolsActivePort" || exit 1
console() { python3 "$here/devtools.py" "$profile" eval /chat/agent/ "$1"; }
console_until() {  # seconds expression
  python3 "$here/devtools.py" "$profile" wait /chat/agent/ "$2" "$1"
}
console_shot() { [ -z "$artifacts" ] || python3 "$here/devtools.py" "$profile" shot /chat/agent/ "$artifacts/chat-$1.png"; }
check "the console talks to the service" console_until 60 "document.getElementById('conn').textContent === '已连接客服服务'" ||
  exit 1
# The console's view of the player's conversation.
PLAYER="visitors.filter(function (v) { return v.kind === 'player'; })[0]"
player_is() { console_until 30 "($PLAYER || {}).status === '$1'"; }
tag_reads() {  # text: the list entry's tag as the agent reads it
  console_until 30 "(function (v) { var e = v && document.querySelector('#visitors .who[data-token=\"' + v.token + '\"] .tag');
                                     return !!e && e.textContent === '$1'; })($PLAYER)"
}
player_said() {  # text: a message of the player the service holds
  console_until 30 "($PLAYER || {messages: []}).messages.some(function (m) { return m.who === 'player' && m.text === $(
    python3 -c 'import json, sys; print(json.dumps(sys.argv[1], ensure_ascii=False))' "$1"); })"
}
agent_says() {  # text: the agent picks the player's conversation and answers
  local text
  text=$(python3 -c 'import json, sys; print(json.dumps(sys.argv[1], ensure_ascii=False))' "$1")
  console "(function (v) { document.querySelector('#visitors .who[data-token=\"' + v.token + '\"]').click();
            document.getElementById('text').value = $text; document.getElementById('send').requestSubmit();
            return true; })($PLAYER)" >/dev/null
}
delivered() {  # the player's page has received the agent's latest message, as the console marks it
  console_until 30 "(function () { var b = document.querySelectorAll('#log .msg.agent');
                     var last = b[b.length - 1]; return !!last && last.querySelector('.note').textContent === '已送达'; })()"
}

# ---- the player: the program, its game window and the notice window ----

app=$WORK/app
mkdir -p "$app"
cp "$program" "$app/velmoor"
printf '[tavu]\nstart=1\nuid=abc\nfilename=def\ninner=1\n' >"$app/static.ini"

FOUND=
find_sized() {  # w h
  local id
  FOUND=
  for id in $(window_search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
    geometry "$id" && near "$GW" "$1" && near "$GH" "$2" && [ "$GX" -ge 0 ] && FOUND=$id && return 0
  done
  return 1
}

# The notice window's pixels: a shot of it, and measures of a part ("WxH+X+Y" inside it).
notice_shot() {  # file
  geometry "$NOTICE" && import -window root -crop "${GW}x${GH}+${GX}+${GY}" +repage "$1"
}
mean_rgb() {  # file crop: "r g b" as one whole line, which `read` needs
  convert "$1" -crop "$2" +repage -scale '1x1!' -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]\n' info:
}
# Pixels in the error colour (#ff7b6b and the red of a failed message's border) or an emoji's red.
reds() {  # file crop
  convert "$1" -crop "$2" +repage -fx '(r > 0.75 && g < 0.55 && b < 0.5 && r - g > 0.3) ? 1 : 0' \
    -format '%[fx:int(mean * w * h + 0.5)]' info:
}
send_button_in_place() {
  local r g b
  notice_shot "$WORK/notice.png" && read -r r g b < <(mean_rgb "$WORK/notice.png" "$SEND_CROP") &&
    [ "$r" -gt 170 ] && [ "$g" -gt 120 ] && [ "$b" -lt 140 ] && [ $((r - b)) -gt 60 ]
}
log_reds() { notice_shot "$WORK/notice.png" && reds "$WORK/notice.png" "$LOG_CROP"; }
more_reds_than() { local n; n=$(log_reds) && [ "$n" -gt "$1" ]; }
type_into_page() {  # text: typed with real keys into the chat page's field, then Enter
  geometry "$NOTICE" || return 1
  xdotool mousemove $((GX + FIELD_X)) $((GY + FIELD_Y)) sleep 0.2 click 1 sleep 0.2
  xdotool type --delay 15 "$1"
  xdotool key Return
}

touch "$open_flag"
( cd "$app" && exec ./velmoor ns ) >>"$WORK/app.log" 2>&1 &
APP_PID=$!
find_game() { find_sized 1920 1080 && GAME=$FOUND; }
check "the access page opens the game window" wait_for 60 find_game || { tail -20 "$WORK/app.log"; exit 1; }

# The game window registered the player: a conversation the agent sees as new, not answered.
check "the registered player is listed as a new conversation" player_is new
check "and reads \"新会话\" in the list" tag_reads 新会话

# The VIP badge (at 471 pixels from the right edge, 9 from the top) opens the notice window; the
# link it fetches is no question.
geometry "$GAME"
xdotool mousemove $((GX + GW - 471 + 37)) $((GY + 20)) sleep 0.3 click 1
find_notice() { find_sized $NOTICE_W $NOTICE_H && NOTICE=$FOUND; }
check "the badge opens the notice window" wait_for 60 find_notice || { tail -20 "$WORK/app.log"; exit 1; }
check "the window fetched the chat page's link" console_until 30 "($PLAYER || {}).opened > 0"
check "which leaves the conversation new" player_is new
check "the chat page's send button is at its place" wait_for 30 send_button_in_place

# ---- a question and its answer ----

question="Where are my 500 gems? I paid an hour ago."
type_into_page "$question"
check "the player's question reaches the agent" player_said "$question"
check "the conversation waits for an answer" tag_reads 等待回复
agent_says "您好，已为您查询，元宝五分钟内到账。"
check "the agent's answer is sent" console_until 30 "document.getElementById('replyState').textContent === '已发送'"
check "the conversation reads answered" tag_reads 已回复
check "the player's page received the answer" delivered
shot answered

# Closed and notified again, the program fetches the link anew: still no question.
geometry "$NOTICE"
xdotool mousemove $((GX + NOTICE_W - 20)) $((GY + 12)) sleep 0.3 click 1
opened=$(console "($PLAYER).opened")
agent_says "还有其他问题吗？"
check "the notification made the program fetch the link again" console_until 60 "($PLAYER).opened > $opened"
check "and the conversation still reads answered" tag_reads 已回复
geometry "$GAME"
xdotool mousemove $((GX + GW - 471 + 37)) $((GY + 20)) sleep 0.3 click 1
check "the badge shows the notice window again" wait_for 60 find_notice
check "its page received the second answer" delivered

# ---- long unbroken text and emoji ----

reds_before=$(log_reds)
agent_says "好的 🍎🍎🍎 ❤️ 马上处理"
check "the emoji answer reaches the player's page" delivered
check "the notice window draws the emoji in colour" wait_for 30 more_reds_than $((reds_before + 40))
check "the console draws the emoji in colour" console_until 10 "(function () {
  var m = document.querySelector('#log .msg.agent:last-of-type') || document.querySelector('#log .msg');
  var c = document.createElement('canvas'); c.width = c.height = 64; var x = c.getContext('2d');
  x.font = '40px ' + getComputedStyle(m).fontFamily; x.fillText('🍎', 4, 50);
  var d = x.getImageData(0, 0, 64, 64).data, n = 0;
  for (var i = 0; i < d.length; i += 4) { if (d[i] > 150 && d[i + 1] < 100 && d[i + 2] < 100) { n++; } }
  return n > 100; })()"
bees=$(printf 'B%.0s' $(seq 300))
address="$origin/$(printf 'a/%.0s' $(seq 200))$(printf 'x%.0s' $(seq $((431 - ${#origin} - 401))))"
check "the address is 431 characters long" test ${#address} -eq 431
type_into_page "$bees"
check "300 B reach the agent" player_said "$bees"
type_into_page "$address"
check "the long address reaches the agent" player_said "$address"
check "the notice window's send button stays in place" wait_for 30 send_button_in_place
check "the console's page is no wider than its window" console_until 10 \
  "document.documentElement.scrollWidth <= innerWidth && document.getElementById('reply').getBoundingClientRect().right <= innerWidth"
check "the console's messages stay inside its log" console_until 10 "(function () {
  var log = document.getElementById('log').getBoundingClientRect();
  return Array.prototype.every.call(document.querySelectorAll('#log .msg'),
    function (m) { return m.getBoundingClientRect().right <= log.right + 1; }); })()"
check "the address is a link in the console" console_until 10 \
  "Array.prototype.some.call(document.querySelectorAll('#log .msg a'), function (a) { return a.href === '$address'; })"
type_into_page "javascript:alert(1) and file:///etc/passwd"
check "other schemes reach the agent" player_said "javascript:alert(1) and file:///etc/passwd"
check "and are no links there" console_until 10 \
  "!Array.prototype.some.call(document.querySelectorAll('#log .msg a'), function (a) { return !/^https?:/.test(a.href); })"
notice_shot "$WORK/notice-long.png"
[ -z "$artifacts" ] || cp "$WORK/notice-long.png" "$artifacts/chat-notice-long-text-emoji.png"
console_shot console-long-text-emoji

# ---- the service stops: the page says so, and a message fails ----

# A visitor of the service site the agent is looking at when the service goes away; it will not
# come back (its store row is removed meanwhile).
guest=$(curl -s -X POST "$origin/chat/api/guest" | python3 -c 'import json, sys; print(json.load(sys.stdin)["token"])')
curl -s --data-urlencode "t=$guest" --data-urlencode "text=官网充值页打不开" "$origin/chat/api/say" >/dev/null
console_until 30 "!!document.querySelector('#visitors .who[data-token=\"$guest\"]')" &&
  console "document.querySelector('#visitors .who[data-token=\"$guest\"]').click(); true" >/dev/null
player_messages=$(console "($PLAYER).messages.length")
reds_before=$(log_reds)
stop_portal
offline="Is the service down?"
type_into_page "$offline"
check "the failed message and the page's state show in the error colour" wait_for 30 more_reds_than $((reds_before + 150))
notice_shot "$WORK/notice-failed.png"
[ -z "$artifacts" ] || cp "$WORK/notice-failed.png" "$artifacts/chat-notice-send-failed.png"
check "the console says the service is unreachable" console_until 40 \
  "document.getElementById('conn').textContent.indexOf('连接中断') >= 0"
console "document.getElementById('text').value = '稍等'; document.getElementById('send').requestSubmit(); true" >/dev/null
check "a reply that cannot go says so and keeps its text" console_until 30 \
  "document.getElementById('replyState').textContent.indexOf('回复失败') === 0 && document.getElementById('text').value === '稍等'"
forget "$guest"

# ---- the service comes back on the same store ----

check "the demo portal starts again" start_portal || exit 1
check "the console reconnects" console_until 60 "document.getElementById('conn').textContent === '已连接客服服务'"
check "and lists the player's conversation with its whole history" \
  console_until 30 "($PLAYER || {messages: []}).messages.length === $player_messages"
check "the vanished conversation stays chosen, marked gone" console_until 30 \
  "(function (e) { return !!e && e.classList.contains('on') && e.dataset.status === 'gone'; })(document.querySelector('#visitors .who[data-token=\"$guest\"]'))"
check "with no reply field and a word why" console_until 10 \
  "document.getElementById('text').disabled && document.getElementById('notice').textContent.indexOf('不存在') >= 0"
console_shot console-after-restart
console "document.querySelector('#visitors .who[data-token=\"' + ($PLAYER).token + '\"]').click(); true" >/dev/null
check "the player's history shows in the console" console_until 10 \
  "document.getElementById('log').textContent.indexOf('Where are my 500 gems') >= 0"

# Enter in the notice window sends the kept text again, now that the service is back.
geometry "$NOTICE"
xdotool mousemove $((GX + FIELD_X)) $((GY + FIELD_Y)) sleep 0.2 click 1 sleep 0.2 key Return
check "the message sent again reaches the agent" player_said "$offline"
check "once" console_until 10 \
  "($PLAYER).messages.filter(function (m) { return m.text === '$offline'; }).length === 1"
agent_says "服务已恢复"
check "the page after the restart receives the answer" delivered
shot after-restart

# ---- the service comes back without the conversation ----

# The chat page also works in an ordinary browser: the player's page opened there too, to see
# what a page keeps when the service forgets its conversation.
token=$(console "($PLAYER).token" | tr -d '"')
python3 "$here/devtools.py" "$profile" open "$origin/chat/?t=$token" >/dev/null
page_until() { python3 "$here/devtools.py" "$profile" wait "/chat/?t=" "$2" "$1"; }
check "the player's page in the browser shows the conversation" \
  page_until 30 "document.getElementById('log').textContent.indexOf('服务已恢复') >= 0"
stop_portal
forget "$token"
check "the demo portal starts without the player's conversation" start_portal || exit 1
check "the pages and the plug-in register the player again: one new conversation" \
  console_until 60 "visitors.filter(function (v) { return v.kind === 'player'; }).length === 1 && ($PLAYER).token !== '$token'"
check "the browser's page took up the new conversation" page_until 60 "location.search.indexOf('$token') < 0"
python3 "$here/devtools.py" "$profile" eval "/chat/?t=" "location.reload(); true" >/dev/null
check "loaded anew with the new link, it shows the kept history" page_until 30 \
  "document.getElementById('log').textContent.indexOf('Where are my 500 gems') >= 0 &&
   document.getElementById('log').textContent.indexOf('以上是之前的聊天记录') >= 0"
again="Still there?"
type_into_page "$again"
check "the notice window's page talks to the new conversation" player_said "$again"
agent_says "一直都在"
check "and receives its answer" delivered
check "so does the browser's page" page_until 30 "document.getElementById('log').textContent.indexOf('一直都在') >= 0"
notice_shot "$WORK/notice-new.png"
[ -z "$artifacts" ] || cp "$WORK/notice-new.png" "$artifacts/chat-notice-after-forgotten.png"

check "the portal reported no error" sh -c "! grep -q Traceback '$WORK/portal.err'"
end_program

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
