import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { BackendProcess } from './support/BackendProcess.js';
import { Client } from './support/Client.js';
import { Entrant } from './support/Entrant.js';

const DATA_KEYS = ['id', 'name', 'status', 'players_count', 'me', 'qf_players', 'sf_players', 'ff_players'];
const PLAYER_KEYS = ['id', 'user_id', 'bracket_id', 'tournament_id', 'name', 'image', 'type', 'status'];

let backend;
let client;
const entrants = [];
before(async () => {
  backend = await BackendProcess.start();
  client = new Client(backend.url);
});
after(async () => {
  assert.equal(await backend.stop(), 0, 'a clean shutdown with clients still connected');
  for (const entrant of entrants) entrant.disconnect();
});

const brief = (list) => list.map((p) => [p.name, p.bracket_id, p.status]);

test('a connection without a valid bearer token is refused', async () => {
  for (const token of [undefined, '', 'forged']) {
    const socket = client.socket(token);
    const error = await new Promise((resolve) => {
      socket.once('connect', () => resolve(null));
      socket.once('connect_error', resolve);
    });
    socket.disconnect();
    assert.ok(error, `token ${JSON.stringify(token)}`);
    assert.match(error.message, /unauthorized/);
  }
});

test('eight players through quarter-finals, semi-finals and final, with a leaver', async () => {
  for (let i = 0; i < 9; i += 1) entrants.push(await Entrant.signIn(client, `10${i}`, `P${i}`));
  const [p0, p1, p2, p3, ...rest] = entrants;

  // Seven join; each connected entrant hears of every new one.
  for (const entrant of entrants.slice(0, 7)) {
    const data = await entrant.startTournament();
    assert.deepEqual(Object.keys(data), DATA_KEYS);
    assert.equal(data.id, p0.tournament.id, 'one open tournament');
    assert.equal(data.me.user_id, entrant.id);
    await entrant.connect();
    const [joined] = await entrant.join();
    assert.equal(joined.qf_players.length, data.qf_players.length);
  }
  const id = p0.tournament.id;
  const [seventh] = await p0.next(`tournament_${id}`, 0, (data) => data.qf_players.length === 7);
  assert.deepEqual(brief(seventh.qf_players),
    [['P0', 1, ''], ['P1', 1, ''], ['P2', 2, ''], ['P3', 2, ''], ['P4', 3, ''], ['P5', 3, ''], ['P6', 4, '']]);
  assert.deepEqual(Object.keys(seventh.qf_players[0]), PLAYER_KEYS);
  assert.equal(seventh.qf_players[0].type, 'QF');
  assert.equal(seventh.qf_players[0].tournament_id, id);
  assert.equal(typeof seventh.qf_players[0].image, 'string');

  // Before the quarter-finals start a leaver loses its place and the brackets close up.
  const from = p0.events.length;
  p3.disconnect();
  const [left] = await p0.next(`tournament_upd_${id}`, from);
  assert.deepEqual(brief(left.qf_players),
    [['P0', 1, ''], ['P1', 1, ''], ['P2', 2, ''], ['P4', 2, ''], ['P5', 3, ''], ['P6', 3, '']]);
  assert.equal(left.players_count, 6);
  await p3.connect();
  const stranger = await p3.emit('joining', { ...p0.tournament });
  assert.equal(stranger.status, false, 'no longer an entrant');

  const [p7, p8] = [entrants[7], entrants[8]];
  for (const entrant of [p7, p8]) {
    await entrant.startTournament();
    await entrant.connect();
    await entrant.join();
  }
  assert.equal(p8.tournament.qf_players.length, 8);
  const [full] = await p1.next(`tournament_${id}`, 0, (data) => data.qf_players.length === 8);
  assert.equal(full.qf_players.length, 8);
  assert.equal(full.me.user_id, p1.id, 'every entrant gets its own `me`');
  const [seen] = await p0.next(`tournament_${id}`, 0, (data) => data.qf_players.length === 8);
  assert.equal(seen.qf_players.length, 8);

  // A ninth player opens the next tournament.
  const next = await p3.startTournament();
  assert.notEqual(next.id, id);
  assert.deepEqual(next.qf_players.map((p) => p.user_id), [p3.id]);

  // Quarter-finals: P0, P2, P5 win their matches; P8 leaves, so P7 goes through.
  const [p4, p5, p6] = rest;
  const active = [p0, p1, p2, p4, p5, p6, p7, p8];
  assert.deepEqual(full.qf_players.map((p) => p.user_id), active.map((e) => e.id));

  const claimsBefore = p0.events.length;
  for (const [claimant, stage, reason] of [[p0, 'SF', /wrong stage/], [p0, 'XX', /unknown stage/], [p3, 'QF', /not an entrant/]]) {
    const ack = await claimant.emit('game_won', { type: stage });
    assert.equal(ack.status, false, `${claimant.name} ${stage}`);
    if (claimant === p3) assert.match(ack.message, /not joined/);
    else assert.match(ack.message, reason);
  }
  assert.equal(p0.events.length, claimsBefore, 'a refused claim sends nothing');

  let mark = p6.events.length;
  assert.deepEqual(await p0.emit('game_won', { type: 'QF' }), { status: true, message: 'Result recorded' });
  let [update] = await p6.next(`sf_update_${id}`, mark);
  assert.deepEqual(brief(update.qf_players.slice(0, 2)), [['P0', 1, 'won'], ['P1', 1, 'lost']]);
  assert.deepEqual(brief(update.sf_players), [['P0', 1, '']]);
  assert.equal(update.sf_players[0].type, 'SF');

  const late = await p1.emit('game_won', { type: 'QF' });
  assert.equal(late.status, false);
  assert.match(late.message, /already decided/);
  const early = await p0.emit('game_won', { type: 'SF' });
  assert.match(early.message, /no opponent yet/);

  await p2.emit('game_won', { type: 'QF' });
  await p5.emit('game_won', { type: 'QF' });
  mark = p7.events.length;
  const leaverHeard = p8.events.length;
  p8.disconnect();
  [update] = await p7.next(`sf_update_${id}`, mark, (data) => data.sf_players.length === 4);
  assert.deepEqual(brief(update.qf_players.slice(6)), [['P7', 4, 'won'], ['P8', 4, 'lost']]);
  assert.deepEqual(brief(update.sf_players), [['P0', 1, ''], ['P2', 1, ''], ['P5', 2, ''], ['P7', 2, '']]);

  // Semi-finals: P2 beats P0, P7 beats P5.
  mark = p0.events.length;
  await p2.emit('game_won', { type: 'SF' });
  [update] = await p0.next(`ff_update_${id}`, mark);
  assert.deepEqual(brief(update.sf_players.slice(0, 2)), [['P0', 1, 'lost'], ['P2', 1, 'won']]);
  assert.deepEqual(brief(update.ff_players), [['P2', 1, '']]);
  mark = p2.events.length;
  await p7.emit('game_won', { type: 'SF' });
  [update] = await p2.next(`ff_update_${id}`, mark);
  assert.deepEqual(brief(update.ff_players), [['P2', 1, ''], ['P7', 1, '']]);
  assert.equal(update.status, 'FF');

  // Final: P7 wins; everyone still connected hears the end.
  const listeners = [p0, p1, p2, p4, p5, p6, p7];
  const marks = listeners.map((e) => e.events.length);
  await p7.emit('game_won', { type: 'FF' });
  for (const [i, entrant] of listeners.entries()) {
    const [end] = await entrant.next(`tournament_end_${id}`, marks[i]);
    assert.deepEqual(brief(end.ff_players), [['P2', 1, 'lost'], ['P7', 1, 'won']], entrant.name);
    assert.equal(end.status, 'ended');
    assert.equal(end.me.user_id, entrant.id);
  }
  const afterEnd = await p2.emit('game_won', { type: 'FF' });
  assert.match(afterEnd.message, /ended/);
  assert.equal(p8.events.length, leaverHeard, 'a leaver hears nothing more');
});

