"""Customer-service chat of the demo portal: players talk to an agent, live.

Four audiences share one service (chat_service.py, kept in a SQLite file):

- the chat plug-in of the shell (plain-text endpoints under /chat/api/: register the player,
  the account step, the chat page's address, and a long poll that reports an agent's message);
- the player's chat page /chat/?t=<token>, shown in the shell's notice window (or any browser);
- the service site's page /kefu/ (the launcher's "官方客服" opens it in the default browser): a
  visitor's conversation with the same agents, without game context;
- the agent console /chat/agent/, opened by a person in an ordinary browser.

Plain-text replies start with the line "ok" or "error"; the lines after "ok" carry the values.
"""

import html
import json
import re
import select
import socket
import urllib.parse

from chat_service import GONE, ChatService, ChatStore, StoreError, default_store_path  # noqa: F401

PREFIX = "/chat/"
ACCOUNT_PATTERN = re.compile(r"^[0-9]{8}$")
LONG_POLL_LIMIT = 25        # seconds a long poll may be held open
MAX_TEXT = 500              # characters of one chat message
MAX_FIELD = 200             # characters of one player field
MAX_FORM = 16384            # bytes of one posted form
FIELDS = ("f1", "f2", "f3", "f4", "f5", "f6", "src")


def handles(path):
    return path == PREFIX.rstrip("/") or path.startswith(PREFIX)


def open_service(origin, path):
    """The chat service with its conversations in the SQLite file at `path` (":memory:" keeps
    them in memory). Raises StoreError when the file cannot serve."""
    return ChatService(origin, ChatStore(path))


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


def client_gone(handler):
    """Whether the client of a held request has closed its end: readable with nothing to read."""
    connection = handler.connection
    try:
        readable, _, _ = select.select([connection], [], [], 0)
        return bool(readable) and connection.recv(1, socket.MSG_PEEK) == b""
    except (OSError, ValueError):
        return True


def respond(handler, head_only):
    """Answers one GET, HEAD or POST request of the chat service on `handler`. A client that went
    away before its answer gets none, and nothing is reported."""
    url = urllib.parse.urlsplit(handler.path)
    query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
    service = handler.server.chat
    gone = lambda: client_gone(handler)  # noqa: E731
    if handler.command == "POST":
        form = read_form(handler)
        if form is None:
            status, ctype, body = as_json({"ok": False, "error": "bad form"}, 400)
        else:
            status, ctype, body = route_post(service, url.path, form)
    else:
        answer = route_get(service, url.path, query, gone)
        if answer is GONE:
            handler.close_connection = True
            return
        status, ctype, body = answer
    send(handler, status, ctype, body, head_only)


def send(handler, status, ctype, body, head_only):
    data = body.encode("utf-8")
    try:
        handler.send_response(status)
        handler.send_header("Content-Type", ctype)
        handler.send_header("Content-Length", str(len(data)))
        handler.send_header("Cache-Control", "no-store")
        handler.end_headers()
        if not head_only and data:
            handler.wfile.write(data)
    except ConnectionError:
        handler.close_connection = True  # the client left meanwhile: nobody to tell


def route_get(service, path, query, gone=None):
    if path in ("/chat", "/chat/"):
        return player_page(service, first(query, "t", 64))
    if path in ("/chat/agent", "/chat/agent/"):
        return 200, "text/html; charset=utf-8", AGENT_PAGE
    if path == "/chat/api/init":
        return plugin_register(service, query)
    if path == "/chat/api/account":
        return plugin_ask(service, query, with_link=False)
    if path == "/chat/api/link":
        return plugin_ask(service, query, with_link=True)
    if path == "/chat/api/watch":
        return plugin_watch(service, query, gone)
    if path == "/chat/api/history":
        return page_history(service, query, gone)
    if path == "/chat/agent/api/state":
        wait = min(max(number(query, "wait"), 0), LONG_POLL_LIMIT)
        state = service.agent_state(first(query, "name", 20), first(query, "status", 10),
                                    number(query, "revision", -1), wait, gone)
        return state if state is GONE else as_json(state)
    return plain_error(404, "unknown")


