// A token bucket per socket: `burst` events at once, refilled at
// `perSecond`. Events beyond it are dropped; a socket that keeps sending
// after `patience` dropped events in a row is disconnected.
export class EventRateLimit {
  #perSecond;
  #burst;
  #patience;
  #now;
  #tokens;
  #at;
  #dropped = 0;

  constructor({ perSecond, burst, patience = burst, now = () => performance.now() }) {
    this.#perSecond = perSecond;
    this.#burst = burst;
    this.#patience = patience;
    this.#now = now;
    this.#tokens = burst;
    this.#at = now();
  }

  // 'ok', 'drop' or 'disconnect'.
  take() {
    const now = this.#now();
    this.#tokens = Math.min(this.#burst, this.#tokens + ((now - this.#at) / 1000) * this.#perSecond);
    this.#at = now;
    if (this.#tokens >= 1) {
      this.#tokens -= 1;
      this.#dropped = 0;
      return 'ok';
    }
    this.#dropped += 1;
    return this.#dropped > this.#patience ? 'disconnect' : 'drop';
  }
}
