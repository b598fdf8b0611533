import { TokenService } from '../auth/TokenService.js';
import {
  userRecord, socialLoginResponse, statusResponse, shopDataRecord, leaderboardUserRecord,
} from './records.js';
import * as schemas from './schemas.js';

export const LEADERBOARD_SIZE = 50;
const FACEBOOK_TOKEN_HEADER = 'x-facebook-access-token';
const APPLE_TOKEN_HEADER = 'x-apple-identity-token';

export class HttpError extends Error {
  constructor(statusCode, message) {
    super(message);
    this.statusCode = statusCode;
  }
}

// The game's REST endpoints; mounted once per base path.
// Routes marked `guests` also take a guest's token; the others belong to
// signed-in players, whose progress the server keeps.
export class ApiRoutes {
  #players;
  #guests;
  #sessions;
  #shop;
  #profiles;
  #ledger;
  #policy;
  #tournaments;
  #sockets;
  #facebook;
  #apple;
  #roomTicket;
  #log;

  constructor({
    players, guests, sessions, shop, profiles, ledger, policy, tournaments, sockets, facebook, apple, roomTicket, log,
  }) {
    this.#log = log;
    this.#players = players;
    this.#guests = guests;
    this.#sessions = sessions;
    this.#shop = shop;
    this.#profiles = profiles;
    this.#ledger = ledger;
    this.#policy = policy;
    this.#tournaments = tournaments;
    this.#sockets = sockets;
    this.#facebook = facebook;
    this.#apple = apple;
    this.#roomTicket = roomTicket;
  }

