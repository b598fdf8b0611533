import { TokenService } from '../auth/TokenService.js';
import { defaultCatalogueRows, DEFAULT_CHARACTER, DEFAULT_OUTFIT, DEFAULT_PADDLE } from '../shop/DefaultCatalogue.js';

const PLAYER_COLUMNS = `id, provider, fb_id, name, email, coins, avatar, experience_points,
  selected_character, selected_outfit, selected_paddle, selected_avatar,
  games_won, games_lose, tournaments_won, winning_streak`;

export const PROFILE_FIELDS = ['coins', 'experience_points', 'avatar', 'tournaments_won'];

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
  // a concurrent first sign-in with the same fb_id has just created.
  async findOrCreate(fields) {
    return this.#db.transaction(async (tx) => {
      const existing = await tx.get(`SELECT ${PLAYER_COLUMNS} FROM players WHERE fb_id = ?`, [fields.fb_id]);
      if (existing) return existing;
      const inserted = await tx.get(
        `INSERT INTO players (provider, fb_id, name, email, coins, avatar, experience_points,
           selected_character, selected_outfit, selected_paddle, selected_avatar, created_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?)
         ON CONFLICT (fb_id) DO NOTHING
         RETURNING id`,
        [fields.provider, fields.fb_id, fields.name, fields.email, fields.coins, fields.avatar,
          fields.experience_points, DEFAULT_CHARACTER, DEFAULT_OUTFIT, DEFAULT_PADDLE, Date.now()]);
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

  async playerForToken(token) {
    return this.#db.get(
      `SELECT ${PLAYER_COLUMNS.replace(/(\w+)/g, 'p.$1')} FROM access_tokens t JOIN players p ON p.id = t.player_id
       WHERE t.token_hash = ? AND t.created_at > ?`,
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

  // fields: a subset of PROFILE_FIELDS with validated values.
  async updateProfile(playerId, fields) {
    const names = PROFILE_FIELDS.filter((name) => Object.hasOwn(fields, name));
    if (names.length > 0) {
      await this.#db.run(
        `UPDATE players SET ${names.map((name) => `${name} = ?`).join(', ')} WHERE id = ?`,
        [...names.map((name) => fields[name]), playerId]);
    }
    return this.findById(playerId);
  }

  async delete(playerId) {
    return this.#db.transaction(async (tx) => {
      await tx.run('DELETE FROM access_tokens WHERE player_id = ?', [playerId]);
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
