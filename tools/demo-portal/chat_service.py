"""The demo portal's customer-service chat: conversations, their store on disk, and the waits of
long polls. The HTTP side and the pages are in chat.py.

Every conversation and message is written to a small SQLite file as it changes, so a restart of
the portal loses nothing: tokens, messages and the plug-in's counters carry on where they were.
"""

import json
import os
import secrets
import sqlite3
import stat
import tempfile
import threading
import time

AGENT_GONE_AFTER = 12       # seconds without a console request before the agent counts as away
MAX_VISITORS = 2000         # the conversation seen longest ago is dropped beyond this
MAX_MESSAGES = 500          # the oldest messages of a conversation are dropped beyond this
MAX_CID = 40                # characters of a page's own message id
CHECK_GONE_EVERY = 1.0      # seconds between looks at whether a held poll's client went away
ONLINE = "在线"
AWAY = "离线"
ENDED_TEXT = "玩家结束了会话"

# Statuses as the console shows them, in the order it lists them.
STATUSES = ("waiting", "new", "answered", "ended")

# A held request ends with this when its client has gone: nothing is answered.
GONE = object()


class StoreError(Exception):
    """The chat store cannot be used; the message says which file and why."""


def default_store_path(port, log_path=None):
    """Where the conversations live when no path is given. A portal on a port picked at random
    (0) cannot be found again after a restart, so it keeps them in memory; others beside the
    portal's event log, else in a private folder under the temporary folder, one file per port."""
    if not port:
        return ":memory:"
    beside_log = log_path and (os.path.isfile(log_path) or not os.path.exists(log_path))  # not a device
    if beside_log:
        return os.path.join(os.path.dirname(os.path.abspath(log_path)) or ".", "demo-chat.sqlite3")
    folder = os.path.join(tempfile.gettempdir(), "velmoor-demo-portal-%d" % os.getuid())
    return os.path.join(folder, "chat-%d.sqlite3" % port)


