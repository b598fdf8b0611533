// The stand-ins' memory of what they issued: at most `maxSessions` entries,
// each forgotten `lifetimeMs` after it was added. Entries are kept in the
// order they were added, so the expired ones are always at the front.
export class SessionStore {
  #entries = new Map(); // key -> { value, expiresAt }
  #maxSessions;
  #lifetimeMs;
  #now;

  constructor({ maxSessions, lifetimeMs, now = () => Date.now() }) {
    this.#maxSessions = maxSessions;
    this.#lifetimeMs = lifetimeMs;
    this.#now = now;
  }

  get size() {
    return this.#entries.size;
  }

  get lifetimeMs() {
    return this.#lifetimeMs;
  }

  #dropExpired() {
    const now = this.#now();
    for (const [key, entry] of this.#entries) {
      if (entry.expiresAt > now) break;
      this.#entries.delete(key);
    }
  }

  // False when the store is full of live entries.
  add(key, value) {
    this.#dropExpired();
    this.#entries.delete(key);
    if (this.#entries.size >= this.#maxSessions) return false;
    this.#entries.set(key, { value, expiresAt: this.#now() + this.#lifetimeMs });
    return true;
  }

  get(key) {
    const entry = this.#entries.get(key);
    if (!entry) return undefined;
    if (entry.expiresAt <= this.#now()) {
      this.#entries.delete(key);
      return undefined;
    }
    return entry.value;
  }

  has(key) {
    return this.get(key) !== undefined;
  }

  delete(key) {
    this.#entries.delete(key);
  }
}
