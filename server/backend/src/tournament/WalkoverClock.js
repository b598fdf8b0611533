// One clock per entrant of a tournament who is away (not connected to it).
// A clock that runs for the whole grace period calls onExpired(tournamentId,
// userId) once; stopping it (the entrant is back) forgets it. Starting a
// clock that already runs keeps its first start, so a second disconnect does
// not buy more time. Timers are injected so the logic has no I/O of its own.
export class WalkoverClock {
  #graceMs;
  #onExpired;
  #setTimer;
  #clearTimer;
  #running = new Map();

  constructor({ graceMs, onExpired, setTimer = setTimeout, clearTimer = clearTimeout }) {
    this.#graceMs = graceMs;
    this.#onExpired = onExpired;
    this.#setTimer = setTimer;
    this.#clearTimer = clearTimer;
  }

  static #key(tournamentId, userId) {
    return `${tournamentId}:${userId}`;
  }

  start(tournamentId, userId) {
    const key = WalkoverClock.#key(tournamentId, userId);
    if (this.#running.has(key)) return;
    const timer = this.#setTimer(() => {
      this.#running.delete(key);
      this.#onExpired(tournamentId, userId);
    }, this.#graceMs);
    timer?.unref?.();
    this.#running.set(key, timer);
  }

  stop(tournamentId, userId) {
    const key = WalkoverClock.#key(tournamentId, userId);
    if (!this.#running.has(key)) return;
    this.#clearTimer(this.#running.get(key));
    this.#running.delete(key);
  }

  stopAll() {
    for (const timer of this.#running.values()) this.#clearTimer(timer);
    this.#running.clear();
  }
}