def route_post(service, path, form):
    if path == "/chat/api/guest":
        token = service.register_guest()
        return as_json({"ok": True, "token": token})
    if path == "/chat/api/resume":
        return page_resume(service, form)
    token = first(form, "t", 64)
    if path == "/chat/api/end":
        seq = service.end(token)
        return as_json({"ok": False, "error": "unknown visitor"}, 404) if seq is None else as_json({"ok": True})
    if path not in ("/chat/api/say", "/chat/agent/api/say"):
        return as_json({"ok": False, "error": "unknown"}, 404)
    text = first(form, "text", MAX_TEXT).strip()
    if not text:
        return as_json({"ok": False, "error": "empty"}, 400)
    if path == "/chat/api/say":
        seq = service.player_says(token, text, first(form, "cid", 40))
    else:
        seq = service.agent_says(token, first(form, "name", 20).strip(), text)
    if seq is None:
        return as_json({"ok": False, "error": "unknown visitor"}, 404)
    return as_json({"ok": True, "seq": seq})


def plugin_register(service, query):
    account, group = first(query, "acc"), first(query, "grp")
    if not ACCOUNT_PATTERN.match(account) or not group:
        return plain_error(400, "bad account")
    fields = {key: first(query, key) for key in FIELDS}
    return plain("ok", service.register(account, group, fields["f1"], fields))


def plugin_ask(service, query, with_link):
    visitor = service.visitor(first(query, "t", 64))
    if visitor is None:
        return plain_error(404, "unknown visitor")
    if (first(query, "acc"), first(query, "grp"), first(query, "uid")) != (visitor.account, visitor.group, visitor.uid):
        return plain_error(403, "not this player")
    name = first(query, "name", 40) if with_link else None
    service.ask(visitor.token, first(query, "title", 40), name, opened=with_link)
    return plain("ok", service.link(visitor.token)) if with_link else plain("ok")


def plugin_watch(service, query, gone=None):
    token = first(query, "t", 64)
    wait = min(max(number(query, "wait"), 0), LONG_POLL_LIMIT)
    seq = service.watch(token, number(query, "since"), wait, gone)
    if seq is GONE:
        return GONE
    if seq is None:
        return plain_error(404, "unknown visitor")
    return plain("ok", str(seq), service.link(token))


def page_history(service, query, gone=None):
    wait = min(max(number(query, "wait"), 0), LONG_POLL_LIMIT)
    state = service.history(first(query, "t", 64), number(query, "since"), number(query, "revision", -1), wait,
                            gone)
    if state is GONE:
        return GONE
    if state is None:
        return as_json({"ok": False, "error": "unknown visitor"}, 404)
    return as_json(dict(state, ok=True))


def page_resume(service, form):
    """The player's page registers its player again after the service forgot the conversation,
    as the plug-in's registration would; the same player gets the same conversation."""
    account, group = first(form, "acc"), first(form, "grp")
    if not ACCOUNT_PATTERN.match(account) or not group:
        return as_json({"ok": False, "error": "bad account"}, 400)
    fields = {key: first(form, key) for key in FIELDS}
    token = service.register(account, group, fields["f1"], fields)
    service.ask(token, first(form, "title", 40), first(form, "name", 40))
    return as_json({"ok": True, "token": token})


# --- pages ------------------------------------------------------------------------------------

def js(value):
    return json.dumps(value, ensure_ascii=False).replace("</", "<\\/")


def identity_of(visitor):
    """What the player's page needs to register its player again."""
    if visitor.kind != "player":
        return None
    return dict({key: visitor.fields.get(key, "") for key in FIELDS}, acc=visitor.account, grp=visitor.group,
                uid=visitor.uid, name=visitor.name, title=visitor.title)


def player_page(service, token):
    """The chat page of a conversation. For a token the service does not know the page still
    loads: it can take up a conversation it showed before (its player is kept in the browser)."""
    visitor = service.visitor(token) if token else None
    if visitor is None:
        conf = {"token": None, "stale": token, "me": "", "identity": None, "guest": False}
        return 404, "text/html; charset=utf-8", chat_page("Orvel 在线客服", conf)
    conf = {"token": token, "stale": None, "me": visitor.label(), "identity": identity_of(visitor),
            "guest": visitor.kind == "guest"}
    return 200, "text/html; charset=utf-8", chat_page("Orvel 在线客服", conf)


