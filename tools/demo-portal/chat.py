"""Customer-service chat of the demo portal: players talk to an agent, live.

Three audiences share one in-memory service:

- the chat plug-in of the shell (plain-text endpoints under /chat/api/: register the player,
  the account step, the chat page's address, and a long poll that reports an agent's message);
- the player's chat page /chat/?t=<token>, shown in the shell's notice window (or any browser);
- the agent console /chat/agent/, opened by a person in an ordinary browser.

Plain-text replies start with the line "ok" or "error"; the lines after "ok" carry the values.
Nothing is stored on disk: a restart of the portal forgets every conversation.
"""

import html
import json
import re
import secrets
import threading
import time
import urllib.parse

PREFIX = "/chat/"
ACCOUNT_PATTERN = re.compile(r"^[0-9]{8}$")
LONG_POLL_LIMIT = 25        # seconds a long poll may be held open
AGENT_GONE_AFTER = 12       # seconds without a console request before the agent counts as away
MAX_TEXT = 500              # characters of one chat message
MAX_FIELD = 200             # characters of one player field
MAX_FORM = 16384            # bytes of one posted form
MAX_VISITORS = 2000         # the oldest conversation is dropped beyond this
MAX_MESSAGES = 500          # the oldest messages of a conversation are dropped beyond this
ONLINE = "在线"
AWAY = "离线"


def handles(path):
    return path == PREFIX.rstrip("/") or path.startswith(PREFIX)


# --- the service ------------------------------------------------------------------------------

class Visitor:
    def __init__(self, token, account, group, uid, fields):
        self.token = token
        self.account = account
        self.group = group
        self.uid = uid
        self.fields = fields
        self.name = ""
        self.title = ""
        self.waiting = False
        self.messages = []          # dicts: seq, who ("player" or "agent"), name, text, at
        self.last_seq = 0
        self.agent_seq = 0          # sequence number of the latest agent message
        self.agent_name = ""        # the agent who last answered
        self.seen = time.time()

    def label(self):
        return self.name or self.fields.get("f1") or self.token[:6]

    def summary(self):
        return {
            "token": self.token, "label": self.label(), "name": self.name, "uid": self.uid,
            "title": self.title, "fields": self.fields, "waiting": self.waiting,
            "messages": self.messages, "seen": self.seen,
        }


