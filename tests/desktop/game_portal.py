#!/usr/bin/env python3
"""The demo portal whose access page opens the game by itself, once for each time the file
named by --open-flag appears, as the server list's click does: desktop tests drive the game
window without reaching into the page's layout.

    game_portal.py <demo portal folder> --open-flag FILE [--with-pay] [portal options]
"""

import os
import sys

OPEN_SCRIPT = """
<script>
(function () {
  if (typeof openGame === 'function') { openGame(SERVERS[0]); }
})();
</script>
"""
# With --with-pay the page hands over the payment address first, as a logged-in page does.
PAY_SCRIPT = """
<script>shell('WD_JAPI', 'openPay', payUrl());</script>
"""


def main():
    folder = sys.argv[1]
    args = sys.argv[2:]
    if "--open-flag" not in args:
        sys.stderr.write("usage: game_portal.py <demo portal folder> --open-flag FILE [options]\n")
        return 2
    at = args.index("--open-flag")
    flag = args[at + 1]
    del args[at:at + 2]
    with_pay = "--with-pay" in args
    if with_pay:
        args.remove("--with-pay")
    sys.path.insert(0, folder)
    import portal

    plain_access_page = portal.access_page

    def access_page(query):
        text = plain_access_page(query)
        try:
            os.remove(flag)  # taken: one opening per flag
        except FileNotFoundError:
            return text
        return text.replace("</body>", (PAY_SCRIPT if with_pay else "") + OPEN_SCRIPT + "</body>")

    portal.access_page = access_page
    return portal.main(args)


if __name__ == "__main__":
    sys.exit(main())
