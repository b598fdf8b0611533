import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { BackendProcess } from './support/BackendProcess.js';
import { Client } from './support/Client.js';
import { Entrant } from './support/Entrant.js';

const GRACE_S = 2;
const PAST_GRACE_MS = GRACE_S * 1000 + 1000;

let backend;
let client;
const everyone = [];
before(async () => {
  backend = await BackendProcess.start({ TOURNAMENT_WALKOVER_SECONDS: String(GRACE_S) });
  client = new Client(backend.url);
});
after(async () => {
  for (const entrant of everyone) entrant.disconnect();
  assert.equal(await backend.stop(), 0);
});

const brief = (list) => list.map((p) => [p.name, p.bracket_id, p.status]);

// Eight new players fill a tournament of their own. Each connects and joins
// (with `options` for its Socket.IO client) unless `stayAway` names it.
async function fullBracket(prefix, { options = {}, stayAway = [] } = {}) {
  const players = [];
  for (let i = 0; i < 8; i += 1) players.push(await Entrant.signIn(client, `${prefix}${i}`, `${prefix}${i}`));
  everyone.push(...players);
  for (const [i, player] of players.entries()) {
    await player.startTournament();
    if (stayAway.includes(i)) continue;
    await player.connect(options[i]);
    await player.join();
  }
  const id = players[0].tournament.id;
  assert.ok(players.every((p) => p.tournament.id === id), 'one tournament');
  assert.equal(players.at(-1).tournament.qf_players.length, 8);
  return { players, id };
}

const updatesOf = (entrant, id, from = 0) => entrant.events.slice(from)
  .filter((event) => event.name !== `tournament_${id}`).map((event) => event.name);

test('a semi-final opponent who loses its connection for good gives the other a walkover, and the tournament goes on to the final', async () => {
  const { players: [s0, , s2, , s4, , s6], id } = await fullBracket('3100');
  for (const winner of [s0, s2, s4, s6]) await winner.emit('game_won', { type: 'QF' });
  await s0.next(`sf_update_${id}`, 0, (data) => data.sf_players.length === 4);

  const mark = s0.events.length;
  s2.drop();
  const [walkover] = await s0.next(`ff_update_${id}`, mark);
  assert.deepEqual(brief(walkover.sf_players.slice(0, 2)), [['31000', 1, 'won'], ['31002', 1, 'lost']]);
  assert.deepEqual(brief(walkover.ff_players), [['31000', 1, '']]);
  assert.equal(walkover.me.type, 'FF', 'the winner is told it plays the final');

  // The leaver, back later, cannot undo the walkover with a claim of its own.
  await s2.connect();
  await s2.join();
  const late = await s2.emit('game_won', { type: 'SF' });
  assert.equal(late.status, false);
  assert.match(late.message, /already decided/);

  const beforeFinal = s0.events.length;
  await s4.emit('game_won', { type: 'SF' });
  const [final] = await s0.next(`ff_update_${id}`, beforeFinal, (data) => data.ff_players.length === 2);
  assert.deepEqual(brief(final.ff_players), [['31000', 1, ''], ['31004', 1, '']]);
  const beforeEnd = s4.events.length;
  assert.equal((await s0.emit('game_won', { type: 'FF' })).status, true);
  const [end] = await s4.next(`tournament_end_${id}`, beforeEnd);
  assert.deepEqual(brief(end.ff_players), [['31000', 1, 'won'], ['31004', 1, 'lost']]);
});

test('a quarter-final entrant who leaves, or never arrives, once the bracket is full gives its opponent the walkover', async () => {
  // The last entrant takes its place over REST and never connects.
  const { players, id } = await fullBracket('3200', { stayAway: [7] });
  const [q0, q1, , , , , q6] = players;

  const mark = q0.events.length;
  q1.disconnect();
  const [left] = await q0.next(`sf_update_${id}`, mark);
  assert.deepEqual(brief(left.qf_players.slice(0, 2)), [['32000', 1, 'won'], ['32001', 1, 'lost']]);
  assert.deepEqual(brief(left.sf_players), [['32000', 1, '']]);

  const [absent] = await q6.next(`sf_update_${id}`, 0, (data) => data.sf_players.some((p) => p.name === '32006'));
  assert.deepEqual(brief(absent.qf_players.slice(6)), [['32006', 4, 'won'], ['32007', 4, 'lost']]);
  assert.deepEqual(brief(absent.sf_players), [['32000', 1, ''], ['32006', 2, '']]);
});