class ChatService:
    """All conversations; one lock, one condition that every change wakes."""

    def __init__(self, origin):
        self.origin = origin
        self._cond = threading.Condition()
        self._visitors = {}         # token -> Visitor
        self._by_player = {}        # (account, group, uid) -> token
        self._revision = 0
        self._agent_name = ""
        self._agent_status = AWAY
        self._agent_seen = 0.0
        self._consoles = 0          # console requests being held open right now

    # state changes; callers hold the condition

    def _changed(self):
        self._revision += 1
        self._cond.notify_all()

    def _append(self, visitor, who, name, text):
        visitor.last_seq += 1
        visitor.messages.append({"seq": visitor.last_seq, "who": who, "name": name, "text": text, "at": time.time()})
        del visitor.messages[:-MAX_MESSAGES]
        visitor.seen = time.time()
        return visitor.last_seq

    def _forget_oldest(self):
        while len(self._visitors) > MAX_VISITORS:
            oldest = min(self._visitors.values(), key=lambda v: v.seen)
            del self._visitors[oldest.token]
            self._by_player = {k: t for k, t in self._by_player.items() if t != oldest.token}

    def _agent_present(self):
        recent = self._consoles > 0 or time.monotonic() - self._agent_seen < AGENT_GONE_AFTER
        return self._agent_status == ONLINE and recent

    def _agent_view(self, visitor):
        name = visitor.agent_name or self._agent_name
        return {"name": name, "online": bool(name) and self._agent_present()}

    # the plug-in's steps

    def register(self, account, group, uid, fields):
        """Returns the player's token; the same player gets the same conversation back. A player
        without a user id gets a conversation of their own each time."""
        with self._cond:
            key = (account, group, uid)
            token = self._by_player.get(key) if uid else None
            visitor = self._visitors.get(token) if token else None
            if visitor is None:
                token = secrets.token_hex(16)
                visitor = Visitor(token, account, group, uid, fields)
                self._visitors[token] = visitor
                if uid:
                    self._by_player[key] = token
                self._forget_oldest()
            visitor.fields = fields
            visitor.seen = time.time()
            self._changed()
            return token

    def visitor(self, token):
        with self._cond:
            return self._visitors.get(token)

    def ask(self, token, title, name=None):
        """The account step (and the link step, which also names the player): the player waits
        for an agent."""
        with self._cond:
            visitor = self._visitors.get(token)
            if visitor is None:
                return None
            visitor.title = title or visitor.title
            if name:
                visitor.name = name
            visitor.waiting = True
            visitor.seen = time.time()
            self._changed()
            return visitor

    def link(self, token):
        return "%s/chat/?t=%s" % (self.origin, token)

    def watch(self, token, since, wait):
        """Waits up to `wait` seconds for an agent message newer than `since`; returns the
        latest agent sequence number, or None for an unknown token."""
        deadline = time.monotonic() + wait
        with self._cond:
            while True:
                visitor = self._visitors.get(token)
                if visitor is None:
                    return None
                left = deadline - time.monotonic()
                if visitor.agent_seq > since or left <= 0:
                    return visitor.agent_seq
                self._cond.wait(left)

    # the player's page

    def history(self, token, since, revision, wait):
        deadline = time.monotonic() + wait
        with self._cond:
            while True:
                visitor = self._visitors.get(token)
                if visitor is None:
                    return None
                left = deadline - time.monotonic()
                if self._revision != revision or left <= 0:
                    return {
                        "revision": self._revision,
                        "messages": [m for m in visitor.messages if m["seq"] > since],
                        "agent": self._agent_view(visitor),
                    }
                self._cond.wait(left)

    def player_says(self, token, text):
        with self._cond:
            visitor = self._visitors.get(token)
            if visitor is None:
                return None
            seq = self._append(visitor, "player", visitor.label(), text)
            visitor.waiting = True
            self._changed()
            return seq

    # the agent console

    def agent_state(self, name, status, revision, wait):
        deadline = time.monotonic() + wait
        with self._cond:
            was_present = self._agent_present()
            self._agent_name = name or self._agent_name
            self._agent_status = ONLINE if status == ONLINE else AWAY
            self._agent_seen = time.monotonic()
            if was_present != self._agent_present():
                self._changed()
            self._consoles += 1
            try:
                while self._revision == revision and time.monotonic() < deadline:
                    self._cond.wait(deadline - time.monotonic())
            finally:
                self._consoles -= 1
                self._agent_seen = time.monotonic()
            visitors = sorted(self._visitors.values(), key=lambda v: (not v.waiting, -v.seen))
            return {
                "revision": self._revision,
                "agent": {"name": self._agent_name, "status": self._agent_status},
                "visitors": [v.summary() for v in visitors],
            }

    def agent_says(self, token, name, text):
        with self._cond:
            visitor = self._visitors.get(token)
            if visitor is None:
                return None
            name = name or self._agent_name or "客服"
            seq = self._append(visitor, "agent", name, text)
            visitor.agent_seq = seq
            visitor.agent_name = name
            visitor.waiting = False
            self._changed()
            return seq


_services = {}
_services_lock = threading.Lock()


def service_of(server):
    """The chat service of one portal server, made on first use."""
    with _services_lock:
        service = _services.get(id(server))
        if service is None or service.origin != server.origin:
            service = _services[id(server)] = ChatService(server.origin)
        return service


# --- requests ---------------------------------------------------------------------------------

def clean(value, limit):
    """A form or query value as one line of at most `limit` characters."""
    value = "".join(c for c in value if c >= " " and c != "\x7f")
    return value[:limit]