  // The player as a committed change left it; gone only when the account was
  // deleted right after, in which case the token is gone too.
  async #playerAfterChange(id) {
    const player = await this.#players.findById(id);
    if (!player) throw new HttpError(401, 'The access token is not valid');
    return player;
  }

  async #user(player) {
    return userRecord(player, await this.#players.rankOf(player));
  }

  // The provider's own token proves who is signing in; the body only says so.
  #providerIdentity(headers) {
    const facebookToken = headers[FACEBOOK_TOKEN_HEADER];
    const appleToken = headers[APPLE_TOKEN_HEADER];
    if (facebookToken !== undefined && appleToken !== undefined) {
      throw new HttpError(400, 'Send one provider token, not two');
    }
    if (facebookToken !== undefined) {
      const identity = this.#facebook.verify(facebookToken);
      if (!identity) throw new HttpError(401, 'The Facebook access token is not valid');
      return { provider: 'facebook', id: identity.id };
    }
    if (appleToken !== undefined) {
      const identity = this.#apple.verify(appleToken);
      if (!identity) throw new HttpError(401, 'The Apple identity token is not valid');
      return { provider: 'apple', id: identity.id };
    }
    throw new HttpError(401, 'A provider token is required to sign in');
  }

  // A body id of 0 stands for the caller; any other id must be the caller's.
  static #mustName(player, id) {
    if (id !== 0 && id !== player.id) throw new HttpError(403, 'The request names another player');
  }

  routes() {
    return async (app) => {
      app.decorateRequest('player', null);
      app.decorateRequest('principal', null);
      app.decorateRequest('accessToken', null);
      app.decorateRequest('authorise', null);
      // The token is checked as soon as the headers arrive, and again inside
      // the transaction of every request that changes something.
      app.addHook('onRequest', async (request) => {
        if (request.routeOptions.config?.public) return;
        const token = TokenService.fromAuthorizationHeader(request.headers.authorization);
        const principal = token ? await this.#sessions.identify(token) : null;
        if (!principal) throw new HttpError(401, token ? 'The access token is not valid' : 'An access token is required');
        if (principal.guest && !request.routeOptions.config?.guests) {
          throw new HttpError(403, 'A guest keeps its progress on its device; sign in for this');
        }
        request.principal = principal;
        request.player = principal.player;
        request.accessToken = token;
        request.authorise = this.#sessions.authoriser(token);
      });

      app.post('/login', { config: { public: true }, schema: { body: schemas.socialLoginData } }, async (request, reply) => {
        const body = request.body;
        const identity = this.#providerIdentity(request.headers);
        if (identity.id !== body.fb_id) throw new HttpError(403, 'The provider token belongs to another player');
        let player = await this.#players.findByFbId(body.fb_id);
        if (!player) {
          player = await this.#players.findOrCreate({
            provider: identity.provider,
            fb_id: body.fb_id,
            name: body.name,
            email: body.email,
            coins: body.coins,
            avatar: body.avatar,
            experience_points: body.experience_points,
          }, { rewardClock: this.#policy.startingClock(Date.now()), ledger: this.#ledger });
        }
        if (player.provider !== identity.provider) {
          throw new HttpError(403, 'This player signs in with another provider');
        }
        const token = await this.#players.issueToken(player.id);
        reply.header('cache-control', 'no-store');
        return socialLoginResponse(true, 'Login successful', await this.#user(player), token);
      });

      app.post('/guest-login', { config: { public: true }, schema: { body: schemas.guestLogin } }, async (request, reply) => {
        const { player_id: guestId, device_id: deviceId } = request.body;
        const token = await this.#guests.login(guestId, deviceId);
        reply.header('cache-control', 'no-store');
        if (!token) return reply.code(409).send(statusResponse(false, 'This player id is taken; choose another', null));
        return statusResponse(true, 'Guest session started', { user_id: guestId, access_token: token });
      });

      app.get('/get-profile', async (request) =>
        socialLoginResponse(true, 'Profile', await this.#user(request.player)));

      app.get('/get-shop', async (request) =>
        statusResponse(true, 'Shop', shopDataRecord(await this.#shop.catalogue(request.player.id))));

      const shopRoute = (path, schema, operation, kind, codes) => {
        app.post(path, { schema: { body: schema } }, async (request) => {
          const [characterCode, code] = codes(request.body);
          const outcome = await this.#shop[operation](request.authorise, kind, characterCode, code);
          if (!outcome.ok) return socialLoginResponse(false, outcome.message);
          const player = await this.#playerAfterChange(request.player.id);
          return socialLoginResponse(true, outcome.message, await this.#user(player));
        });
      };
      shopRoute('/buy-character', schemas.characterChoice, 'buy', 'character', (b) => ['', b.character_shortCode]);
      shopRoute('/select-character', schemas.characterChoice, 'select', 'character', (b) => ['', b.character_shortCode]);
      shopRoute('/buy-outfit', schemas.outfitChoice, 'buy', 'outfit', (b) => [b.character_shortCode, b.outfit_shortCode]);
      shopRoute('/select-outfit', schemas.outfitChoice, 'select', 'outfit', (b) => [b.character_shortCode, b.outfit_shortCode]);
      shopRoute('/buy-paddle', schemas.paddleChoice, 'buy', 'paddle', (b) => ['', b.paddle_shortCode]);
      shopRoute('/select-paddle', schemas.paddleChoice, 'select', 'paddle', (b) => ['', b.paddle_shortCode]);

      // Totals the server cannot account for are refused with the server's
      // own record, which the game is to take over.
      const updateProfile = async (request) => {
        const outcome = await this.#profiles.update(request.authorise, request.body);
        const player = await this.#playerAfterChange(outcome.playerId);
        const keys = Object.keys(request.body);
        // The tournament-count update reads its answer as that same record.
        if (keys.length === 1 && keys[0] === 'tournaments_won') return { tournaments_won: player.tournaments_won };
        if (!outcome.ok) {
          this.#log(`update-profile: refused totals of player ${player.id}: ${outcome.reason}`);
          return socialLoginResponse(false, `Totals refused: ${outcome.reason}`, await this.#user(player));
        }
        return socialLoginResponse(true, 'Profile updated', await this.#user(player));
      };
      app.post('/update-profile', { schema: { body: schemas.profileUpdate } }, updateProfile);
      app.post('/update-score', { schema: { body: schemas.experienceUpdate } }, updateProfile);

      app.get('/get-leaderboard', async (request) => {
        const top = await this.#players.leaderboard(LEADERBOARD_SIZE);
        const users = top.map((player, index) => leaderboardUserRecord(index + 1, player));
        const myUser = leaderboardUserRecord(await this.#players.rankOf(request.player), request.player);
        return statusResponse(true, 'Leaderboard', { users, myUser });
      });

      app.post('/delete-profile', { schema: { body: schemas.deleteAccountData } }, async (request) => {
        ApiRoutes.#mustName(request.player, request.body.player_id);
        // Deleted first, so that no request with its tokens gets in after
        // its tournament places are given up.
        await this.#players.delete(request.player.id, request.authorise);
        await this.#sockets.playerRemoved(request.player.id);
        return statusResponse(true, 'Profile deleted');
      });

      app.post('/logout', { config: { guests: true } }, async (request) => {
        await this.#sessions.revoke(request.accessToken);
        this.#sockets.tokenRevoked(request.principal.tokenHash);
        return statusResponse(true, 'Logged out');
      });

      app.post('/start-tournament', { config: { guests: true }, schema: { body: schemas.tournamentStart } }, async (request) => {
        const { user_id: userId, name, image } = request.body;
        ApiRoutes.#mustName(request.principal, userId);
        const data = await this.#tournaments.start(request.principal.id, name, image ?? '', request.authorise);
        await this.#sockets.entered(request.principal.id, data.id);
        return statusResponse(true, 'Tournament joined', data);
      });

      app.get('/rooms-ticket', { config: { guests: true } }, async (request, reply) => {
        if (!this.#roomTicket.configured) {
          return reply.code(503).send(statusResponse(false, 'Room tickets are not configured on this server', null));
        }
        reply.header('cache-control', 'no-store');
        return statusResponse(true, 'Room ticket', this.#roomTicket.issue(request.principal.id));
      });
    };
  }
}