test('a dropped connection that comes back within the grace period keeps its entry; no walkover while both are connected', async () => {
  const { players, id } = await fullBracket('3300', { options: { 0: { reconnection: true, reconnectionDelay: 50 } } });
  const [r0, r1, r2, r3] = players;
  const entry = r0.tournament.me.id;

  r0.drop();
  await r0.reconnected();
  const [back] = await r0.join();
  assert.equal(back.me.id, entry, 'the same entry, not a new one');
  assert.equal(back.qf_players.length, 8);

  await sleep(PAST_GRACE_MS);
  for (const entrant of players) {
    assert.deepEqual(updatesOf(entrant, id), [], `${entrant.name} heard of no walkover`);
  }

  const mark = r1.events.length;
  assert.equal((await r0.emit('game_won', { type: 'QF' })).status, true, 'the reconnected entrant still plays its match');
  const [won] = await r1.next(`sf_update_${id}`, mark);
  assert.deepEqual(brief(won.qf_players.slice(0, 4)), [['33000', 1, 'won'], ['33001', 1, 'lost'], ['33002', 2, ''], ['33003', 2, '']]);
  assert.equal((await r3.emit('game_won', { type: 'QF' })).status, true, 'a long match still ends with its claim');
  for (const [claimant, what] of [[r2, 'the other side'], [r3, 'the winner again']]) {
    const again = await claimant.emit('game_won', { type: 'QF' });
    assert.deepEqual([again.status, again.message], [false, 'already decided'], `one claim per match, not from ${what}`);
  }
});

test('a walkover the database could not record is tried again, so the opponent does not wait for ever', async () => {
  const { players: [u0, u1], id } = await fullBracket('3500');
  await backend.sql('ALTER TABLE tournament_entries RENAME TO tournament_entries_away');
  try {
    u1.drop();
    const deadline = Date.now() + PAST_GRACE_MS + 3000;
    while (!backend.lines.some((line) => line.includes(`player ${u1.id} could not give up its place`))) {
      assert.ok(Date.now() < deadline, 'the walkover met the missing table');
      await sleep(50);
    }
  } finally {
    await backend.sql('ALTER TABLE tournament_entries_away RENAME TO tournament_entries');
  }
  const [walkover] = await u0.next(`sf_update_${id}`, 0);
  assert.deepEqual(brief(walkover.qf_players.slice(0, 2)), [['35000', 1, 'won'], ['35001', 1, 'lost']]);
});

test('after a restart every entrant has the grace period to come back, and one who does not gives its opponent the walkover', async () => {
  const { players, id } = await fullBracket('3400');
  assert.equal(await backend.restart(), 0);
  client = new Client(backend.url);
  const [t0, , ...rest] = players;
  const back = [t0, ...rest];
  const marks = new Map();
  for (const entrant of back) {
    entrant.client = client;
    await entrant.connect();
    await entrant.join();
    marks.set(entrant, entrant.events.length);
  }
  const [walkover] = await t0.next(`sf_update_${id}`, marks.get(t0));
  assert.deepEqual(brief(walkover.qf_players.slice(0, 2)), [['34000', 1, 'won'], ['34001', 1, 'lost']]);
  assert.deepEqual(brief(walkover.sf_players), [['34000', 1, '']]);

  await sleep(PAST_GRACE_MS);
  for (const entrant of back) {
    assert.deepEqual(updatesOf(entrant, id, marks.get(entrant)), [`sf_update_${id}`],
      `${entrant.name} heard of that walkover only`);
  }
});