def number(query, key, default=0):
    try:
        return int(query.get(key, [""])[0])
    except ValueError:
        return default


def first(query, key, limit=MAX_FIELD):
    values = query.get(key)
    return clean(values[0], limit) if values else ""


def plain(*lines):
    return 200, "text/plain; charset=utf-8", "".join(line + "\n" for line in lines)


def plain_error(status, reason):
    return status, "text/plain; charset=utf-8", "error\n%s\n" % reason


def as_json(value, status=200):
    return status, "application/json; charset=utf-8", json.dumps(value, ensure_ascii=False)


def read_form(handler):
    try:
        length = int(handler.headers.get("Content-Length", "0"))
    except ValueError:
        return None
    if length < 0 or length > MAX_FORM:
        return None
    data = handler.rfile.read(length) if length else b""
    try:
        return urllib.parse.parse_qs(data.decode("utf-8"), keep_blank_values=True)
    except UnicodeDecodeError:
        return None


def respond(handler, head_only):
    """Answers one GET, HEAD or POST request of the chat service on `handler`."""
    url = urllib.parse.urlsplit(handler.path)
    query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
    service = service_of(handler.server)
    if handler.command == "POST":
        form = read_form(handler)
        if form is None:
            status, ctype, body = as_json({"ok": False, "error": "bad form"}, 400)
        else:
            status, ctype, body = route_post(service, url.path, form)
    else:
        status, ctype, body = route_get(service, url.path, query)
    data = body.encode("utf-8")
    handler.send_response(status)
    handler.send_header("Content-Type", ctype)
    handler.send_header("Content-Length", str(len(data)))
    handler.send_header("Cache-Control", "no-store")
    handler.end_headers()
    if not head_only and data:
        handler.wfile.write(data)


def route_get(service, path, query):
    if path in ("/chat", "/chat/"):
        return player_page(service, first(query, "t"))
    if path in ("/chat/agent", "/chat/agent/"):
        return 200, "text/html; charset=utf-8", AGENT_PAGE
    if path == "/chat/api/init":
        return plugin_register(service, query)
    if path == "/chat/api/account":
        return plugin_ask(service, query, with_link=False)
    if path == "/chat/api/link":
        return plugin_ask(service, query, with_link=True)
    if path == "/chat/api/watch":
        return plugin_watch(service, query)
    if path == "/chat/api/history":
        return page_history(service, query)
    if path == "/chat/agent/api/state":
        wait = min(max(number(query, "wait"), 0), LONG_POLL_LIMIT)
        return as_json(service.agent_state(first(query, "name", 20), first(query, "status", 10),
                                           number(query, "revision", -1), wait))
    return plain_error(404, "unknown")


def route_post(service, path, form):
    token = first(form, "t", 64)
    text = first(form, "text", MAX_TEXT).strip()
    if path not in ("/chat/api/say", "/chat/agent/api/say"):
        return as_json({"ok": False, "error": "unknown"}, 404)
    if not text:
        return as_json({"ok": False, "error": "empty"}, 400)
    if path == "/chat/api/say":
        seq = service.player_says(token, text)
    else:
        seq = service.agent_says(token, first(form, "name", 20).strip(), text)
    if seq is None:
        return as_json({"ok": False, "error": "unknown visitor"}, 404)
    return as_json({"ok": True, "seq": seq})


def plugin_register(service, query):
    account, group = first(query, "acc"), first(query, "grp")
    if not ACCOUNT_PATTERN.match(account) or not group:
        return plain_error(400, "bad account")
    fields = {key: first(query, key) for key in ("f1", "f2", "f3", "f4", "f5", "f6", "src")}
    return plain("ok", service.register(account, group, fields["f1"], fields))


def plugin_ask(service, query, with_link):
    visitor = service.visitor(first(query, "t", 64))
    if visitor is None:
        return plain_error(404, "unknown visitor")
    if (first(query, "acc"), first(query, "grp"), first(query, "uid")) != (visitor.account, visitor.group, visitor.uid):
        return plain_error(403, "not this player")
    name = first(query, "name", 40) if with_link else None
    service.ask(visitor.token, first(query, "title", 40), name)
    return plain("ok", service.link(visitor.token)) if with_link else plain("ok")


