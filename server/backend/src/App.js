import Fastify from 'fastify';
import { PlayerStore } from './store/PlayerStore.js';
import { ShopStore } from './store/ShopStore.js';
import { TournamentService } from './tournament/TournamentService.js';
import { TournamentSocketServer } from './tournament/TournamentSocketServer.js';
import { FacebookStandIn } from './providers/FacebookStandIn.js';
import { AppleStandIn } from './providers/AppleStandIn.js';
import { AccountDeletionPage } from './pages/AccountDeletionPage.js';
import { ApiRoutes } from './api/ApiRoutes.js';
import { RequestLog } from './RequestLog.js';

export const BASE_PATHS = ['/api/user', '/velbrook/api'];
const BODY_LIMIT = 16 * 1024;
const TOKEN_PURGE_INTERVAL_MS = 60 * 60 * 1000;

const errorBody = (message) => ({ status: false, message, data: null });

// The whole service on one HTTP server: REST under both base paths, the
// provider stand-ins, the account-deletion page, health, and Socket.IO.
export class App {
  #fastify;
  #sockets;
  #database;
  #players;
  #purgeTimer = null;

  constructor({ config, database, log = console.log, errorLog = console.error }) {
    this.#database = database;
    const fastify = Fastify({
      logger: false,
      bodyLimit: BODY_LIMIT,
      return503OnClosing: true,
      ajv: { customOptions: { coerceTypes: false, removeAdditional: false, useDefaults: false, allErrors: false } },
    });
    this.#fastify = fastify;

    const requestLog = new RequestLog(log);
    if (config.logRequests) fastify.addHook('onResponse', async (request, reply) => requestLog.line(request, reply));

    fastify.setErrorHandler((error, request, reply) => {
      const statusCode = error.statusCode >= 400 && error.statusCode < 600 ? error.statusCode : 500;
      if (statusCode >= 500) {
        errorLog(`error: ${request.method} ${request.url.split('?')[0]}: ${error.stack ?? error.message}`);
        return reply.code(statusCode).send(errorBody('Internal server error'));
      }
      return reply.code(statusCode).send(errorBody(error.message));
    });
    fastify.setNotFoundHandler((request, reply) => reply.code(404).send(errorBody('No such endpoint')));

    const players = new PlayerStore(database, { tokenLifetimeMs: config.tokenLifetimeS * 1000 });
    this.#players = players;
    const shop = new ShopStore(database);
    const tournaments = new TournamentService(database);
    const facebook = new FacebookStandIn({ appId: config.facebookAppId });
    const apple = new AppleStandIn({ signingKey: config.appleSigningKey, audience: config.appleClientId });
    this.#sockets = new TournamentSocketServer({ httpServer: fastify.server, players, tournaments, log });

    const api = new ApiRoutes({ players, shop, tournaments, sockets: this.#sockets, facebook, apple });
    for (const prefix of BASE_PATHS) fastify.register(api.routes(), { prefix });
    fastify.register(facebook.routes(), { prefix: '/providers/facebook' });
    fastify.register(apple.routes(), { prefix: '/providers/apple' });
    fastify.register(new AccountDeletionPage({ contact: config.accountDeletionContact }).routes(config.accountDeletionPath));

    fastify.get('/health', async (request, reply) => {
      const ok = await database.ping().catch(() => false);
      return reply.code(ok ? 200 : 503).send({ status: ok, database: database.kind });
    });
  }

  // Resolves with the address the server listens on.
  async listen(host, port) {
    await this.#fastify.listen({ host, port });
    const purge = () => this.#players.purgeExpiredTokens()
      .catch((error) => console.error(`backend: purging expired tokens failed: ${error.message}`));
    await purge();
    this.#purgeTimer = setInterval(purge, TOKEN_PURGE_INTERVAL_MS);
    this.#purgeTimer.unref();
    const address = this.#fastify.server.address();
    const shownHost = address.family === 'IPv6' ? `[${address.address}]` : address.address;
    return `http://${shownHost}:${address.port}`;
  }

  async close() {
    clearInterval(this.#purgeTimer);
    this.#sockets.close();
    await this.#fastify.close();
    await this.#database.close();
  }
}