def guest_page(service):
    """The service site's chat (the launcher's "官方客服"): a visitor's own conversation, kept in
    the browser across visits."""
    conf = {"token": None, "stale": None, "me": "访客", "identity": None, "guest": True}
    return chat_page("Orvel 客服中心", conf)


def chat_page(title, conf):
    return HEAD.replace("{{title}}", html.escape(title)) + PLAYER_BODY.replace("/*CONF*/", js(conf)).replace("/*COMMON*/", COMMON_SCRIPT)


# Both pages take their look from the portal's style sheet (the chat part of portal.css).
HEAD = """<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{{title}}</title>
<link rel="stylesheet" href="/portal.css">
</head>
"""

# Shared by both pages: requests that always end (a long poll after 40 s, a post after 5 s),
# messages with their http(s) addresses as links, and a log that follows new messages.
COMMON_SCRIPT = """
function request(method, url, values, timeout, done) {
  var r = new XMLHttpRequest(), body = null;
  r.open(method, url);
  r.timeout = timeout;
  if (values) {
    var pairs = [];
    for (var k in values) { pairs.push(encodeURIComponent(k) + '=' + encodeURIComponent(values[k])); }
    body = pairs.join('&');
    r.setRequestHeader('Content-Type', 'application/x-www-form-urlencoded');
  }
  r.onload = function () {
    var v = null;
    try { v = JSON.parse(r.responseText); } catch (e) {}
    done(v, r.status);
  };
  r.onerror = r.ontimeout = function () { done(null, 0); };
  r.onabort = function () { done(null, -1); };
  r.send(body);
  return r;
}
function getJson(url, done) { getJson.last = request('GET', url, null, 40000, done); }
function postForm(url, values, done, timeout) { request('POST', url, values, timeout || 5000, done); }
function unknownVisitor(v, status) { return status === 404 && v && v.error === 'unknown visitor'; }
// Only web addresses become links; any other scheme stays text.
var LINK = /https?:\\/\\/[^\\s<>"'\\u3000-\\u303f\\uff08\\uff09\\uff0c\\uff1b\\uff01\\uff1f]+/gi;
function fillText(el, text) {
  var at = 0, m;
  LINK.lastIndex = 0;
  while ((m = LINK.exec(text))) {
    var url = m[0].replace(/[.,;:!?)\\]]+$/, '');
    if (m.index > at) { el.appendChild(document.createTextNode(text.slice(at, m.index))); }
    var a = document.createElement('a');
    a.href = url; a.target = '_blank'; a.rel = 'noopener noreferrer'; a.textContent = url;
    el.appendChild(a);
    at = m.index + url.length;
    LINK.lastIndex = at;
  }
  if (at < text.length) { el.appendChild(document.createTextNode(text.slice(at))); }
}
function atBottom(log) { return log.scrollHeight - log.scrollTop - log.clientHeight < 30; }
function bubble(log, cls, who, text) {
  var d = document.createElement('div'), w = document.createElement('span'), t = document.createElement('span');
  var follow = atBottom(log);
  d.className = 'msg ' + cls; w.className = 'who'; w.textContent = who; t.className = 'text';
  fillText(t, text);
  d.appendChild(w); d.appendChild(t);
  log.appendChild(d);
  if (follow) { log.scrollTop = log.scrollHeight; }
  return d;
}
function note(el, text, cls) {
  var n = el.querySelector('.note');
  if (!n) { n = document.createElement('span'); n.className = 'note'; el.appendChild(n); }
  n.textContent = text;
  n.className = 'note' + (cls ? ' ' + cls : '');
  return n;
}
"""

