import crypto from 'node:crypto';

// Tickets that let a player into the room service as its own user id:
// "v1.<uid>.<exp>.<sig>", sig the lowercase hex HMAC-SHA256 of "v1.<uid>.<exp>"
// under the secret shared with the room service, exp in Unix seconds.
export class RoomTicket {
  #secret;
  #ttlS;

  constructor({ secret, ttlS }) {
    this.#secret = secret;
    this.#ttlS = ttlS;
  }

  get configured() {
    return Boolean(this.#secret);
  }

  issue(uid, nowMs = Date.now()) {
    const expiresAt = Math.floor(nowMs / 1000) + this.#ttlS;
    const signed = `v1.${uid}.${expiresAt}`;
    const sig = crypto.createHmac('sha256', this.#secret).update(signed, 'ascii').digest('hex');
    return { ticket: `${signed}.${sig}`, user_id: String(uid), expires_at: expiresAt };
  }
}