test('a deleted account gives up its place; a player whose next opponent has left goes straight through', async () => {
  // P3 of the previous tournament is still waiting in the open one.
  const leaving = entrants[3];
  const players = [];
  for (let i = 0; i < 8; i += 1) players.push(await Entrant.signIn(client, `11${i}`, `Q${i}`));
  entrants.push(...players);
  const [q0, , q2] = players;
  await q0.startTournament();
  await q0.connect();
  await q0.join();
  const id = q0.tournament.id;
  assert.equal(id, leaving.tournament.id);
  const mark = q0.events.length;
  const deleted = await client.post('delete-profile', { player_id: 0, token: null }, leaving.player.token);
  assert.equal(deleted.json.status, true);
  const [update] = await q0.next(`tournament_upd_${id}`, mark);
  assert.deepEqual(brief(update.qf_players), [['Q0', 1, '']]);

  for (const entrant of players.slice(1)) {
    await entrant.startTournament();
    await entrant.connect();
    await entrant.join();
  }
  assert.equal(players.at(-1).tournament.id, id);
  assert.equal(players.at(-1).tournament.qf_players.length, 8);

  await q0.emit('game_won', { type: 'QF' });
  let from = q2.events.length;
  q0.disconnect();
  let [data] = await q2.next(`sf_update_${id}`, from, (d) => d.sf_players.some((p) => p.status === 'lost'));
  assert.deepEqual(brief(data.sf_players), [['Q0', 1, 'lost']]);

  from = q2.events.length;
  await q2.emit('game_won', { type: 'QF' });
  [data] = await q2.next(`ff_update_${id}`, from);
  assert.deepEqual(brief(data.sf_players), [['Q0', 1, 'lost'], ['Q2', 1, 'won']]);
  assert.deepEqual(brief(data.ff_players), [['Q2', 1, '']]);
});
