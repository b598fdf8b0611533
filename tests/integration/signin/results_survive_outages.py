#!/usr/bin/env python3
"""A player signed in with Facebook plays while the backend cannot take the results, in every
way it can fail: down, HTTP 500, garbage, wrong types, a redirect, a hang beyond the REST
time-out, a closed connection, and the game killed while its result is unanswered. Each time
the backend answers normally again, the player signs in once more and plays one match: the
game must have lost no match's coins or experience, and the backend must hold what the game
shows.

The game talks to the real backend through a proxy that forwards every request until the
first match's totals have gone through, and from then on answers "update-profile" the way
the case says."""
import http.server
import json
import os
import signal
import socket
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from services import Processes, fail, read_log, wait_for  # noqa: E402

STARTING_COINS, STARTING_EXPERIENCE = 1000, 100
MATCH_COINS, MATCH_EXPERIENCE = 100, 50
REST_TIMEOUT_SECONDS = "1"


class Proxy(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, backend, port=0):
        self.backend = backend
        self.failure = None       # how "update-profile" is answered once armed
        self.armed = False
        self.forwarded_updates = 0
        self.failed_updates = 0
        super().__init__(("127.0.0.1", port), Handler)

    @property
    def url(self):
        return f"http://127.0.0.1:{self.server_address[1]}"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.forward(None)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        proxy = self.server
        if self.path.endswith("/update-profile") and proxy.armed and proxy.failure:
            proxy.failed_updates += 1
            return self.misbehave(proxy.failure)
        self.forward(body)
        if self.path.endswith("/update-profile"):
            proxy.forwarded_updates += 1
            proxy.armed = True
            if proxy.failure == "down":
                # Gone: from now on every connection is refused.
                threading.Thread(target=lambda: (proxy.shutdown(), proxy.server_close()), daemon=True).start()

    def forward(self, body):
        headers = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "content-length", "connection")}
        request = urllib.request.Request(self.server.backend + self.path, data=body, method=self.command, headers=headers)
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                status, payload, kind = answer.status, answer.read(), answer.headers.get("Content-Type", "")
        except urllib.error.HTTPError as error:
            status, payload, kind = error.code, error.read(), error.headers.get("Content-Type", "")
        self.answer(status, payload, kind)

    def answer(self, status, payload, kind="application/json", extra=()):
        # One request a connection, so that a proxy that has gone refuses the next one.
        self.close_connection = True
        self.send_response(status)
        self.send_header("Connection", "close")
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(payload)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(payload)

    def misbehave(self, failure):
        if failure == "500":
            self.answer(500, b'{"status":false,"message":"Internal Server Error"}')
        elif failure == "garbage":
            self.answer(200, b"<html><body>Welcome to the hotel wifi</body></html>", "text/html")
        elif failure == "wrong-types":
            self.answer(200, b'{"status":"true","message":7,"data":{"user":{"coins":"1400","experience_points":null}}}')
        elif failure == "redirect":
            self.answer(302, b"", "text/html", [("Location", "http://127.0.0.1:9/login")])
        elif failure in ("hang", "crash"):
            time.sleep(float(REST_TIMEOUT_SECONDS) * 3)
            self.close_connection = True
        elif failure == "close":
            self.connection.shutdown(socket.SHUT_RDWR)
            self.close_connection = True


def post(url, body, headers=None):
    request = urllib.request.Request(url, data=json.dumps(body).encode(), method="POST",
                                     headers={"Content-Type": "application/json", **(headers or {})})
    with urllib.request.urlopen(request, timeout=10) as answer:
        return json.load(answer)


def backend_record(backend, identity):
    player, name = identity.split(":")
    token = post(backend + "/providers/facebook/login", {"id": player, "name": name})["access_token"]
    login = post(backend + "/api/user/login",
                 {"fb_id": player, "email": f"{player}@players.velbrook.invalid", "name": name, "avatar": 1,
                  "coins": STARTING_COINS, "experience_points": STARTING_EXPERIENCE, "link_account": False},
                 {"X-Facebook-Access-Token": token})
    user = login["data"]["user"]
    return user["coins"], user["experience_points"]


