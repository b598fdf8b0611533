import { AsyncLock } from '../database/AsyncLock.js';
import { tournamentDataRecord } from '../api/records.js';

export const BRACKET_SIZE = 8;
const STAGES = ['QF', 'SF', 'FF'];
const NEXT_STAGE = { QF: 'SF', SF: 'FF' };
// The event that tells entrants a stage's list changed.
const STAGE_EVENT = { QF: 'tournament_upd', SF: 'sf_update', FF: 'ff_update' };
const ENTRY_COLUMNS = 'id, tournament_id, user_id, stage, bracket_id, name, image, status';
// An entry decided before its opponent arrived can only have been given up:
// marked "lost", or "leave" in rows written by earlier versions.
const GIVEN_UP = new Set(['lost', 'leave']);

export class ClaimRefused extends Error {}

// Eight-player knock-out tournaments: who is in which pairing of which stage
// and who went through. Every change runs under one lock (and, on
// PostgreSQL, an advisory lock shared by all processes) and reports the
// events to send once it has been committed.
export class TournamentService {
  #db;
  #lock = new AsyncLock();
  #listeners = [];

  constructor(database) {
    this.#db = database;
  }

  // listener(tournamentId, eventBaseName) runs after each committed change.
  onEvent(listener) {
    this.#listeners.push(listener);
  }

