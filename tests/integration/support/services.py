"""Real processes for the integration tests: free loopback ports, waiting, event logs,
and the two services (the backend and pickleball-rooms) started the way a deployment
starts them, sharing a room-ticket secret."""
import json
import os
import socket
import subprocess
import sys
import time


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def free_tcp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def tcp_open(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=0.2):
            return True
    except OSError:
        return False


def wait_for(predicate, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if predicate():
            return True
        time.sleep(0.1)
    return False


def read_log(path):
    """The parsed lines of a client's --event-log file; a last line still being written is skipped."""
    if not os.path.exists(path):
        return []
    lines = []
    with open(path, encoding="utf-8") as f:
        for text in f:
            text = text.strip()
            if not text:
                continue
            try:
                lines.append(json.loads(text))
            except json.JSONDecodeError:
                break
    return lines


def client_environment(extra_config=None):
    """The environment of a headless game client: no ticket secret of its own, a short look
    at each result, and settings given as PICKLEBALL_<KEY> variables."""
    env = dict(os.environ)
    env.pop("PICKLEBALL_ROOMS_TICKET_SECRET", None)
    env["PICKLEBALL_AUTOPLAY_RESULT_VIEW_SECONDS"] = "0.5"
    for key, value in (extra_config or {}).items():
        env["PICKLEBALL_" + key.upper().replace(".", "_")] = value
    return env


class Processes:
    """Every process a test starts, each with its log in the work folder; all are killed at the end."""

    def __init__(self, work):
        self.work = work
        self.started = []

    def start(self, command, log_name, env=None):
        out = open(os.path.join(self.work, log_name), "w")
        process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, env=env)
        self.started.append(process)
        return process

    def stop_all(self):
        for p in self.started:
            if p.poll() is None:
                p.kill()
        for p in self.started:
            p.wait()

    def start_backend(self, node, main_js, secret, extra_env=None):
        """The backend on a free port; returns its address."""
        port = free_tcp_port()
        env = dict(os.environ)
        env["PICKLEBALL_ROOMS_TICKET_SECRET"] = secret
        env.update(extra_env or {})
        command = [node, main_js, "--port", str(port), "--data-dir", os.path.join(self.work, "backend"), "--quiet"]
        self.start(command, "backend.log", env)
        if not wait_for(lambda: tcp_open(port), 20):
            fail("the backend did not start")
        return f"http://127.0.0.1:{port}"

    def start_proxy(self, proxy, upstream_port, index, proxy_args=(), seed=None):
        """A udp-impairment-proxy in front of the service on the port (its log named by the
        index, its seed 100 + index unless given); returns the port the clients should use."""
        command = [proxy, "--listen", "127.0.0.1:0", "--upstream", f"127.0.0.1:{upstream_port}",
                   "--seed", str(100 + index if seed is None else seed)] + list(proxy_args)
        out = open(os.path.join(self.work, f"proxy{index}.log"), "w")
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=out, text=True)
        self.started.append(process)
        first = process.stdout.readline().split()
        if len(first) != 2 or first[0] != "listening":
            fail(f"the proxy did not say where it listens: {first}")
        return int(first[1].rsplit(":", 1)[1])

    def start_rooms(self, rooms_server, secret=None, peer_timeout_ms=2000):
        """pickleball-rooms on a free port, checking room tickets made with the secret (none:
        it takes unverified users); returns its port."""
        port = free_udp_port()
        command = [rooms_server, "--bind", "127.0.0.1", "--port", str(port), "--stats-port", "0",
                   "--peer-timeout-ms", str(peer_timeout_ms), "--stats-interval", "0"]
        env = dict(os.environ)
        env.pop("PICKLEBALL_ROOMS_TICKET_SECRET", None)
        if secret:
            env["PICKLEBALL_ROOMS_TICKET_SECRET"] = secret
        else:
            command.append("--allow-unverified-users")
        self.start(command, "rooms.log", env)
        time.sleep(0.3)
        return port