PLAYER_BODY = """<body class="kefu">
<div class="wrap">
  <section class="chat panel">
    <h3 id="heading">在线客服</h3>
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
    <div class="muted"><span id="meLabel">玩家</span> <span id="me"></span><br>服务时间 9:00 - 24:00</div>
    <div class="muted" id="guestNote" hidden><br>在游戏中点击“VIP客服”咨询，客服可看到您的角色与服务器。</div>
    <hr class="gold">
    <a href="/forum.php?mod=forumdisplay&amp;fid=185" target="_blank">常见问题 »</a>
    <a class="btn" href="#" id="close">结束会话</a>
  </aside>
</div>
<script>
var CONF = /*CONF*/;
/*COMMON*/
// The shell's notice window offers window.external; an ordinary browser does not.
function shell(method) {
  var args = Array.prototype.slice.call(arguments, 1);
  try { var ext = window.external; ext[method].apply(ext, args); return true; } catch (e) { return false; }
}
function $(id) { return document.getElementById(id); }
var log = $('log'), input = $('text');
var token = CONF.token, since = 0, revision = -1, head = null, delay = 1000, lost = false, recovering = false;
var pending = [];   // this page's messages the service has not confirmed: {cid, text, el, state, reason}
var shown = {};     // sequence numbers of the conversation's messages on the page

// What the page showed and could not send, per player, across loads: the program may open it
// again with a new link after the service forgot the conversation.
var KEY = null, kept = null;
function storage() { try { return window.localStorage; } catch (e) { return null; } }
function readKept(key) { try { return JSON.parse(storage().getItem(key)); } catch (e) { return null; } }
function writeKept() {
  if (!KEY) { return; }
  kept.shown = kept.shown.slice(-200);
  try { storage().setItem(KEY, JSON.stringify(kept)); } catch (e) {}
}
function playerKey(id) { return 'velmoorChat:' + [id.acc, id.grp, id.uid].join('|'); }
if (CONF.guest) {
  KEY = 'velmoorChat:guest';
} else if (CONF.identity) {
  KEY = playerKey(CONF.identity);
} else if (CONF.stale) {
  // A link the service no longer knows: the player it belonged to, if this browser kept them.
  var s = storage();
  for (var i = 0; s && i < s.length; i++) {
    var k = s.key(i), v = k && k.indexOf('velmoorChat:') === 0 ? readKept(k) : null;
    if (v && v.tokens && v.tokens.indexOf(CONF.stale) >= 0) { KEY = k; }
  }
}
kept = (KEY && readKept(KEY)) || {};
kept.identity = CONF.identity || kept.identity || null;
kept.tokens = kept.tokens || [];
kept.shown = kept.shown || [];
kept.unsent = kept.unsent || [];
if (CONF.guest && !token) { token = kept.token || null; }
$('me').textContent = CONF.me || (kept.identity && (kept.identity.name || kept.identity.uid)) || '';
if (CONF.guest) {
  document.body.classList.add('guest');
  $('meLabel').textContent = '身份'; $('guestNote').hidden = false; $('heading').textContent = '客服中心';
}

function setState(text, cls) { var s = $('state'); s.textContent = text; s.className = 'state' + (cls ? ' ' + cls : ''); }
// The notice window's header: agent name | status | further text. A missing name is sent as
// "undefined", which the window shows as "customer service is not online".
function report(line) { if (line !== head) { head = line; shell('WD_JAPI', 'DialogBoxTopInfo', line); } }
function showAgent(agent) {
  if (agent.online) { setState('客服 ' + agent.name + ' 在线', 'on'); } else { setState('客服暂时不在线，留言后会尽快回复'); }
  report((agent.name || 'undefined') + '|' + (agent.online ? '在线' : '离线') + '|' + (agent.name ? '为您服务' : ''));
}
function connectionLost() {
  lost = true;
  setState('客服连接中断，正在重连…', 'err');
  report('客服连接中断|离线|');
}
function retryLater(what) { setTimeout(what, delay); delay = Math.min(delay * 2, 10000); }

function render(m, cls) {
  if (m.who === 'event') {
    var e = document.createElement('div');
    e.className = 'msg event'; e.textContent = '您结束了会话';
    log.appendChild(e); log.scrollTop = log.scrollHeight;
    return e;
  }
  var agent = m.who === 'agent';
  return bubble(log, (agent ? 'agent' : 'me') + (cls ? ' ' + cls : ''), agent ? '客服 ' + m.name : '我', m.text);
}
function keep(m) {
  kept.shown.push({t: token, seq: m.seq, who: m.who, name: m.name, text: m.text});
  writeKept();
}
function show(m) {
  if (shown[m.seq]) { return; }
  shown[m.seq] = true;
  var mine = m.cid && pending.filter(function (p) { return p.cid === m.cid; })[0];
  if (mine) { confirmed(mine); } else { render(m); }
  keep(m);
}

// Earlier conversations as this page showed them; the current one comes from the service.
(function () {
  var earlier = kept.shown.filter(function (m) { return m.t !== token; });
  kept.shown = earlier;
  earlier.forEach(function (m) { render(m, 'kept'); });
  if (earlier.length) {
    var d = document.createElement('div');
    d.className = 'divider'; d.textContent = '以上是之前的聊天记录';
    log.appendChild(d);
  }
  kept.unsent.forEach(function (u) { failed(added(u.text, u.cid), 'network'); });
})();

function poll() {
  var asked = token;
  getJson('/chat/api/history?t=' + encodeURIComponent(token) + '&since=' + since + '&revision=' + revision + '&wait=20',
    function (v, status) {
      if (asked !== token) { return; }  // a newer conversation took over
      if (unknownVisitor(v, status)) { recover(); return; }
      if (!v || !v.ok) { connectionLost(); retryLater(poll); return; }
      lost = false; delay = 1000; revision = v.revision;
      v.messages.forEach(function (m) { show(m); since = Math.max(since, m.seq); });
      showAgent(v.agent);
      poll();
    });
}

// The service does not know the conversation (it lost its store, or dropped it): register
// again as the plug-in would, keep what the page shows, and send what it could not.
function canRegister() { return CONF.guest || !!kept.identity; }
function recover() {
  if (recovering) { return; }
  if (!canRegister()) { setState('会话已失效，请关闭窗口后重新打开客服', 'err'); report('undefined|离线|'); return; }
  recovering = true;
  setState('会话已失效，正在重新连接客服…', 'err');
  var id = kept.identity;
  postForm(CONF.guest ? '/chat/api/guest' : '/chat/api/resume', CONF.guest ? {} : id, function (v) {
    recovering = false;
    if (!v || !v.ok || !v.token) { connectionLost(); retryLater(recover); return; }
    adopt(v.token);
  });
}
function adopt(newToken) {
  if (newToken !== token) { since = 0; revision = -1; shown = {}; }
  token = newToken; delay = 1000;
  kept.token = token;
  if (kept.tokens.indexOf(token) < 0) { kept.tokens = kept.tokens.concat([token]).slice(-20); }
  writeKept();
  if (!CONF.guest) { try { history.replaceState(null, '', '/chat/?t=' + encodeURIComponent(token)); } catch (e) {} }
  pending.filter(function (p) { return p.state === 'failed' && p.reason === 'unknown'; }).forEach(send);
  poll();
}

// ---- sending: every message shows "sending", then "sent" or "failed" with a way to send it again
function added(text, cid) {
  var p = {cid: cid || Date.now().toString(36) + Math.random().toString(36).slice(2, 10), text: text, state: ''};
  p.el = bubble(log, 'me', '我', text);
  pending.push(p);
  return p;
}
function unsent() {
  kept.unsent = pending.filter(function (p) { return p.state === 'failed'; }).map(function (p) { return {cid: p.cid, text: p.text}; });
  writeKept();
}
function send(p) {
  p.state = 'sending';
  p.el.classList.remove('failed');
  note(p.el, '发送中…');
  if (!token) { failed(p, 'unknown'); recover(); return; }
  postForm('/chat/api/say', {t: token, text: p.text, cid: p.cid}, function (v, status) {
    if (v && v.ok) {
      if (!shown[v.seq]) { shown[v.seq] = true; keep({seq: v.seq, who: 'player', name: '', text: p.text}); }
      confirmed(p); return;
    }
    if (unknownVisitor(v, status)) { failed(p, 'unknown'); recover(); return; }
    failed(p, status === 0 ? 'network' : 'refused');
    if (status === 0) { connectionLost(); }
  });
}
function confirmed(p) {
  if (p.state === 'sent') { return; }
  p.state = 'sent';
  p.el.classList.remove('failed');
  note(p.el, '已发送');
  pending.splice(pending.indexOf(p), 1);
  if (input.value.trim() === p.text) { input.value = ''; }
  unsent();
}
function failed(p, reason) {
  p.state = 'failed'; p.reason = reason;
  p.el.classList.add('failed');
  var why = reason === 'unknown' ? '发送失败：会话已失效，重新连接后自动重发' :
            reason === 'refused' ? '发送失败：客服服务没有接受这条消息' : '发送失败：无法连接客服';
  var n = note(p.el, why + ' '), again = document.createElement('a');
  again.className = 'resend'; again.textContent = '重发'; again.href = '#';
  again.onclick = function (e) { e.preventDefault(); if (p.state === 'failed') { send(p); } };
  n.appendChild(again);
  if (!input.value) { input.value = p.text; }  // Enter sends it again
  unsent();
}
$('send').onsubmit = function (e) {
  e.preventDefault();
  var text = input.value.trim();
  if (!text) { return; }
  var again = pending.filter(function (p) { return p.text === text && p.state !== 'sent'; })[0];
  if (again && again.state === 'sending') { return; }
  input.value = '';
  send(again || added(text));
};
$('close').onclick = function (e) {
  e.preventDefault();
  var done = false;
  function finish() {
    if (done) { return; }
    done = true;
    if (!shell('API_close')) { setState('会话已结束'); window.close(); }
  }
  // The agent sees the end; the window closes at the answer, or soon without one.
  if (token) { postForm('/chat/api/end', {t: token}, finish, 1500); } else { finish(); }
};

if (token) { adopt(token); } else if (CONF.guest || CONF.stale) { recover(); } else { setState('会话已失效，请关闭窗口后重新打开客服', 'err'); }
</script>
</body>
</html>
"""

