#!/usr/bin/env python3
"""Checks the demo portal's customer-service chat: the plug-in's endpoints, the player's page
and the agent console's endpoints. Run: python3 tools/demo-portal/test_chat.py"""

import json
import os
import sys
import threading
import unittest
import urllib.error
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import portal  # noqa: E402

ACCOUNT = "20260001"
GROUP = "DOZeroz"
GUARD = 60  # seconds; only against a hang


class ChatTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = portal.PortalServer(0, os.devnull, quiet=True)
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.thread.join()

    def request(self, path, form=None, query=None):
        url = self.server.origin + path + ("?" + urllib.parse.urlencode(query) if query else "")
        data = urllib.parse.urlencode(form).encode("utf-8") if form is not None else None
        try:
            with urllib.request.urlopen(url, data=data, timeout=GUARD) as reply:
                return reply.status, reply.headers.get("Content-Type", ""), reply.read().decode("utf-8")
        except urllib.error.HTTPError as error:
            return error.code, error.headers.get("Content-Type", ""), error.read().decode("utf-8")

    def register(self, uid, **fields):
        query = dict(acc=ACCOUNT, grp=GROUP, f1=uid, f2="tavu", f3="S4", f4="龙脊要塞", f5="0", f6="32", src="cs")
        query.update(fields)
        status, ctype, body = self.request("/chat/api/init", query=query)
        self.assertEqual((status, ctype), (200, "text/plain; charset=utf-8"), body)
        lines = body.split("\n")
        self.assertEqual(lines[0], "ok")
        return lines[1]

    def link(self, token, uid, name="玩家甲"):
        status, _, body = self.request("/chat/api/link", query=dict(t=token, acc=ACCOUNT, grp=GROUP, name=name,
                                                                    title="咨询-", uid=uid))
        self.assertEqual(status, 200, body)
        return body.split("\n")[1]

    def agent_state(self, status="在线", name="小月"):
        _, _, body = self.request("/chat/agent/api/state", query=dict(name=name, status=status, wait=0))
        return json.loads(body)

    def history(self, token, since=0):
        status, _, body = self.request("/chat/api/history", query=dict(t=token, since=since, wait=0))
        self.assertEqual(status, 200, body)
        return json.loads(body)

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
        self.assertEqual(self.link(token, "50010"), self.server.origin + "/chat/?t=" + token)

    def test_player_page_reports_the_agent_and_can_close(self):
        token = self.register("50020")
        status, ctype, body = self.request("/chat/", query=dict(t=token))
        self.assertEqual((status, ctype), (200, "text/html; charset=utf-8"))
        for needle in ("DialogBoxTopInfo", "API_close", "window.close", '<meta charset="utf-8">'):
            self.assertIn(needle, body)
        self.assertEqual(self.request("/chat/", query=dict(t="nosuch"))[0], 404)

    def test_agent_answer_wakes_the_plugins_long_poll(self):
        token = self.register("50030")
        link = self.link(token, "50030")
        self.assertEqual(self.request("/chat/api/watch", query=dict(t=token, since=0, wait=0))[2],
                         "ok\n0\n%s\n" % link)
        replies = []
        poll = threading.Thread(target=lambda: replies.append(
            self.request("/chat/api/watch", query=dict(t=token, since=0, wait=20))))
        poll.start()
        status, _, body = self.request("/chat/agent/api/say", form=dict(t=token, name="小月", text="您好"))
        self.assertEqual(status, 200, body)
        poll.join(GUARD)
        self.assertEqual(replies, [(200, "text/plain; charset=utf-8", "ok\n1\n%s\n" % link)])
        self.assertEqual(self.request("/chat/api/watch", query=dict(t="nosuch", since=0, wait=0))[0], 404)

    def test_conversation_between_page_and_console(self):
        token = self.register("50040")
        self.link(token, "50040", name="玩家乙")
        status, _, _ = self.request("/chat/api/say", form=dict(t=token, text="充值\x07没到账" + "！" * 600))
        self.assertEqual(status, 200)
        mine = [v for v in self.agent_state()["visitors"] if v["token"] == token][0]
        self.assertTrue(mine["waiting"])
        self.assertEqual(mine["title"], "咨询-")
        self.assertEqual(mine["label"], "玩家乙")
        said = mine["messages"][0]["text"]
        self.assertTrue(said.startswith("充值没到账"), "control characters are dropped")
        self.assertEqual(len(said), 500)

        self.request("/chat/agent/api/say", form=dict(t=token, name="阿星", text="马上为您查询"))
        state = self.history(token, since=1)
        self.assertEqual([(m["who"], m["name"], m["text"]) for m in state["messages"]],
                         [("agent", "阿星", "马上为您查询")])
        self.assertEqual(state["agent"], {"name": "阿星", "online": True})
        self.agent_state(status="离线")
        self.assertEqual(self.history(token)["agent"], {"name": "阿星", "online": False})
        self.assertFalse([v for v in self.agent_state()["visitors"] if v["token"] == token][0]["waiting"])

    def test_bad_posts_are_refused(self):
        token = self.register("50050")
        cases = [
            ("empty text", "/chat/api/say", dict(t=token, text="  "), 400),
            ("unknown visitor", "/chat/agent/api/say", dict(t="nosuch", text="hi"), 404),
            ("unknown path", "/chat/api/nothing", dict(t=token, text="hi"), 404),
            ("too large", "/chat/api/say", dict(t=token, text="x" * 20000), 400),
            ("outside the chat", "/", dict(text="hi"), 404),
        ]
        for what, path, form, status in cases:
            with self.subTest(what):
                self.assertEqual(self.request(path, form=form)[0], status)

    def test_console_page(self):
        status, ctype, body = self.request("/chat/agent/")
        self.assertEqual((status, ctype), (200, "text/html; charset=utf-8"))
        self.assertIn("/chat/agent/api/say", body)


if __name__ == "__main__":
    unittest.main()