def plugin_watch(service, query):
    token = first(query, "t", 64)
    wait = min(max(number(query, "wait"), 0), LONG_POLL_LIMIT)
    seq = service.watch(token, number(query, "since"), wait)
    if seq is None:
        return plain_error(404, "unknown visitor")
    return plain("ok", str(seq), service.link(token))


def page_history(service, query):
    wait = min(max(number(query, "wait"), 0), LONG_POLL_LIMIT)
    state = service.history(first(query, "t", 64), number(query, "since"), number(query, "revision", -1), wait)
    if state is None:
        return as_json({"ok": False, "error": "unknown visitor"}, 404)
    return as_json(dict(state, ok=True))


# --- pages ------------------------------------------------------------------------------------

HEAD = """<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>%s</title>
<link rel="stylesheet" href="/portal.css">
<style>
.kefu .msg .who { display: block; font-size: 11px; color: var(--dim); }
.kefu .state { font-size: 12px; color: var(--dim); margin: 2px 0 6px; }
.kefu .state.on { color: #9fe59a; }
.kefu .notice { margin: 60px auto; max-width: 420px; padding: 20px; text-align: center; }
.agent .wrap { display: flex; height: 100vh; padding: 10px; gap: 10px; }
.agent .list { width: 260px; padding: 10px; overflow-y: auto; }
.agent .list .who { padding: 6px 8px; margin: 4px 0; border: 1px solid var(--line); border-radius: 4px; cursor: pointer; }
.agent .list .who.on { border-color: var(--gold); background: rgba(217,180,90,.14); }
.agent .list .who .tag { float: right; }
.agent .talk { flex: 1; display: flex; flex-direction: column; padding: 10px; }
.agent .bar { display: flex; gap: 8px; align-items: center; margin-bottom: 8px; }
.agent .bar input { width: 120px; }
.agent .log { flex: 1; overflow-y: auto; padding: 6px; background: rgba(3,8,24,.55); border-radius: 4px; border: 1px solid var(--line); }
.agent .msg { margin: 6px 0; max-width: 78%%; padding: 6px 10px; border-radius: 6px; }
.agent .msg.player { background: rgba(60,100,190,.35); border: 1px solid var(--line); }
.agent .msg.agent { margin-left: auto; background: rgba(217,180,90,.16); border: 1px solid rgba(217,180,90,.5); }
.agent .msg .who { display: block; font-size: 11px; color: var(--dim); }
.agent .send { display: flex; gap: 8px; margin-top: 8px; }
</style>
</head>
"""

# Shared by both pages: a long poll that never piles up requests and backs off when the portal
# is gone, and a post of one form.
COMMON_SCRIPT = """
function getJson(url, done) {
  var r = new XMLHttpRequest();
  getJson.last = r;
  r.open('GET', url);
  r.timeout = 40000;
  r.onload = function () {
    var v = null;
    try { v = JSON.parse(r.responseText); } catch (e) {}
    done(r.status === 200 && v ? v : null, r.status);
  };
  r.onerror = r.ontimeout = function () { done(null, 0); };
  r.onabort = function () { done(null, -1); };
  r.send();
}
function postForm(url, values, done) {
  var r = new XMLHttpRequest(), body = [];
  for (var k in values) { body.push(encodeURIComponent(k) + '=' + encodeURIComponent(values[k])); }
  r.open('POST', url);
  r.setRequestHeader('Content-Type', 'application/x-www-form-urlencoded');
  r.onload = function () { done(r.status === 200); };
  r.onerror = function () { done(false); };
  r.send(body.join('&'));
}
function bubble(log, cls, who, text) {
  var d = document.createElement('div'), w = document.createElement('span');
  d.className = 'msg ' + cls; w.className = 'who'; w.textContent = who;
  d.appendChild(w); d.appendChild(document.createTextNode(text));
  log.appendChild(d); log.scrollTop = log.scrollHeight;
}
"""