class ChatStore:
    """The conversations on disk: a row per conversation and per message, each change committed
    at once. The file and a folder made for it are the user's alone. A file that is not a chat
    store is refused, never overwritten."""

    VERSION = 1
    CONVERSATION_COLUMNS = ("token", "kind", "account", "grp", "uid", "fields", "name", "title", "ended",
                            "last_seq", "agent_seq", "player_seq", "agent_name", "delivered", "opened", "seen",
                            "created")

    def __init__(self, path):
        self.path = path
        if path != ":memory:":
            self._prepare(path)
        try:
            self._db = sqlite3.connect(path, check_same_thread=False)
            self._check_layout()
        except sqlite3.DatabaseError as error:
            raise StoreError("%s is not a usable chat store: %s" % (path, error)) from None

    @staticmethod
    def _prepare(path):
        folder = os.path.dirname(os.path.abspath(path))
        try:
            if not os.path.isdir(folder):
                os.makedirs(folder, mode=0o700)
            fd = os.open(path, os.O_RDWR | os.O_CREAT, 0o600)
            try:
                info = os.fstat(fd)
                if not stat.S_ISREG(info.st_mode):
                    raise StoreError("%s is not a regular file" % path)
                if info.st_mode & 0o077 and info.st_uid == os.getuid():
                    os.fchmod(fd, 0o600)  # messages are nobody else's business
            finally:
                os.close(fd)
        except OSError as error:
            raise StoreError("cannot open the chat store %s: %s" % (path, error.strerror or error)) from None

    def _check_layout(self):
        version = self._db.execute("PRAGMA user_version").fetchone()[0]
        tables = {row[0] for row in self._db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
        if version == self.VERSION and {"conversations", "messages"} <= tables:
            return
        if version != 0 or tables:
            raise StoreError("%s holds something other than this portal's conversations (version %d, tables %s)"
                             % (self.path, version, ", ".join(sorted(tables)) or "none"))
        with self._db:
            self._db.execute("CREATE TABLE conversations (token TEXT PRIMARY KEY, kind TEXT NOT NULL, "
                             "account TEXT, grp TEXT, uid TEXT, fields TEXT, name TEXT, title TEXT, "
                             "ended INTEGER, last_seq INTEGER, agent_seq INTEGER, player_seq INTEGER, "
                             "agent_name TEXT, delivered INTEGER, opened REAL, seen REAL, created REAL)")
            self._db.execute("CREATE TABLE messages (token TEXT NOT NULL, seq INTEGER NOT NULL, who TEXT, "
                             "name TEXT, text TEXT, at REAL, cid TEXT, PRIMARY KEY (token, seq))")
            self._db.execute("PRAGMA user_version = %d" % self.VERSION)

    def load(self):
        """Every conversation with its messages, oldest message first."""
        conversations = {}
        for row in self._db.execute("SELECT %s FROM conversations" % ", ".join(self.CONVERSATION_COLUMNS)):
            values = dict(zip(self.CONVERSATION_COLUMNS, row))
            conversation = Conversation(values["token"], values["kind"], values["account"] or "",
                                        values["grp"] or "", values["uid"] or "", _fields(values["fields"]))
            conversation.name = values["name"] or ""
            conversation.title = values["title"] or ""
            conversation.ended = bool(values["ended"])
            for key in ("last_seq", "agent_seq", "player_seq", "delivered"):
                setattr(conversation, key, int(values[key] or 0))
            conversation.agent_name = values["agent_name"] or ""
            for key in ("opened", "seen", "created"):
                setattr(conversation, key, float(values[key] or 0))
            conversations[conversation.token] = conversation
        for token, seq, who, name, text, at, cid in self._db.execute(
                "SELECT token, seq, who, name, text, at, cid FROM messages ORDER BY token, seq"):
            conversation = conversations.get(token)
            if conversation is not None:
                conversation.messages.append({"seq": seq, "who": who, "name": name or "", "text": text or "",
                                              "at": at or 0, "cid": cid or ""})
        return conversations

    def save(self, conversation, message=None):
        """Writes the conversation's row, and a new message of it."""
        c = conversation
        values = (c.token, c.kind, c.account, c.group, c.uid, json.dumps(c.fields, ensure_ascii=False), c.name,
                  c.title, int(c.ended), c.last_seq, c.agent_seq, c.player_seq, c.agent_name, c.delivered, c.opened,
                  c.seen, c.created)
        with self._db:
            self._db.execute("INSERT OR REPLACE INTO conversations (%s) VALUES (%s)"
                             % (", ".join(self.CONVERSATION_COLUMNS), ", ".join("?" * len(values))), values)
            if message is not None:
                self._db.execute("INSERT OR REPLACE INTO messages VALUES (?, ?, ?, ?, ?, ?, ?)",
                                 (c.token, message["seq"], message["who"], message["name"], message["text"],
                                  message["at"], message["cid"]))
                if c.messages:
                    self._db.execute("DELETE FROM messages WHERE token = ? AND seq < ?",
                                     (c.token, c.messages[0]["seq"]))

    def delete(self, token):
        with self._db:
            self._db.execute("DELETE FROM messages WHERE token = ?", (token,))
            self._db.execute("DELETE FROM conversations WHERE token = ?", (token,))

    def close(self):
        self._db.close()


def _fields(text):
    try:
        value = json.loads(text or "{}")
    except ValueError:
        return {}
    return {str(k): str(v) for k, v in value.items()} if isinstance(value, dict) else {}


def heading(title):
    """The title as the console shows it: a separator with nothing after it is left out."""
    return title.strip().rstrip("-－—–").rstrip()


class Conversation:
    def __init__(self, token, kind, account="", group="", uid="", fields=None):
        self.token = token
        self.kind = kind            # "player" (through the plug-in) or "guest" (the service site)
        self.account = account
        self.group = group
        self.uid = uid
        self.fields = fields or {}
        self.name = ""
        self.title = ""
        self.ended = False          # the player ended it and has not written since
        self.messages = []          # dicts: seq, who ("player", "agent" or "event"), name, text, at, cid
        self.last_seq = 0
        self.agent_seq = 0          # the latest agent message
        self.player_seq = 0         # the latest player message
        self.agent_name = ""        # the agent who last answered
        self.delivered = 0          # the newest message the player's page has received
        self.opened = 0.0           # the latest link step: the program opened or prepared the page
        self.seen = self.created = time.time()

    def label(self):
        if self.kind == "guest":
            return self.name or "访客 " + self.token[:4]
        return self.name or self.fields.get("f1") or self.token[:6]

    def status(self):
        if self.ended:
            return "ended"
        if not self.player_seq:
            return "new"        # registered, or the window opened: nothing asked yet
        return "waiting" if self.player_seq > self.agent_seq else "answered"

    def summary(self):
        return {
            "token": self.token, "kind": self.kind, "label": self.label(), "name": self.name, "uid": self.uid,
            "title": self.title, "heading": heading(self.title), "fields": self.fields,
            "status": self.status(), "waiting": self.status() == "waiting", "ended": self.ended,
            "delivered": self.delivered, "opened": self.opened, "messages": self.messages, "seen": self.seen,
        }


class ChatService:
    """All conversations; one lock, one condition that every change wakes."""

    def __init__(self, origin, store):
        self.origin = origin
        self._store = store
        self._cond = threading.Condition()
        self._visitors = store.load()   # token -> Conversation
        self._by_player = {(v.account, v.group, v.uid): t for t, v in self._visitors.items()
                           if v.kind == "player" and v.uid}
        # Counts on from the start time: a page or console still holding a number from before a
        # restart never takes the new service's state for the one it already has.
        self._revision = int(time.time() * 1000)
        self._agent_name = ""
        self._agent_status = AWAY
        self._agent_seen = 0.0
        self._consoles = 0          # console requests being held open right now
        self._held = 0              # requests of any kind being held open right now
        self._abandoned = 0         # held requests let go because their client left

    @property
    def store_path(self):
        return self._store.path

    def close(self):
        with self._cond:
            self._store.close()

    def held(self):
        with self._cond:
            return self._held

    def abandoned(self):
        with self._cond:
            return self._abandoned

    # state changes; callers hold the condition

    def _changed(self):
        self._revision += 1
        self._cond.notify_all()

    def _append(self, visitor, who, name, text, cid=""):
        visitor.last_seq += 1
        message = {"seq": visitor.last_seq, "who": who, "name": name, "text": text, "at": time.time(), "cid": cid}
        visitor.messages.append(message)
        del visitor.messages[:-MAX_MESSAGES]
        visitor.seen = time.time()
        return message

    def _add(self, visitor):
        self._visitors[visitor.token] = visitor
        self._store.save(visitor)
        while len(self._visitors) > MAX_VISITORS:
            oldest = min(self._visitors.values(), key=lambda v: v.seen)
            del self._visitors[oldest.token]
            self._by_player = {k: t for k, t in self._by_player.items() if t != oldest.token}
            self._store.delete(oldest.token)

    def _agent_present(self):
        recent = self._consoles > 0 or time.monotonic() - self._agent_seen < AGENT_GONE_AFTER
        return self._agent_status == ONLINE and recent

    def _agent_view(self, visitor):
        name = visitor.agent_name or self._agent_name
        return {"name": name, "online": bool(name) and self._agent_present()}

    def _hold(self, deadline, ready, gone):
        """Waits until `ready()` is true or the deadline passes; False when the client went away
        meanwhile. Callers hold the condition."""
        self._held += 1
        try:
            while not ready():
                left = deadline - time.monotonic()
                if left <= 0:
                    return True
                self._cond.wait(min(left, CHECK_GONE_EVERY))
                if gone is not None and gone():
                    self._abandoned += 1
                    return False
            return True
        finally:
            self._held -= 1

    # the plug-in's steps

    def register(self, account, group, uid, fields):
        """Returns the player's token; the same player gets the same conversation back. A player
        without a user id gets a conversation of their own each time."""
        with self._cond:
            key = (account, group, uid)
            token = self._by_player.get(key) if uid else None
            visitor = self._visitors.get(token) if token else None
            if visitor is None:
                visitor = Conversation(secrets.token_hex(16), "player", account, group, uid, fields)
                self._add(visitor)
                if uid:
                    self._by_player[key] = visitor.token
            visitor.fields = fields
            visitor.seen = time.time()
            self._store.save(visitor)
            self._changed()
            return visitor.token

    def register_guest(self):
        """A conversation of the service site's visitor: no account and no game."""
        with self._cond:
            visitor = Conversation(secrets.token_hex(16), "guest")
            self._add(visitor)
            self._changed()
            return visitor.token

    def visitor(self, token):
        with self._cond:
            return self._visitors.get(token)

    def ask(self, token, title, name=None, opened=False):
        """The account step, and the link step (`opened`), which also names the player. Neither
        is a question: the conversation's status stays as it is."""
        with self._cond:
            visitor = self._visitors.get(token)
            if visitor is None:
                return None
            visitor.title = title or visitor.title
            if name:
                visitor.name = name
            if opened:
                visitor.opened = time.time()
            visitor.seen = time.time()
            self._store.save(visitor)
            self._changed()
            return visitor

    def link(self, token):
        return "%s/chat/?t=%s" % (self.origin, token)

    def watch(self, token, since, wait, gone=None):
        """Waits up to `wait` seconds for an agent message newer than `since`; returns the
        latest agent sequence number, None for an unknown token, GONE when the client left."""
        with self._cond:
            def ready():
                visitor = self._visitors.get(token)
                return visitor is None or visitor.agent_seq > since
            if not self._hold(time.monotonic() + wait, ready, gone):
                return GONE
            visitor = self._visitors.get(token)
            return None if visitor is None else visitor.agent_seq

    # the player's page

    def history(self, token, since, revision, wait, gone=None):
        """The messages after `since`, once anything changed after `revision` (or the wait
        ended). A page asking from `since` has received everything up to there."""
        with self._cond:
            visitor = self._visitors.get(token)
            if visitor is not None and since > visitor.delivered:
                visitor.delivered = min(since, visitor.last_seq)
                self._store.save(visitor)
                self._changed()

            def ready():
                return token not in self._visitors or self._revision != revision
            if not self._hold(time.monotonic() + wait, ready, gone):
                return GONE
            visitor = self._visitors.get(token)
            if visitor is None:
                return None
            return {
                "revision": self._revision,
                "messages": [m for m in visitor.messages if m["seq"] > since],
                "agent": self._agent_view(visitor),
                "status": visitor.status(),
            }

    def player_says(self, token, text, cid=""):
        """Adds the player's message; a message id sent before (a page sending again after a
        lost answer) gives the message already there."""
        with self._cond:
            visitor = self._visitors.get(token)
            if visitor is None:
                return None
            cid = cid[:MAX_CID]
            if cid:
                for m in visitor.messages:
                    if m["cid"] == cid and m["who"] == "player":
                        return m["seq"]
            message = self._append(visitor, "player", visitor.label(), text, cid)
            visitor.player_seq = message["seq"]
            visitor.ended = False
            self._store.save(visitor, message)
            self._changed()
            return message["seq"]

    def end(self, token):
        """The player ended the conversation: the console shows it, in the list and the talk."""
        with self._cond:
            visitor = self._visitors.get(token)
            if visitor is None:
                return None
            if not visitor.ended:
                visitor.ended = True
                message = self._append(visitor, "event", visitor.label(), ENDED_TEXT)
                self._store.save(visitor, message)
                self._changed()
            return visitor.last_seq

    # the agent console

    def agent_state(self, name, status, revision, wait, gone=None):
        with self._cond:
            was_present = self._agent_present()
            self._agent_name = name or self._agent_name
            self._agent_status = ONLINE if status == ONLINE else AWAY
            self._agent_seen = time.monotonic()
            if was_present != self._agent_present():
                self._changed()
            self._consoles += 1
            try:
                held = self._hold(time.monotonic() + wait, lambda: self._revision != revision, gone)
            finally:
                self._consoles -= 1
                self._agent_seen = time.monotonic()
            if not held:
                return GONE
            visitors = sorted(self._visitors.values(), key=lambda v: (STATUSES.index(v.status()), -v.seen))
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
            message = self._append(visitor, "agent", name, text)
            visitor.agent_seq = message["seq"]
            visitor.agent_name = name
            self._store.save(visitor, message)
            self._changed()
            return message["seq"]