def play(game, work, url, identity, matches, log_name, env, kill_when=None):
    log = os.path.join(work, log_name + ".jsonl")
    command = [game, "--headless", "--login", "facebook", "--identity", identity, "--backend", url,
               "--mode", "training", "--autoplay", "--matches", str(matches), "--seed", "5",
               "--event-log", log, "--data-dir", os.path.join(work, "game-" + identity.split(":")[0])]
    with open(os.path.join(work, log_name + ".err"), "w") as err:
        run = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=err, env=env)
        if kill_when:
            if not wait_for(kill_when, 120):
                run.kill()
                fail(f"{log_name}: the game never sent the result it was to be killed after")
            run.send_signal(signal.SIGKILL)
            run.wait()
        elif run.wait(timeout=240) != 0:
            fail(f"{log_name}: the game exited {run.returncode}:\n" + open(err.name).read()[-3000:])
    return [line for line in read_log(log) if line.get("event") == "gameOver"]


def start_proxy(backend, port=0):
    proxy = Proxy(backend, port)
    threading.Thread(target=proxy.serve_forever, daemon=True).start()
    return proxy


CASES = ["down", "500", "garbage", "wrong-types", "redirect", "hang", "close", "crash"]


def main(game, source_dir, cases):
    with tempfile.TemporaryDirectory() as work:
        processes = Processes(work)
        try:
            # Matches run flat out in headless mode: the reward checks are given room for them.
            backend = processes.start_backend("node", os.path.join(source_dir, "server/backend/src/main.js"), "secret",
                                              {"REWARD_STARTING_MATCHES": "50"})
            proxy = start_proxy(backend)
            env = dict(os.environ)
            env["PICKLEBALL_REST_TIMEOUT_SECONDS"] = REST_TIMEOUT_SECONDS
            env["PICKLEBALL_AUTOPLAY_RESULT_VIEW_SECONDS"] = "0.5"
            for failure in cases:
                number = CASES.index(failure)
                identity = f"{7100 + number}:Case{number}"
                proxy.failure, proxy.armed, proxy.forwarded_updates, proxy.failed_updates = failure, False, 0, 0
                if failure == "crash":
                    # Killed while the second match's totals wait for their answer.
                    played = play(game, work, proxy.url, identity, 2, f"{failure}-1", env,
                                  kill_when=lambda: proxy.failed_updates >= 1)
                else:
                    played = play(game, work, proxy.url, identity, 4, f"{failure}-1", env)
                # A proxy that is down sees nothing of what it refuses.
                if proxy.forwarded_updates != 1 or (failure != "down" and proxy.failed_updates < 1):
                    fail(f"{failure}: {proxy.forwarded_updates} totals went through and {proxy.failed_updates} failed; "
                         "expected the first through and the others failing")
                if failure == "down":
                    # The backend is back where it was.
                    proxy = start_proxy(backend, proxy.server_address[1])
                proxy.failure, proxy.armed, proxy.forwarded_updates, proxy.failed_updates = None, False, 0, 0
                after = play(game, work, proxy.url, identity, 1, f"{failure}-2", env)
                matches = len(played) + len(after)
                expected = (STARTING_COINS + MATCH_COINS * matches, STARTING_EXPERIENCE + MATCH_EXPERIENCE * matches)
                shown = (after[-1]["coins"], after[-1]["experience"])
                held = backend_record(backend, identity)
                if shown != expected or held != expected:
                    fail(f"{failure}: after {matches} matches the game shows coins/experience {shown} and the backend "
                         f"holds {held}; both should be {expected}")
                print(f"{failure}: {matches} matches, game and backend at coins {expected[0]}, experience {expected[1]}")
        finally:
            processes.stop_all()


if __name__ == "__main__":
    # A few case names after the two paths run just those.
    main(sys.argv[1], sys.argv[2], sys.argv[3:] or CASES)
