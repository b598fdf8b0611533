// Runs critical sections one after another, in the order they were requested.
export class AsyncLock {
  #tail = Promise.resolve();
  #held = false;

  get held() {
    return this.#held;
  }

  run(section) {
    const result = this.#tail.then(async () => {
      this.#held = true;
      try {
        return await section();
      } finally {
        this.#held = false;
      }
    });
    this.#tail = result.catch(() => {});
    return result;
  }

  // Resolves once nothing holds the lock.
  async idle() {
    while (this.#held) await this.#tail;
  }
}
