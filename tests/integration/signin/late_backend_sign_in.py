#!/usr/bin/env python3
"""--login facebook with the backend started a few seconds after the game: the sign-in is
tried again until the backend answers, and the training match that follows is played."""
import os
import re
import socket
import subprocess
import sys
import tempfile
import time


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main(game, source_dir):
    with tempfile.TemporaryDirectory() as work:
        port = free_port()
        url = f"http://127.0.0.1:{port}"
        run = subprocess.Popen([game, "--headless", "--login", "facebook", "--identity", "4321:Bea",
                                "--backend", url, "--mode", "training", "--autoplay", "--matches", "1", "--seed", "3",
                                "--data-dir", os.path.join(work, "game")],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        time.sleep(5)
        backend = subprocess.Popen(["node", os.path.join(source_dir, "server/backend/src/main.js"), "--port", str(port),
                                    "--data-dir", os.path.join(work, "backend"), "--quiet"],
                                   stdout=subprocess.DEVNULL)
        try:
            _, err = run.communicate(timeout=240)
            if run.returncode != 0:
                sys.exit(f"the game exited {run.returncode}:\n{err[-3000:]}")
            retries = re.findall(r"--login facebook: attempt \d+ failed", err)
            if not retries:
                sys.exit(f"the backend was down at first, yet no attempt failed:\n{err[-3000:]}")
            print(f"signed in after {len(retries)} failed attempts")
        finally:
            if run.poll() is None:
                run.kill()
            backend.terminate()
            backend.wait(timeout=20)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