  async #change(work) {
    const { result, events } = await this.#lock.run(() => this.#db.transaction(async (tx) => {
      await tx.lockTournaments();
      const collected = [];
      const value = await work(tx, collected);
      return { result: value, events: collected };
    }));
    for (const { tournamentId, event } of events) {
      for (const listener of this.#listeners) await listener(tournamentId, event);
    }
    return result;
  }

  async #entries(executor, tournamentId) {
    return executor.all(
      `SELECT ${ENTRY_COLUMNS} FROM tournament_entries WHERE tournament_id = ? ORDER BY bracket_id, id`,
      [tournamentId]);
  }

  async #tournament(executor, tournamentId) {
    return executor.get('SELECT id, name, status FROM tournaments WHERE id = ?', [tournamentId]);
  }

  // The player's most advanced entry, which the record names as `me`.
  static latestEntryOf(entries, userId) {
    const mine = entries.filter((entry) => entry.user_id === userId);
    mine.sort((a, b) => STAGES.indexOf(b.stage) - STAGES.indexOf(a.stage));
    return mine[0] ?? null;
  }

  // The whole tournament as the game reads it, with `me` for each player id
  // asked for; null when there is no such tournament.
  async snapshot(tournamentId) {
    const tournament = await this.#tournament(this.#db, tournamentId);
    if (!tournament) return null;
    const entries = await this.#entries(this.#db, tournamentId);
    return {
      tournament,
      entries,
      recordFor: (userId) => tournamentDataRecord(tournament, entries, TournamentService.latestEntryOf(entries, userId)),
    };
  }

  async isEntrant(userId, tournamentId) {
    const row = await this.#db.get(
      'SELECT id FROM tournament_entries WHERE tournament_id = ? AND user_id = ?', [tournamentId, userId]);
    return row !== undefined;
  }

  // Puts the player into the open tournament, or opens a new one. A player
  // already waiting in the open tournament keeps its place. authorise(tx)
  // re-checks the caller's token inside the transaction.
  async start(userId, name, image, authorise = async () => {}) {
    const tournamentId = await this.#change(async (tx, events) => {
      await authorise(tx);
      let tournament = await tx.get(`SELECT id FROM tournaments WHERE status = 'open' ORDER BY id LIMIT 1`);
      if (tournament) {
        const mine = await tx.get(
          `SELECT id FROM tournament_entries WHERE tournament_id = ? AND user_id = ? AND stage = 'QF'`,
          [tournament.id, userId]);
        if (mine) return tournament.id;
      } else {
        tournament = await tx.get(
          `INSERT INTO tournaments (name, status, created_at) VALUES ('', 'open', ?) RETURNING id`, [Date.now()]);
        await tx.run('UPDATE tournaments SET name = ? WHERE id = ?', [`Tournament ${tournament.id}`, tournament.id]);
      }
      const { entrants } = await tx.get(
        `SELECT COUNT(*) AS entrants FROM tournament_entries WHERE tournament_id = ? AND stage = 'QF'`, [tournament.id]);
      const position = Number(entrants);
      await tx.run(
        `INSERT INTO tournament_entries (tournament_id, user_id, stage, bracket_id, name, image, status)
         VALUES (?, ?, 'QF', ?, ?, ?, '')`,
        [tournament.id, userId, Math.floor(position / 2) + 1, name, image]);
      if (position + 1 === BRACKET_SIZE) {
        await tx.run(`UPDATE tournaments SET status = 'QF' WHERE id = ?`, [tournament.id]);
      }
      events.push({ tournamentId: tournament.id, event: 'tournament' });
      return tournament.id;
    });
    return (await this.snapshot(tournamentId)).recordFor(userId);
  }

  // An entrant is gone: before the quarter-finals start it loses its place;
  // during a stage its undecided entry is marked "lost" and its opponent goes
  // through exactly as if the opponent had reported the win (a walkover). An
  // entry whose opponent is not known yet stays "lost", and the opponent goes
  // through on arrival.
  async leave(userId, tournamentId) {
    return this.#change(async (tx, events) => {
      const tournament = await this.#tournament(tx, tournamentId);
      if (!tournament || tournament.status === 'ended') return;
      if (tournament.status === 'open') {
        const { changes } = await tx.run(
          `DELETE FROM tournament_entries WHERE tournament_id = ? AND user_id = ? AND stage = 'QF'`,
          [tournamentId, userId]);
        if (changes === 0) return;
        const remaining = await this.#entries(tx, tournamentId);
        for (const [position, entry] of remaining.entries()) {
          const bracket = Math.floor(position / 2) + 1;
          if (entry.bracket_id !== bracket) {
            await tx.run('UPDATE tournament_entries SET bracket_id = ? WHERE id = ?', [bracket, entry.id]);
          }
        }
        events.push({ tournamentId, event: 'tournament_upd' });
        return;
      }
      const entry = await tx.get(
        `SELECT ${ENTRY_COLUMNS} FROM tournament_entries WHERE tournament_id = ? AND user_id = ? AND status = ''`,
        [tournamentId, userId]);
      if (!entry) return;
      await tx.run(`UPDATE tournament_entries SET status = 'lost' WHERE id = ?`, [entry.id]);
      const opponent = await this.#opponent(tx, entry);
      if (opponent && opponent.status === '') {
        await this.#goThrough(tx, tournamentId, opponent, events);
      } else {
        events.push({ tournamentId, event: STAGE_EVENT[entry.stage] });
      }
    });
  }

  // A claim that the player won its match of `stage`. Throws ClaimRefused when
  // the claim does not fit the bracket.
  async gameWon(userId, tournamentId, stage) {
    return this.#change(async (tx, events) => {
      const tournament = await this.#tournament(tx, tournamentId);
      if (!tournament) throw new ClaimRefused('no such tournament');
      if (tournament.status === 'open') throw new ClaimRefused('the quarter-finals have not started');
      if (tournament.status === 'ended') throw new ClaimRefused('the tournament has ended');
      if (!STAGES.includes(stage)) throw new ClaimRefused('unknown stage');
      const entry = await tx.get(
        `SELECT ${ENTRY_COLUMNS} FROM tournament_entries WHERE tournament_id = ? AND user_id = ? AND stage = ?`,
        [tournamentId, userId, stage]);
      if (!entry) {
        const any = await tx.get(
          'SELECT id FROM tournament_entries WHERE tournament_id = ? AND user_id = ?', [tournamentId, userId]);
        throw new ClaimRefused(any ? 'wrong stage' : 'not an entrant');
      }
      if (entry.status !== '') throw new ClaimRefused('already decided');
      const opponent = await this.#opponent(tx, entry);
      if (!opponent) throw new ClaimRefused('no opponent yet');
      if (opponent.status !== '') throw new ClaimRefused('already decided');
      await tx.run(`UPDATE tournament_entries SET status = 'lost' WHERE id = ?`, [opponent.id]);
      await this.#goThrough(tx, tournamentId, entry, events);
    });
  }

  async #opponent(tx, entry) {
    return tx.get(
      `SELECT ${ENTRY_COLUMNS} FROM tournament_entries
       WHERE tournament_id = ? AND stage = ? AND bracket_id = ? AND id <> ?`,
      [entry.tournament_id, entry.stage, entry.bracket_id, entry.id]);
  }

  // Marks the entry "won" and moves its player on; a player who meets an
  // opponent that is already gone goes through again at once.
  async #goThrough(tx, tournamentId, entry, events) {
    await tx.run(`UPDATE tournament_entries SET status = 'won' WHERE id = ?`, [entry.id]);
    const next = NEXT_STAGE[entry.stage];
    if (!next) {
      await tx.run(`UPDATE tournaments SET status = 'ended' WHERE id = ?`, [tournamentId]);
      events.push({ tournamentId, event: 'tournament_end' });
      return;
    }
    const bracket = next === 'SF' ? Math.ceil(entry.bracket_id / 2) : 1;
    const advanced = await tx.get(
      `INSERT INTO tournament_entries (tournament_id, user_id, stage, bracket_id, name, image, status)
       VALUES (?, ?, ?, ?, ?, ?, '') RETURNING ${ENTRY_COLUMNS}`,
      [tournamentId, entry.user_id, next, bracket, entry.name, entry.image]);
    const tournament = await this.#tournament(tx, tournamentId);
    if (STAGES.indexOf(next) > STAGES.indexOf(tournament.status)) {
      await tx.run('UPDATE tournaments SET status = ? WHERE id = ?', [next, tournamentId]);
    }
    events.push({ tournamentId, event: STAGE_EVENT[next] });
    const opponent = await this.#opponent(tx, advanced);
    if (opponent && GIVEN_UP.has(opponent.status)) await this.#goThrough(tx, tournamentId, advanced, events);
  }

  // Every player with an undecided entry in a tournament that has not ended.
  async undecidedEntrants() {
    return this.#db.all(
      `SELECT DISTINCT e.tournament_id, e.user_id FROM tournament_entries e
       JOIN tournaments t ON t.id = e.tournament_id
       WHERE t.status <> 'ended' AND e.status = ''`);
  }

  // Tournaments in which the player still has a place that can change.
  async activeTournamentsOf(userId) {
    const rows = await this.#db.all(
      `SELECT DISTINCT t.id FROM tournaments t JOIN tournament_entries e ON e.tournament_id = t.id
       WHERE e.user_id = ? AND t.status <> 'ended'`, [userId]);
    return rows.map((row) => row.id);
  }
}
