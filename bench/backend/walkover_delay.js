// How promptly walkovers come: full tournaments of eight connected players,
// then at one moment the second entrant of every quarter-final pairing loses
// its connection for good. Reports, for each remaining entrant, the time from
// the drop to the bracket update that shows its win, beyond the grace period.
// Starts its own backend on loopback: SQLite in a temporary folder, or, with
// TEST_DATABASE_URL set (a user that may create databases), a fresh
// PostgreSQL database.
//
//   node bench/backend/walkover_delay.js [--tournaments 8] [--grace 2] [--target-overshoot-ms 250]
//
// The grace period must stay below 4 s (the players wait 5 s for an event).
import { parseArgs } from 'node:util';
import { BackendProcess } from '../../server/backend/test/support/BackendProcess.js';
import { Client } from '../../server/backend/test/support/Client.js';
import { Entrant } from '../../server/backend/test/support/Entrant.js';

const { values: options } = parseArgs({
  options: {
    tournaments: { type: 'string', default: '8' },
    grace: { type: 'string', default: '2' },
    'target-overshoot-ms': { type: 'string', default: '250' },
  },
});
const tournamentCount = Number(options.tournaments);
const graceMs = Number(options.grace) * 1000;
const targetOvershoot = Number(options['target-overshoot-ms']);

const backend = await BackendProcess.start({ TOURNAMENT_WALKOVER_SECONDS: options.grace, LOG_REQUESTS: '0' });
const everyone = [];
try {
  const client = new Client(backend.url);
  const pairings = [];
  for (let t = 0; t < tournamentCount; t += 1) {
    const players = [];
    for (let i = 0; i < 8; i += 1) {
      const entrant = await Entrant.signIn(client, `walkover-${t}-${i}`, `W${t}.${i}`);
      players.push(entrant);
      everyone.push(entrant);
      await entrant.startTournament();
      await entrant.connect();
      await entrant.join();
    }
    for (let i = 0; i < 8; i += 2) pairings.push({ stays: players[i], goes: players[i + 1], id: players[0].tournament.id });
  }

  const marks = pairings.map(({ stays }) => stays.events.length);
  const droppedAt = performance.now();
  for (const { goes } of pairings) goes.drop();
  const delays = await Promise.all(pairings.map(async ({ stays, id }, i) => {
    await stays.next(`sf_update_${id}`, marks[i],
      (data) => data.qf_players.some((p) => p.user_id === stays.id && p.status === 'won'));
    return performance.now() - droppedAt;
  }));

  const overshoots = delays.map((delay) => delay - graceMs).sort((a, b) => a - b);
  const at = (p) => overshoots[Math.min(overshoots.length - 1, Math.floor(overshoots.length * p))].toFixed(1);
  const early = overshoots.filter((value) => value < 0).length;
  console.log(`walkover bench (${backend.databaseKind}): ${pairings.length} walkovers in ${tournamentCount} tournaments, grace ${graceMs / 1000} s`);
  console.log(`  after the grace period   min ${overshoots[0].toFixed(1)}   p50 ${at(0.5)}   max ${overshoots.at(-1).toFixed(1)} ms   before it ${early}`);
  const met = early === 0 && overshoots.at(-1) < targetOvershoot;
  console.log(`  target    none early, every one within ${targetOvershoot} ms after the grace period: ${met ? 'met' : 'NOT met'}`);
  process.exitCode = met ? 0 : 1;
} finally {
  for (const entrant of everyone) entrant.disconnect();
  await backend.stop();
}
