#!/usr/bin/env python3
"""Checks the demo portal's customer-service chat: the plug-in's endpoints, the player's and the
visitor's page, the agent console's endpoints, and the store that outlives a restart.
Run: python3 tools/demo-portal/test_chat.py"""

import contextlib
import io
import json
import os
import socket
import sqlite3
import stat
import sys
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chat  # noqa: E402
import chat_service  # noqa: E402
import portal  # noqa: E402

ACCOUNT = "20260001"
GROUP = "DOZeroz"
GUARD = 60  # seconds; only against a hang


def wait_until(condition):
    """True once `condition()` is; False after the guard (a hang, not a measurement)."""
    end = time.monotonic() + GUARD
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.02)
    return False


def content(path):
    with open(path, "rb") as f:
        return f.read()


class Portal:
    """A demo portal serving on a thread of the test."""

    def __init__(self, store=":memory:", port=0):
        self.server = portal.PortalServer(port, os.devnull, quiet=True, chat_store=store)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    @property
    def origin(self):
        return self.server.origin

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


class ChatClient:
    """The plug-in's, the page's and the console's requests to one portal."""

    portal = None

    def request(self, path, form=None, query=None):
        url = self.portal.origin + path + ("?" + urllib.parse.urlencode(query) if query else "")
        data = urllib.parse.urlencode(form).encode("utf-8") if form is not None else None
        try:
            with urllib.request.urlopen(url, data=data, timeout=GUARD) as reply:
                return reply.status, reply.headers.get("Content-Type", ""), reply.read().decode("utf-8")
        except urllib.error.HTTPError as error:
            return error.code, error.headers.get("Content-Type", ""), error.read().decode("utf-8")

    def post_json(self, path, **form):
        status, _, body = self.request(path, form=form)
        return status, json.loads(body)

    def register(self, uid, **fields):
        query = dict(acc=ACCOUNT, grp=GROUP, f1=uid, f2="tavu", f3="S4", f4="龙脊要塞", f5="0", f6="32", src="cs")
        query.update(fields)
        status, ctype, body = self.request("/chat/api/init", query=query)
        self.assertEqual((status, ctype), (200, "text/plain; charset=utf-8"), body)
        lines = body.split("\n")
        self.assertEqual(lines[0], "ok")
        return lines[1]

    def link(self, token, uid, name="玩家甲", title="咨询-"):
        status, _, body = self.request("/chat/api/link", query=dict(t=token, acc=ACCOUNT, grp=GROUP, name=name,
                                                                    title=title, uid=uid))
        self.assertEqual(status, 200, body)
        return body.split("\n")[1]

    def say(self, token, text, cid=""):
        return self.post_json("/chat/api/say", t=token, text=text, cid=cid)

    def answer(self, token, text, name="小月"):
        return self.post_json("/chat/agent/api/say", t=token, name=name, text=text)

    def agent_state(self, status="在线", name="小月", revision=-1, wait=0):
        _, _, body = self.request("/chat/agent/api/state", query=dict(name=name, status=status, revision=revision,
                                                                       wait=wait))
        return json.loads(body)

    def conversation(self, token):
        found = [v for v in self.agent_state()["visitors"] if v["token"] == token]
        return found[0] if found else None

    def history(self, token, since=0):
        status, _, body = self.request("/chat/api/history", query=dict(t=token, since=since, wait=0))
        self.assertEqual(status, 200, body)
        return json.loads(body)

    def watch(self, token, since=0):
        return self.request("/chat/api/watch", query=dict(t=token, since=since, wait=0))


