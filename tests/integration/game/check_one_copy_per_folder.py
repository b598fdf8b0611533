#!/usr/bin/env python3
"""Two copies of the game on one data folder: the second says so and exits without touching it.

Usage: check_one_copy_per_folder.py PICKLEBALL WORK_DIR

The first copy idles on the login screen; the second is started on the same --data-dir to play a
match. It must refuse with a non-zero exit code and a message, and leave the store as it was. Once the
first copy is killed, its lock goes with it and a new copy starts normally.
"""
import os
import shutil
import subprocess
import sys
import time


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def wait_until_started(first, data):
    # The settings store is opened once the copy holds its data folder. The file appears empty and
    # its tables are written just after, so the store counts as ready once its bytes hold still.
    deadline = time.monotonic() + 60
    last, steady_since = None, None
    while time.monotonic() < deadline:
        if first.poll() is not None:
            fail(f"the first copy exited early with {first.returncode}; see {os.path.join(os.path.dirname(data), 'first.log')}")
        current = store_bytes(data)
        if current and current == last:
            if time.monotonic() - steady_since >= 1.0:
                return current
        else:
            last, steady_since = current, time.monotonic()
        time.sleep(0.1)
    fail("the first copy never opened its settings store")


def store_bytes(data):
    path = os.path.join(data, "settings.db")
    return open(path, "rb").read() if os.path.exists(path) else b""


def main(binary, work):
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    os.makedirs(data)
    first_log = open(os.path.join(work, "first.log"), "w", encoding="utf-8")
    first = subprocess.Popen([binary, "--headless", "--realtime", "--frames", "10000000", "--data-dir", data],
                             stdout=first_log, stderr=subprocess.STDOUT)
    try:
        before = wait_until_started(first, data)
        second = subprocess.run([binary, "--headless", "--mode", "training", "--autoplay", "--matches", "1",
                                 "--max-score", "1", "--seed", "2", "--data-dir", data],
                                capture_output=True, text=True, timeout=240)
        if second.returncode == 0:
            fail("the second copy on the same data folder ran and exited 0")
        if "already using the data folder" not in second.stderr or str(first.pid) not in second.stderr:
            fail(f"the second copy did not say which copy holds the folder:\n{second.stderr[-2000:]}")
        if store_bytes(data) != before:
            fail("the second copy changed the first copy's settings store")
        if first.poll() is not None:
            fail("the first copy stopped while the second ran")
    finally:
        first.kill()
        first.wait()
        first_log.close()

    third = subprocess.run([binary, "--headless", "--frames", "5", "--data-dir", data],
                           capture_output=True, text=True, timeout=120)
    if third.returncode != 0:
        fail(f"after the first copy was killed, a new copy exited {third.returncode}:\n{third.stderr[-2000:]}")
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