PLAYER_BODY = """<body class="kefu">
<div class="wrap">
  <section class="chat panel">
    <h3>在线客服</h3>
    <div class="state" id="state">正在连接客服…</div>
    <div class="log" id="log"></div>
    <form class="send" id="send" autocomplete="off">
      <input type="text" id="text" maxlength="500" placeholder="请描述您遇到的问题，按回车发送">
      <button class="btn" type="submit">发送</button>
    </form>
  </section>
  <aside class="side panel">
    <h3>服务台</h3>
    <hr class="gold">
    <div class="muted">玩家 <span id="me"></span><br>服务时间 9:00 - 24:00</div>
    <hr class="gold">
    <a href="/forum.php?mod=forumdisplay&amp;fid=185" target="_blank">常见问题 »</a>
    <a class="btn" href="#" id="close">结束会话</a>
  </aside>
</div>
<script>
var TOKEN = %s, ME = %s;
%s
// The shell's notice window offers window.external; an ordinary browser does not.
function shell(method) {
  var args = Array.prototype.slice.call(arguments, 1);
  try { var ext = window.external; ext[method].apply(ext, args); return true; } catch (e) { return false; }
}
var log = document.getElementById('log'), since = 0, revision = -1, head = null, delay = 1000;
document.getElementById('me').textContent = ME;
// The notice window's header: agent name | status | further text. A missing name is sent as
// "undefined", which the window shows as "customer service is not online".
function showAgent(agent) {
  var line = (agent.name || 'undefined') + '|' + (agent.online ? '在线' : '离线') + '|' + (agent.name ? '为您服务' : '');
  var s = document.getElementById('state');
  s.textContent = agent.online ? '客服 ' + agent.name + ' 在线' : '客服暂时不在线，留言后会尽快回复';
  s.className = agent.online ? 'state on' : 'state';
  if (line !== head) { head = line; shell('WD_JAPI', 'DialogBoxTopInfo', line); }
}
function poll() {
  getJson('/chat/api/history?t=' + encodeURIComponent(TOKEN) + '&since=' + since + '&revision=' + revision + '&wait=20',
    function (v, status) {
      if (!v) {
        if (status === 404) { document.getElementById('state').textContent = '会话已失效，请重新打开客服窗口'; return; }
        setTimeout(poll, delay); delay = Math.min(delay * 2, 30000); return;
      }
      delay = 1000; revision = v.revision;
      v.messages.forEach(function (m) {
        bubble(log, m.who === 'agent' ? 'agent' : 'me', m.who === 'agent' ? '客服 ' + m.name : '我', m.text);
        since = Math.max(since, m.seq);
      });
      showAgent(v.agent);
      poll();
    });
}
document.getElementById('send').onsubmit = function (e) {
  e.preventDefault();
  var input = document.getElementById('text'), text = input.value.trim();
  if (!text) { return; }
  postForm('/chat/api/say', {t: TOKEN, text: text}, function (ok) {
    if (ok) { input.value = ''; } else { document.getElementById('state').textContent = '发送失败，请稍后再试'; }
  });
};
document.getElementById('close').onclick = function (e) {
  e.preventDefault();
  if (!shell('API_close')) { document.getElementById('state').textContent = '会话已结束'; window.close(); }
};
poll();
</script>
</body>
</html>
"""

EXPIRED_BODY = """<body class="kefu">
<div class="notice panel"><h3>会话已失效</h3><p class="muted">请关闭窗口后重新联系客服。</p>
<a class="btn" href="#" onclick="try { window.external.API_close(); } catch (e) { window.close(); } return false;">关闭</a></div>
</body>
</html>
"""