class ChatTest(ChatClient, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.portal = Portal()

    @classmethod
    def tearDownClass(cls):
        cls.portal.stop()

    def test_registration_keeps_one_conversation_per_player(self):
        first = self.register("50001")
        self.assertEqual(self.register("50001", f3="S3"), first)
        self.assertNotEqual(self.register("50002"), first)
        self.assertNotEqual(self.register(""), self.register(""), "players without an id share nothing")
        for what, query in [("short account", dict(acc="1234567")), ("letters", dict(acc="2026000x")),
                            ("no group", dict(grp=""))]:
            with self.subTest(what):
                base = dict(acc=ACCOUNT, grp=GROUP, f1="50003")
                base.update(query)
                status, _, body = self.request("/chat/api/init", query=base)
                self.assertEqual((status, body.split("\n")[0]), (400, "error"))

    def test_steps_belong_to_the_registered_player(self):
        token = self.register("50010")
        cases = [
            ("own", dict(t=token, uid="50010"), 200, "ok"),
            ("other user id", dict(t=token, uid="50011"), 403, "error"),
            ("unknown token", dict(t="feed", uid="50010"), 404, "error"),
        ]
        for what, query, status, first_line in cases:
            for path in ("/chat/api/account", "/chat/api/link"):
                with self.subTest(what, path=path):
                    query = dict(query, acc=ACCOUNT, grp=GROUP, title="咨询-", name="甲")
                    got, _, body = self.request(path, query=query)
                    self.assertEqual((got, body.split("\n")[0]), (status, first_line))
        self.assertEqual(self.link(token, "50010"), self.portal.origin + "/chat/?t=" + token)

    def test_chat_pages_talk_to_the_notice_window_and_the_service(self):
        token = self.register("50020")
        cases = [
            ("player's page", "/chat/", dict(t=token), 200),
            ("a link the service does not know", "/chat/", dict(t="nosuch"), 404),
            ("the service site's page", "/kefu/", None, 200),
        ]
        for what, path, query, status in cases:
            with self.subTest(what):
                got, ctype, body = self.request(path, query=query)
                self.assertEqual((got, ctype), (status, "text/html; charset=utf-8"))
                for needle in ("DialogBoxTopInfo", "API_close", "window.close", '<meta charset="utf-8">',
                               "/chat/api/say", "/chat/api/end"):
                    self.assertIn(needle, body)
        self.assertIn("/chat/api/resume", self.request("/chat/", query=dict(t=token))[2])
        self.assertIn("/chat/api/guest", self.request("/kefu/")[2])

    def test_player_page_carries_its_player_and_nothing_that_ends_its_script(self):
        token = self.register("50021", f4="</script><b>")
        self.link(token, "50021", name="</script>甲")
        body = self.request("/chat/", query=dict(t=token))[2]
        self.assertNotIn("</script><b>", body)
        conf = json.loads(body.split("var CONF = ", 1)[1].split(";\n", 1)[0].replace("<\\/", "</"))
        self.assertEqual(conf["token"], token)
        self.assertEqual({k: conf["identity"][k] for k in ("acc", "grp", "uid", "f4", "name")},
                         dict(acc=ACCOUNT, grp=GROUP, uid="50021", f4="</script><b>", name="</script>甲"))

    def test_agent_answer_wakes_the_plugins_long_poll(self):
        token = self.register("50030")
        link = self.link(token, "50030")
        self.assertEqual(self.watch(token)[2], "ok\n0\n%s\n" % link)
        replies = []
        poll = threading.Thread(target=lambda: replies.append(
            self.request("/chat/api/watch", query=dict(t=token, since=0, wait=20))))
        poll.start()
        self.assertTrue(wait_until(lambda: self.portal.server.chat.held() >= 1))
        status, body = self.answer(token, "您好")
        self.assertEqual(status, 200, body)
        poll.join(GUARD)
        self.assertEqual(replies, [(200, "text/plain; charset=utf-8", "ok\n1\n%s\n" % link)])
        self.assertEqual(self.watch("nosuch")[0], 404)

    def test_conversation_between_page_and_console(self):
        token = self.register("50040")
        self.link(token, "50040", name="玩家乙")
        status, _ = self.say(token, "充值\x07没到账" + "！" * 600)
        self.assertEqual(status, 200)
        mine = self.conversation(token)
        self.assertEqual((mine["status"], mine["waiting"]), ("waiting", True))
        self.assertEqual((mine["title"], mine["heading"]), ("咨询-", "咨询"))
        self.assertEqual(mine["label"], "玩家乙")
        said = mine["messages"][0]["text"]
        self.assertTrue(said.startswith("充值没到账"), "control characters are dropped")
        self.assertEqual(len(said), 500)

        self.answer(token, "马上为您查询", name="阿星")
        state = self.history(token, since=1)
        self.assertEqual([(m["who"], m["name"], m["text"]) for m in state["messages"]],
                         [("agent", "阿星", "马上为您查询")])
        self.assertEqual(state["agent"], {"name": "阿星", "online": True})
        self.agent_state(status="离线")
        self.assertEqual(self.history(token)["agent"], {"name": "阿星", "online": False})
        self.assertEqual(self.conversation(token)["status"], "answered")

    def test_status_follows_what_the_player_and_the_agent_did(self):
        token = self.register("50060")
        account_step = dict(t=token, acc=ACCOUNT, grp=GROUP, title="咨询-", uid="50060")
        steps = [
            ("registered", lambda: None, "new"),
            ("the account step", lambda: self.request("/chat/api/account", query=account_step), "new"),
            ("the window fetched the link", lambda: self.link(token, "50060"), "new"),
            ("the agent wrote first", lambda: self.answer(token, "您好，有什么可以帮您？"), "new"),
            ("the player asked", lambda: self.say(token, "充值没到账"), "waiting"),
            ("the agent answered", lambda: self.answer(token, "请稍等"), "answered"),
            ("the notification fetched the link again", lambda: self.link(token, "50060"), "answered"),
            ("the account step again", lambda: self.request("/chat/api/account", query=account_step), "answered"),
            ("the player ended it", lambda: self.post_json("/chat/api/end", t=token), "ended"),
            ("ended twice", lambda: self.post_json("/chat/api/end", t=token), "ended"),
            ("the agent wrote after the end", lambda: self.answer(token, "还有问题随时找我"), "ended"),
            ("the player wrote again", lambda: self.say(token, "还有一个问题"), "waiting"),
        ]
        for what, step, status in steps:
            with self.subTest(what):
                step()
                self.assertEqual(self.conversation(token)["status"], status)
        said = [(m["who"], m["text"]) for m in self.conversation(token)["messages"]]
        self.assertEqual(said.count(("event", "玩家结束了会话")), 1, "the console shows the end once")
        self.assertEqual(self.history(token)["status"], "waiting", "the page learns the status too")

    def test_console_lists_who_waits_first(self):
        tokens = {status: self.register(uid) for status, uid in
                  [("answered", "50070"), ("waiting", "50071"), ("new", "50072"), ("ended", "50073")]}
        self.say(tokens["answered"], "问")
        self.answer(tokens["answered"], "答")
        self.say(tokens["waiting"], "问")
        self.post_json("/chat/api/end", t=tokens["ended"])
        order = [v["token"] for v in self.agent_state()["visitors"]]
        positions = {status: order.index(token) for status, token in tokens.items()}
        self.assertEqual(sorted(positions, key=positions.get), ["waiting", "new", "answered", "ended"])

    def test_heading_leaves_out_a_separator_with_nothing_after_it(self):
        cases = [("咨询-", "咨询"), ("咨询 - ", "咨询"), ("咨询－", "咨询"), ("咨询-充值", "咨询-充值"),
                 ("-", ""), ("咨询", "咨询")]
        for uid, (title, heading) in enumerate(cases, start=50080):
            with self.subTest(title):
                token = self.register(str(uid))
                self.link(token, str(uid), title=title)
                self.assertEqual(self.conversation(token)["heading"], heading)

    def test_a_message_sent_again_is_taken_once(self):
        token = self.register("50090")
        cases = [("first", "在吗", "c1", 1), ("again after a lost answer", "在吗", "c1", 1),
                 ("same text, new message", "在吗", "c2", 2), ("no id", "在吗", "", 3), ("no id again", "在吗", "", 4)]
        for what, text, cid, seq in cases:
            with self.subTest(what):
                self.assertEqual(self.say(token, text, cid), (200, {"ok": True, "seq": seq}))
        self.assertEqual(len(self.history(token)["messages"]), 4)

    def test_page_that_asked_from_a_message_has_received_it(self):
        token = self.register("50100")
        self.say(token, "问")
        self.answer(token, "答")
        self.assertEqual(self.conversation(token)["delivered"], 0)
        self.history(token, since=2)
        self.assertEqual(self.conversation(token)["delivered"], 2)
        self.history(token, since=99)
        self.assertEqual(self.conversation(token)["delivered"], 2, "never beyond the last message")

    def test_visitor_of_the_service_site_talks_to_the_same_console(self):
        status, reply = self.post_json("/chat/api/guest")
        self.assertEqual(status, 200)
        token = reply["token"]
        self.assertNotEqual(self.post_json("/chat/api/guest")[1]["token"], token, "each visitor their own")
        mine = self.conversation(token)
        self.assertEqual((mine["kind"], mine["status"], mine["uid"], mine["fields"]), ("guest", "new", "", {}))
        self.assertTrue(mine["label"].startswith("访客"))
        self.say(token, "官网打不开")
        self.assertEqual(self.conversation(token)["status"], "waiting")
        self.answer(token, "请换个浏览器试试")
        self.assertEqual([m["who"] for m in self.history(token)["messages"]], ["player", "agent"])
        self.assertEqual(self.request("/chat/api/link", query=dict(t=token, acc=ACCOUNT, grp=GROUP, uid=""))[0], 403,
                         "a visitor's conversation is no player's")

    def test_page_registers_its_player_again(self):
        token = self.register("50110")
        identity = dict(acc=ACCOUNT, grp=GROUP, uid="50110", f1="50110", f2="tavu", name="玩家丙", title="咨询-")
        self.assertEqual(self.post_json("/chat/api/resume", **identity), (200, {"ok": True, "token": token}))
        self.assertEqual(self.conversation(token)["label"], "玩家丙")
        status, reply = self.post_json("/chat/api/resume", **dict(identity, uid="50111", f1="50111"))
        self.assertEqual(status, 200)
        self.assertNotEqual(reply["token"], token, "a player the service never met starts anew")
        for what, change in [("bad account", dict(acc="x")), ("no group", dict(grp=""))]:
            with self.subTest(what):
                self.assertEqual(self.post_json("/chat/api/resume", **dict(identity, **change))[0], 400)

    def test_bad_posts_are_refused(self):
        token = self.register("50050")
        cases = [
            ("empty text", "/chat/api/say", dict(t=token, text="  "), 400),
            ("unknown visitor", "/chat/agent/api/say", dict(t="nosuch", text="hi"), 404),
            ("player of no conversation", "/chat/api/say", dict(t="nosuch", text="hi"), 404),
            ("end of no conversation", "/chat/api/end", dict(t="nosuch"), 404),
            ("unknown path", "/chat/api/nothing", dict(t=token, text="hi"), 404),
            ("too large", "/chat/api/say", dict(t=token, text="x" * 20000), 400),
            ("outside the chat", "/", dict(text="hi"), 404),
        ]
        for what, path, form, status in cases:
            with self.subTest(what):
                self.assertEqual(self.request(path, form=form)[0], status)
        self.assertEqual(self.conversation(token)["messages"], [], "nothing was added")

    def test_console_page(self):
        status, ctype, body = self.request("/chat/agent/")
        self.assertEqual((status, ctype), (200, "text/html; charset=utf-8"))
        self.assertIn("/chat/agent/api/say", body)

    def test_abandoned_long_polls_end_quietly(self):
        token = self.register("50120")
        service = self.portal.server.chat
        paths = [
            ("the page's history", "/chat/api/history?t=%s&since=0&revision=%d&wait=20"),
            ("the plug-in's watch", "/chat/api/watch?t=%s&since=0&wait=20"),
            ("the console's state", "/chat/agent/api/state?name=%%E5%%B0%%8F%%E6%%9C%%88&status=%%E5%%9C%%A8%%E7%%BA%%BF"
                                    "&t=%s&revision=%d&wait=20"),
        ]
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors):
            for what, path in paths:
                with self.subTest(what):
                    revision = self.agent_state()["revision"]
                    target = path % ((token, revision) if "%d" in path else (token,))
                    client = socket.create_connection(self.portal.server.server_address, timeout=GUARD)
                    client.sendall(("GET %s HTTP/1.1\r\nHost: x\r\n\r\n" % target).encode())
                    self.assertTrue(wait_until(lambda: service.held() == 1), "the poll is held")
                    abandoned = service.abandoned()
                    client.close()
                    self.assertTrue(wait_until(lambda: service.abandoned() == abandoned + 1),
                                    "let go because its client left, not at the end of its wait")
                    self.assertEqual(service.held(), 0)
            # A client that leaves just as its answer goes out is no error either.
            try:
                raise BrokenPipeError(32, "Broken pipe")
            except BrokenPipeError:
                self.portal.server.handle_error(None, ("127.0.0.1", 1))
        self.assertEqual(errors.getvalue(), "")


