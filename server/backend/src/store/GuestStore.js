import { TokenService } from '../auth/TokenService.js';

export const GUEST_TOKEN_PREFIX = 'guest.';
// The game draws a guest's id from this range on the device.
export const GUEST_ID_MIN = 111111;
export const GUEST_ID_MAX = 999998;
// Older guest tokens of a device are dropped past this many, so repeated
// guest logins cannot grow the token table.
const TOKENS_PER_GUEST = 5;

// Guest sessions: the first device to sign in with a guest id holds it, and
// its tokens prove that id for tournaments and rooms. Nothing of the guest's
// progress is kept here.
export class GuestStore {
  #db;
  #tokenLifetimeMs;

  constructor(database, { tokenLifetimeMs }) {
    this.#db = database;
    this.#tokenLifetimeMs = tokenLifetimeMs;
  }

  static isGuestToken(token) {
    return token.startsWith(GUEST_TOKEN_PREFIX);
  }

  // Binds the id to the device on first use; answers null when another
  // device holds it (or a signed-in player has that id), else a new token.
  async login(guestId, deviceId) {
    const deviceHash = TokenService.hash(`device:${deviceId}`);
    return this.#db.transaction(async (tx) => {
      if (await tx.get('SELECT id FROM players WHERE id = ?', [guestId])) return null;
      await tx.run('INSERT INTO guests (id, device_hash, created_at) VALUES (?, ?, ?) ON CONFLICT (id) DO NOTHING',
        [guestId, deviceHash, Date.now()]);
      const holder = await tx.get(`SELECT device_hash FROM guests WHERE id = ?${tx.forUpdate}`, [guestId]);
      if (holder.device_hash !== deviceHash) return null;
      const token = GUEST_TOKEN_PREFIX + TokenService.issue();
      const now = Date.now();
      await tx.run('INSERT INTO guest_tokens (token_hash, guest_id, created_at) VALUES (?, ?, ?)',
        [TokenService.hash(token), guestId, now]);
      await tx.run(
        `DELETE FROM guest_tokens WHERE guest_id = ? AND token_hash NOT IN (
           SELECT token_hash FROM guest_tokens WHERE guest_id = ? ORDER BY created_at DESC, token_hash LIMIT ?)`,
        [guestId, guestId, TOKENS_PER_GUEST]);
      return token;
    });
  }

  // With an executor of a transaction, locks the token until it commits.
  async guestForToken(token, tx = null) {
    return (tx ?? this.#db).get(
      `SELECT g.id FROM guest_tokens t JOIN guests g ON g.id = t.guest_id
       WHERE t.token_hash = ? AND t.created_at > ?${tx ? tx.forUpdate : ''}`,
      [TokenService.hash(token), Date.now() - this.#tokenLifetimeMs]);
  }

  async revokeToken(token) {
    await this.#db.run('DELETE FROM guest_tokens WHERE token_hash = ?', [TokenService.hash(token)]);
  }

  async purgeExpiredTokens() {
    const { changes } = await this.#db.run('DELETE FROM guest_tokens WHERE created_at <= ?',
      [Date.now() - this.#tokenLifetimeMs]);
    return changes;
  }
}
