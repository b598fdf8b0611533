import { TokenService } from '../auth/TokenService.js';
import { defaultCatalogueRows, DEFAULT_CHARACTER, DEFAULT_OUTFIT, DEFAULT_PADDLE } from '../shop/DefaultCatalogue.js';

const PLAYER_COLUMNS = `id, provider, fb_id, name, email, coins, avatar, experience_points,
  selected_character, selected_outfit, selected_paddle, selected_avatar,
  games_won, games_lose, tournaments_won, winning_streak, reward_clock`;

export class PlayerStore {
  #db;
  #tokenLifetimeMs;

  // Bearer tokens stop working tokenLifetimeMs after their login.
  constructor(database, { tokenLifetimeMs }) {
    this.#db = database;
    this.#tokenLifetimeMs = tokenLifetimeMs;
  }

  async findByFbId(fbId) {
    return this.#db.get(`SELECT ${PLAYER_COLUMNS} FROM players WHERE fb_id = ?`, [fbId]);
  }

  async findById(id, executor = this.#db) {
    return executor.get(`SELECT ${PLAYER_COLUMNS} FROM players WHERE id = ?`, [id]);
  }

  // Creates the player and its starting catalogue, or returns the player that
  // a concurrent first sign-in with the same fb_id has just created. The
  // starting balance is the new player's first ledger entry.
  async findOrCreate(fields, { rewardClock, ledger }) {
    return this.#db.transaction(async (tx) => {
      const existing = await tx.get(`SELECT ${PLAYER_COLUMNS} FROM players WHERE fb_id = ?`, [fields.fb_id]);
      if (existing) return existing;
      const inserted = await tx.get(
        `INSERT INTO players (provider, fb_id, name, email, coins, avatar, experience_points,
           selected_character, selected_outfit, selected_paddle, selected_avatar, created_at, reward_clock)
         VALUES (?, ?, ?, ?, 0, ?, 0, ?, ?, ?, NULL, ?, ?)
         ON CONFLICT (fb_id) DO NOTHING
         RETURNING id`,
        [fields.provider, fields.fb_id, fields.name, fields.email, fields.avatar,
          DEFAULT_CHARACTER, DEFAULT_OUTFIT, DEFAULT_PADDLE, Date.now(), rewardClock]);
      if (!inserted) {
        return tx.get(`SELECT ${PLAYER_COLUMNS} FROM players WHERE fb_id = ?`, [fields.fb_id]);
      }
      for (const row of defaultCatalogueRows()) {
        await tx.run(
          `INSERT INTO shop_items (player_id, kind, character_code, code, item_id, price, is_purchased, is_selected)
           VALUES (?, ?, ?, ?, ?, ?, ?, ?)`,
          [inserted.id, row.kind, row.character_code, row.code, row.item_id, row.price,
            row.owned ? 1 : 0, row.selected ? 1 : 0]);
      }
      await ledger.record(tx, { id: inserted.id, coins: 0, experience_points: 0 }, {
        reason: 'sign_up', coins: fields.coins, experience: fields.experience_points,
      });
      return tx.get(`SELECT ${PLAYER_COLUMNS} FROM players WHERE id = ?`, [inserted.id]);
    });
  }

  // Rank on the leaderboard: by experience, ties to the earlier sign-up.
  async rankOf(player) {
    const row = await this.#db.get(
      'SELECT COUNT(*) AS ahead FROM players WHERE experience_points > ? OR (experience_points = ? AND id < ?)',
      [player.experience_points, player.experience_points, player.id]);
    return Number(row.ahead) + 1;
  }

  async issueToken(playerId) {
    const token = TokenService.issue();
    await this.#db.run('INSERT INTO access_tokens (token_hash, player_id, created_at) VALUES (?, ?, ?)',
      [TokenService.hash(token), playerId, Date.now()]);
    return token;
  }

  // With the executor of a transaction, the token and the player stay
  // locked until it commits, so a deletion cannot slip in between.
  async playerForToken(token, tx = null) {
    return (tx ?? this.#db).get(
      `SELECT ${PLAYER_COLUMNS.replace(/(\w+)/g, 'p.$1')} FROM access_tokens t JOIN players p ON p.id = t.player_id
       WHERE t.token_hash = ? AND t.created_at > ?${tx ? tx.forUpdate : ''}`,
      [TokenService.hash(token), Date.now() - this.#tokenLifetimeMs]);
  }

  // Every login adds a token; expired ones are removed from time to time.
  async purgeExpiredTokens() {
    const { changes } = await this.#db.run('DELETE FROM access_tokens WHERE created_at <= ?',
      [Date.now() - this.#tokenLifetimeMs]);
    return changes;
  }

  async revokeToken(token) {
    await this.#db.run('DELETE FROM access_tokens WHERE token_hash = ?', [TokenService.hash(token)]);
  }

  // authorise(tx) re-checks the caller's token inside the transaction.
  async delete(playerId, authorise) {
    return this.#db.transaction(async (tx) => {
      await authorise(tx);
      await tx.run('DELETE FROM access_tokens WHERE player_id = ?', [playerId]);
      await tx.run('DELETE FROM ledger WHERE player_id = ?', [playerId]);
      await tx.run('DELETE FROM shop_items WHERE player_id = ?', [playerId]);
      const { changes } = await tx.run('DELETE FROM players WHERE id = ?', [playerId]);
      return changes > 0;
    });
  }

  async leaderboard(limit) {
    return this.#db.all(
      'SELECT id, name, experience_points FROM players ORDER BY experience_points DESC, id ASC LIMIT ?',
      [limit]);
  }
}