class StoreTest(ChatClient, unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.path = os.path.join(self.folder.name, "state", "chat.sqlite3")
        self.portal = Portal(self.path)

    def tearDown(self):
        if self.portal:
            self.portal.stop()

    def restart(self):
        port = self.portal.server.server_address[1]
        self.portal.stop()
        self.portal = Portal(self.path, port)

    def test_restart_loses_no_message(self):
        token = self.register("60001")
        link = self.link(token, "60001", name="玩家甲")
        self.say(token, "充值没到账 😀", cid="c1")
        self.answer(token, "马上查询", name="阿星")
        self.history(token, since=2)
        ended = self.register("60002")
        self.say(ended, "再见")
        self.post_json("/chat/api/end", t=ended)
        guest = self.post_json("/chat/api/guest")[1]["token"]
        self.say(guest, "官网的问题")
        before = {v["token"]: v for v in self.agent_state()["visitors"]}

        self.restart()
        after = {v["token"]: v for v in self.agent_state()["visitors"]}
        for kept in (token, ended, guest):
            with self.subTest(kept):
                self.assertEqual({k: after[kept][k] for k in after[kept] if k != "seen"},
                                 {k: before[kept][k] for k in before[kept] if k != "seen"})
        self.assertEqual(self.register("60001"), token, "the player's conversation is found again")
        self.assertEqual(self.watch(token)[2], "ok\n2\n%s\n" % link, "the plug-in's counter goes on")
        self.assertEqual(self.say(token, "充值没到账 😀", cid="c1")[1]["seq"], 1, "a message sent again is known")
        self.assertEqual(self.say(token, "还在吗")[1]["seq"], 3, "numbers go on")
        self.assertEqual(self.history(token)["agent"]["name"], "阿星")

    def test_store_file_is_the_users_alone(self):
        self.register("60010")
        mode = os.stat(self.path).st_mode
        self.assertEqual(stat.S_IMODE(mode), 0o600)
        self.assertEqual(stat.S_IMODE(os.stat(os.path.dirname(self.path)).st_mode), 0o700, "a folder made for it")
        self.portal.stop()
        os.chmod(self.path, 0o644)
        self.portal = Portal(self.path)
        self.assertEqual(stat.S_IMODE(os.stat(self.path).st_mode), 0o600, "narrowed when found wider")

    def test_old_revision_is_no_current_one_after_a_restart(self):
        revision = self.agent_state()["revision"]
        self.restart()
        self.assertNotEqual(self.agent_state(revision=revision, wait=20)["revision"], revision)

    def test_conversation_dropped_beyond_the_limit_stays_dropped(self):
        limit = chat_service.MAX_VISITORS
        chat_service.MAX_VISITORS = 2
        self.addCleanup(setattr, chat_service, "MAX_VISITORS", limit)
        first = self.register("60020")
        self.register("60021")
        self.register("60022")
        self.restart()
        self.assertEqual(len(self.agent_state()["visitors"]), 2)
        self.assertIsNone(self.conversation(first))
        self.assertEqual(self.watch(first)[0], 404, "the plug-in registers again")

    def test_unusable_store_is_refused_and_left_as_it_was(self):
        self.portal.stop()
        self.portal = None

        def text(path):
            with open(path, "w") as f:
                f.write("my notes\n")

        def other_database(path):
            with contextlib.closing(sqlite3.connect(path)) as db:
                db.execute("CREATE TABLE accounts (name TEXT)")
                db.commit()

        cases = [("a text file", text), ("another program's database", other_database), ("a folder", os.mkdir)]
        for what, make in cases:
            with self.subTest(what):
                path = os.path.join(self.folder.name, what.replace(" ", "-"))
                make(path)
                before = content(path) if os.path.isfile(path) else None
                with self.assertRaises(chat.StoreError) as caught:
                    portal.PortalServer(0, os.devnull, quiet=True, chat_store=path)
                self.assertIn(path, str(caught.exception))
                if before is not None:
                    self.assertEqual(content(path), before)
                errors = io.StringIO()
                with contextlib.redirect_stderr(errors):
                    self.assertEqual(portal.main(["--port", "0", "--chat-store", path]), 1)
                self.assertIn(path, errors.getvalue())

    def test_default_place_of_the_store(self):
        temp = tempfile.gettempdir()
        log = os.path.join(self.folder.name, "events.jsonl")
        cases = [
            ("beside the event log", 8765, log, os.path.join(self.folder.name, "demo-chat.sqlite3")),
            ("no log file: one per port", 8765, None,
             os.path.join(temp, "velmoor-demo-portal-%d" % os.getuid(), "chat-8765.sqlite3")),
            ("a log that is no file", 8766, os.devnull,
             os.path.join(temp, "velmoor-demo-portal-%d" % os.getuid(), "chat-8766.sqlite3")),
            ("a port picked at random", 0, None, ":memory:"),
            ("a port picked at random, with a log", 0, log, ":memory:"),
        ]
        for what, port, log_path, expected in cases:
            with self.subTest(what):
                self.assertEqual(chat.default_store_path(port, log_path), expected)


if __name__ == "__main__":
    unittest.main()