AGENT_BODY = """<body class="agent">
<div class="wrap">
  <aside class="list panel">
    <h3>会话</h3>
    <div class="muted" id="conn">正在连接…</div>
    <hr class="gold">
    <div id="visitors" class="muted">暂无会话</div>
  </aside>
  <section class="talk panel">
    <div class="bar">
      <h3 style="flex:1">客服工作台</h3>
      <label for="name">客服名</label><input type="text" id="name" maxlength="20" value="小月">
      <select id="status"><option>在线</option><option>离线</option></select>
    </div>
    <div class="muted" id="who">请在左侧选择一个会话</div>
    <div class="err" id="notice"></div>
    <div class="log" id="log"></div>
    <form class="send" id="send" autocomplete="off">
      <input type="text" id="text" maxlength="500" placeholder="回复玩家，按回车发送" disabled>
      <button class="btn" type="submit" id="reply" disabled>回复</button>
    </form>
    <div id="replyState"></div>
  </section>
</div>
<script>
/*COMMON*/
function $(id) { return document.getElementById(id); }
var LABELS = {waiting: '等待回复', 'new': '新会话', answered: '已回复', ended: '已结束'};
var TAGS = {waiting: 'tag hot', 'new': 'tag new', answered: 'tag', ended: 'tag ended'};
var chosen = null, last = null, revision = -1, visitors = [], delay = 1000, shownFor = null;
function current() { return visitors.filter(function (x) { return x.token === chosen; })[0] || null; }
function entry(v, gone) {
  var d = document.createElement('div'), tag = document.createElement('span');
  d.className = 'who' + (v.token === chosen ? ' on' : '') + (gone ? ' gone' : '');
  d.dataset.token = v.token;
  d.dataset.status = gone ? 'gone' : v.status;
  tag.className = gone ? 'tag gone' : TAGS[v.status];
  tag.textContent = gone ? '已失效' : LABELS[v.status];
  d.appendChild(tag);
  d.appendChild(document.createTextNode(v.label + (v.uid ? ' (' + v.uid + ')' : '') +
                                        (v.heading ? ' · ' + v.heading : '')));
  d.onclick = function () { chosen = v.token; last = gone ? last : v; $('replyState').textContent = ''; render(); };
  return d;
}
function describe(v) {
  if (v.kind === 'guest') { return v.label + ' · 来自客服中心网页，没有游戏信息'; }
  var f = v.fields;
  return '玩家 ' + v.label + ' · 用户 ' + (f.f1 || '-') + ' · 游戏 ' + (f.f2 || '-') + ' · 服务器 ' + (f.f3 || '-') + ' ' + (f.f4 || '');
}
function render() {
  var list = $('visitors'), v = current(), gone = !v && !!chosen && !!last;
  list.textContent = visitors.length || gone ? '' : '暂无会话';
  visitors.forEach(function (x) { list.appendChild(entry(x, false)); });
  if (gone) { list.appendChild(entry(last, true)); }
  if (v) { last = v; }
  var shownV = v || (gone ? last : null), log = $('log'), follow = atBottom(log) || shownFor !== chosen, top = log.scrollTop;
  $('text').disabled = $('reply').disabled = !v;
  $('notice').textContent = gone ? '这个会话在客服服务上已不存在（服务重启后没有找到它），无法回复；请选择其他会话。' : '';
  log.textContent = '';
  shownFor = chosen;
  if (!shownV) { $('who').textContent = '请在左侧选择一个会话'; return; }
  $('who').textContent = describe(shownV) + ' · ' + (gone ? '已失效' : LABELS[shownV.status]);
  shownV.messages.forEach(function (m) {
    if (m.who === 'event') {
      var e = document.createElement('div');
      e.className = 'msg event'; e.textContent = m.text;
      log.appendChild(e);
      return;
    }
    var b = bubble(log, m.who, m.who === 'agent' ? '客服 ' + m.name : shownV.label, m.text);
    b.dataset.seq = m.seq;
    if (m.who === 'agent') { note(b, m.seq <= shownV.delivered ? '已送达' : '未读'); }
  });
  log.scrollTop = follow ? log.scrollHeight : top;
}
function connection(ok) {
  $('conn').textContent = ok ? '已连接客服服务' : '客服服务连接中断，正在重连…';
  $('conn').className = ok ? 'muted' : 'err';
}
function poll() {
  var name = $('name').value, status = $('status').value;
  getJson('/chat/agent/api/state?name=' + encodeURIComponent(name) + '&status=' + encodeURIComponent(status) +
          '&revision=' + revision + '&wait=10', function (v, code) {
    if (code === -1) { poll(); return; }
    if (!v || !v.visitors) {
      connection(false);
      setTimeout(poll, delay); delay = Math.min(delay * 2, 10000); return;
    }
    connection(true);
    delay = 1000; revision = v.revision; visitors = v.visitors;
    if (!chosen && visitors.length) { chosen = visitors[0].token; }
    render(); poll();
  });
}
// Asks the service for the whole list at once: the held request is dropped and sent anew.
function reload() { revision = -1; if (getJson.last) { getJson.last.abort(); } }
$('status').onchange = $('name').onchange = reload;
function replyState(text, cls) { $('replyState').textContent = text; $('replyState').className = cls || ''; }
$('send').onsubmit = function (e) {
  e.preventDefault();
  var input = $('text'), text = input.value.trim(), to = chosen;
  if (!text || !current()) { return; }
  replyState('发送中…');
  postForm('/chat/agent/api/say', {t: to, name: $('name').value, text: text}, function (v, status) {
    if (v && v.ok) {
      if (input.value.trim() === text) { input.value = ''; }
      replyState('已发送', 'ok'); reload(); return;
    }
    if (unknownVisitor(v, status)) {
      replyState('回复失败：这个会话在客服服务上已不存在，回复没有送出（文字已保留）', 'err'); reload(); return;
    }
    replyState(status === 0 ? '回复失败：无法连接客服服务，回复没有送出（文字已保留），请稍后再试'
                            : '回复失败：客服服务没有接受这条回复（' + ((v && v.error) || status) + '）', 'err');
  });
};
poll();
</script>
</body>
</html>
"""

AGENT_PAGE = HEAD.replace("{{title}}", "Orvel 客服工作台") + AGENT_BODY.replace("/*COMMON*/", COMMON_SCRIPT)