AGENT_BODY = """<body class="agent">
<div class="wrap">
  <aside class="list panel">
    <h3>等待中的玩家</h3>
    <hr class="gold">
    <div id="visitors" class="muted">暂无玩家</div>
  </aside>
  <section class="talk panel">
    <div class="bar">
      <h3 style="flex:1">客服工作台</h3>
      <label for="name">客服名</label><input type="text" id="name" maxlength="20" value="小月">
      <select id="status"><option>在线</option><option>离线</option></select>
    </div>
    <div class="muted" id="who">请在左侧选择一位玩家</div>
    <div class="log" id="log"></div>
    <form class="send" id="send" autocomplete="off">
      <input type="text" id="text" maxlength="500" placeholder="回复玩家，按回车发送" disabled>
      <button class="btn" type="submit">回复</button>
    </form>
  </section>
</div>
<script>
%s
var chosen = null, revision = -1, visitors = [], delay = 1000;
function render() {
  var list = document.getElementById('visitors');
  list.textContent = visitors.length ? '' : '暂无玩家';
  visitors.forEach(function (v) {
    var d = document.createElement('div'), tag = document.createElement('span');
    d.className = 'who' + (v.token === chosen ? ' on' : '');
    tag.className = 'tag' + (v.waiting ? ' hot' : '');
    tag.textContent = v.waiting ? '等待回复' : '已回复';
    d.appendChild(tag);
    d.appendChild(document.createTextNode(v.label + (v.uid ? ' (' + v.uid + ')' : '') + (v.title ? ' · ' + v.title : '')));
    d.onclick = function () { chosen = v.token; render(); };
    list.appendChild(d);
  });
  var log = document.getElementById('log'), v = visitors.filter(function (x) { return x.token === chosen; })[0];
  log.textContent = '';
  document.getElementById('text').disabled = !v;
  if (!v) { return; }
  var f = v.fields;
  document.getElementById('who').textContent = '玩家 ' + v.label + ' · 用户 ' + (f.f1 || '-') + ' · 游戏 ' + (f.f2 || '-') +
    ' · 服务器 ' + (f.f3 || '-') + ' ' + (f.f4 || '');
  v.messages.forEach(function (m) { bubble(log, m.who, m.who === 'agent' ? '客服 ' + m.name : v.label, m.text); });
}
function poll() {
  var name = document.getElementById('name').value, status = document.getElementById('status').value;
  getJson('/chat/agent/api/state?name=' + encodeURIComponent(name) + '&status=' + encodeURIComponent(status) +
          '&revision=' + revision + '&wait=10', function (v, status) {
    if (status === -1) { poll(); return; }
    if (!v) { setTimeout(poll, delay); delay = Math.min(delay * 2, 30000); return; }
    delay = 1000; revision = v.revision; visitors = v.visitors;
    if (!chosen && visitors.length) { chosen = visitors[0].token; }
    render(); poll();
  });
}
// A new name or status reaches the service at once: the held request is dropped and sent anew.
document.getElementById('status').onchange = document.getElementById('name').onchange = function () {
  revision = -1;
  if (getJson.last) { getJson.last.abort(); }
};
document.getElementById('send').onsubmit = function (e) {
  e.preventDefault();
  var input = document.getElementById('text'), text = input.value.trim();
  if (!text || !chosen) { return; }
  postForm('/chat/agent/api/say', {t: chosen, name: document.getElementById('name').value, text: text},
           function (ok) { if (ok) { input.value = ''; } });
};
poll();
</script>
</body>
</html>
"""

AGENT_PAGE = HEAD % "Orvel 客服工作台" + AGENT_BODY % COMMON_SCRIPT


def js(value):
    return json.dumps(value, ensure_ascii=False).replace("</", "<\\/")


def player_page(service, token):
    visitor = service.visitor(token)
    if visitor is None:
        return 404, "text/html; charset=utf-8", HEAD % "会话已失效" + EXPIRED_BODY
    body = PLAYER_BODY % (js(token), js(visitor.label()), COMMON_SCRIPT)
    return 200, "text/html; charset=utf-8", HEAD % html.escape("Orvel 在线客服") + body
