import { GuestStore } from '../store/GuestStore.js';
import { TokenService } from './TokenService.js';

export class Unauthorised extends Error {
  statusCode = 401;
}

// Who a bearer token speaks for: a signed-in player (with its row) or a
// guest (only an id). Guest tokens carry their own prefix, so each token is
// looked up in one table only.
export class Sessions {
  #players;
  #guests;

  constructor({ players, guests }) {
    this.#players = players;
    this.#guests = guests;
  }

  // Resolves with { id, guest, player, tokenHash } or null. With the executor
  // of a transaction the token stays locked until that transaction ends.
  async identify(token, tx = null) {
    if (typeof token !== 'string' || token === '') return null;
    if (GuestStore.isGuestToken(token)) {
      const guest = await this.#guests.guestForToken(token, tx);
      return guest ? { id: guest.id, guest: true, player: null, tokenHash: TokenService.hash(token) } : null;
    }
    const player = await this.#players.playerForToken(token, tx);
    return player ? { id: player.id, guest: false, player, tokenHash: TokenService.hash(token) } : null;
  }

  // For use as the first step of a transaction: the token must still be
  // valid there, whatever happened since the request's headers arrived.
  authoriser(token) {
    return async (tx) => {
      const principal = await this.identify(token, tx);
      if (!principal) throw new Unauthorised('The access token is not valid');
      return principal.guest ? principal : principal.player;
    };
  }

  async revoke(token) {
    if (GuestStore.isGuestToken(token)) await this.#guests.revokeToken(token);
    else await this.#players.revokeToken(token);
  }
}
