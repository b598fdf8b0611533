const HOUR_MS = 60 * 60 * 1000;
const PLAYER_COLUMNS = 'id, coins, experience_points, reward_clock, tournaments_won';

// The "update-profile" request: the avatar is taken as sent and the tournament
// count as far as it goes up (a device re-sending an older count after a lost
// answer must not take wins away); coin and experience totals only as far as
// the reward policy can account for the increase, booked in the ledger with
// their reason.
export class ProfileUpdates {
  #db;
  #ledger;
  #policy;
  #now;

  constructor(database, { ledger, policy, now = () => Date.now() }) {
    this.#db = database;
    this.#ledger = ledger;
    this.#policy = policy;
    this.#now = now;
  }

  // authorise(tx): the caller's player row, re-checked inside the
  // transaction. Resolves with { ok, reason, playerId }.
  async update(authorise, fields) {
    return this.#db.transaction(async (tx) => {
      const caller = await authorise(tx);
      const player = await tx.get(`SELECT ${PLAYER_COLUMNS} FROM players WHERE id = ?`, [caller.id]);
      if (fields.coins !== undefined || fields.experience_points !== undefined) {
        const now = this.#now();
        const adverts = await this.#ledger.unitsSince(tx, player.id, 'advert_reward', now - HOUR_MS);
        const verdict = this.#policy.judge(player, fields, adverts, now);
        if (!verdict.ok) return { ok: false, reason: verdict.reason, playerId: player.id };
        let current = player;
        if (verdict.matches > 0) {
          const totals = await this.#ledger.record(tx, current, {
            reason: 'match_reward', units: verdict.matches, coins: verdict.matchCoins, experience: verdict.experience,
          });
          current = { ...current, ...totals };
          await tx.run('UPDATE players SET reward_clock = ? WHERE id = ?', [verdict.clock, player.id]);
        }
        if (verdict.adverts > 0) {
          await this.#ledger.record(tx, current, {
            reason: 'advert_reward', units: verdict.adverts, coins: verdict.advertCoins,
          });
        }
      }
      if (fields.avatar !== undefined) {
        await tx.run('UPDATE players SET avatar = ? WHERE id = ?', [fields.avatar, player.id]);
      }
      if (fields.tournaments_won !== undefined) {
        await tx.run('UPDATE players SET tournaments_won = ? WHERE id = ?',
          [Math.max(Number(player.tournaments_won), fields.tournaments_won), player.id]);
      }
      return { ok: true, reason: null, playerId: player.id };
    });
  }
}
