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
export class ApiRoutes {
  #players;
  #shop;
  #tournaments;
  #sockets;
  #facebook;
  #apple;

  constructor({ players, shop, tournaments, sockets, facebook, apple }) {
    this.#players = players;
    this.#shop = shop;
    this.#tournaments = tournaments;
    this.#sockets = sockets;
    this.#facebook = facebook;
    this.#apple = apple;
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
      app.decorateRequest('accessToken', null);
      app.addHook('onRequest', async (request) => {
        if (request.routeOptions.config?.public) return;
        const token = TokenService.fromAuthorizationHeader(request.headers.authorization);
        const player = token ? await this.#players.playerForToken(token) : undefined;
        if (!player) throw new HttpError(401, token ? 'The access token is not valid' : 'An access token is required');
        request.player = player;
        request.accessToken = token;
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
          });
        }
        if (player.provider !== identity.provider) {
          throw new HttpError(403, 'This player signs in with another provider');
        }
        const token = await this.#players.issueToken(player.id);
        reply.header('cache-control', 'no-store');
        return socialLoginResponse(true, 'Login successful', await this.#user(player), token);
      });

      app.get('/get-profile', async (request) =>
        socialLoginResponse(true, 'Profile', await this.#user(request.player)));

      app.get('/get-shop', async (request) =>
        statusResponse(true, 'Shop', shopDataRecord(await this.#shop.catalogue(request.player.id))));

      const shopRoute = (path, schema, operation, kind, codes) => {
        app.post(path, { schema: { body: schema } }, async (request) => {
          const [characterCode, code] = codes(request.body);
          const outcome = await this.#shop[operation](request.player.id, kind, characterCode, code);
          if (!outcome.ok) return socialLoginResponse(false, outcome.message);
          const player = await this.#players.findById(request.player.id);
          return socialLoginResponse(true, outcome.message, await this.#user(player));
        });
      };
      shopRoute('/buy-character', schemas.characterChoice, 'buy', 'character', (b) => ['', b.character_shortCode]);
      shopRoute('/select-character', schemas.characterChoice, 'select', 'character', (b) => ['', b.character_shortCode]);
      shopRoute('/buy-outfit', schemas.outfitChoice, 'buy', 'outfit', (b) => [b.character_shortCode, b.outfit_shortCode]);
      shopRoute('/select-outfit', schemas.outfitChoice, 'select', 'outfit', (b) => [b.character_shortCode, b.outfit_shortCode]);
      shopRoute('/buy-paddle', schemas.paddleChoice, 'buy', 'paddle', (b) => ['', b.paddle_shortCode]);
      shopRoute('/select-paddle', schemas.paddleChoice, 'select', 'paddle', (b) => ['', b.paddle_shortCode]);

      const updateProfile = async (request) => {
        const player = await this.#players.updateProfile(request.player.id, request.body);
        const keys = Object.keys(request.body);
        // The tournament-count update reads its answer as that same record.
        if (keys.length === 1 && keys[0] === 'tournaments_won') return { tournaments_won: player.tournaments_won };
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
        await this.#sockets.playerRemoved(request.player.id);
        await this.#players.delete(request.player.id);
        return statusResponse(true, 'Profile deleted');
      });

      app.post('/logout', async (request) => {
        await this.#players.revokeToken(request.accessToken);
        return statusResponse(true, 'Logged out');
      });

      app.post('/start-tournament', { schema: { body: schemas.tournamentStart } }, async (request) => {
        const { user_id: userId, name, image } = request.body;
        ApiRoutes.#mustName(request.player, userId);
        const data = await this.#tournaments.start(request.player.id, name, image ?? '');
        return statusResponse(true, 'Tournament joined', data);
      });
    };
  }
}
