import { test } from 'node:test';
import assert from 'node:assert/strict';
import { WalkoverClock } from '../src/tournament/WalkoverClock.js';

// Timers that fire only when the test moves time on.
class ManualTime {
  now = 0;
  #timers = new Set();

  setTimer = (callback, ms) => {
    const timer = { at: this.now + ms, callback };
    this.#timers.add(timer);
    return timer;
  };

  clearTimer = (timer) => this.#timers.delete(timer);

  advance(ms) {
    this.now += ms;
    for (const timer of [...this.#timers].sort((a, b) => a.at - b.at)) {
      if (timer.at > this.now) continue;
      this.#timers.delete(timer);
      timer.callback();
    }
  }
}

test('a walkover clock runs out once, a grace period after its first start, unless stopped', () => {
  const cases = [
    { name: 'runs out after the grace period', steps: [['start', 1, 7], ['advance', 999], ['advance', 1]], expired: ['1:7'] },
    { name: 'a second start buys no time', steps: [['start', 1, 7], ['advance', 600], ['start', 1, 7], ['advance', 400]], expired: ['1:7'] },
    { name: 'stopped before the end', steps: [['start', 1, 7], ['advance', 900], ['stop', 1, 7], ['advance', 5000]], expired: [] },
    { name: 'one clock per tournament and player', steps: [['start', 1, 7], ['start', 2, 7], ['stop', 1, 7], ['advance', 1000]], expired: ['2:7'] },
    { name: 'restarted after a stop, from then', steps: [['start', 1, 7], ['advance', 900], ['stop', 1, 7], ['start', 1, 7], ['advance', 900]], expired: [] },
    { name: 'fires only once', steps: [['start', 1, 7], ['advance', 1000], ['advance', 5000]], expired: ['1:7'] },
    { name: 'all stopped', steps: [['start', 1, 7], ['start', 2, 8], ['stopAll'], ['advance', 5000]], expired: [] },
  ];
  for (const { name, steps, expired } of cases) {
    const time = new ManualTime();
    const seen = [];
    const clock = new WalkoverClock({
      graceMs: 1000,
      onExpired: (tournamentId, userId) => seen.push(`${tournamentId}:${userId}`),
      setTimer: time.setTimer,
      clearTimer: time.clearTimer,
    });
    for (const [action, ...args] of steps) {
      if (action === 'advance') time.advance(args[0]);
      else clock[action](...args);
    }
    assert.deepEqual(seen, expired, name);
  }
});
