import Fastify from 'fastify';
import { PlayerStore } from './store/PlayerStore.js';
import { GuestStore } from './store/GuestStore.js';
import { ShopStore } from './store/ShopStore.js';
import { Sessions } from './auth/Sessions.js';
import { Ledger } from './economy/Ledger.js';
import { RewardPolicy } from './economy/RewardPolicy.js';
import { ProfileUpdates } from './economy/ProfileUpdates.js';
import { TournamentService } from './tournament/TournamentService.js';
import { TournamentSocketServer } from './tournament/TournamentSocketServer.js';
import { FacebookStandIn } from './providers/FacebookStandIn.js';
import { AppleStandIn } from './providers/AppleStandIn.js';
import { AccountDeletionPage } from './pages/AccountDeletionPage.js';
import { ApiRoutes } from './api/ApiRoutes.js';
import { holdsBadText } from './api/WellFormedText.js';
import { RoomTicket } from './rooms/RoomTicket.js';
import { DatabaseUnavailable } from './database/DatabaseUnavailable.js';
import { RequestLog } from './RequestLog.js';

export const BASE_PATHS = ['/api/user', '/velbrook/api'];
const BODY_LIMIT = 16 * 1024;
const TOKEN_PURGE_INTERVAL_MS = 60 * 60 * 1000;
// On shutdown, requests in flight get this long to finish before every
// connection is cut, so the process is gone within 5 s.
const SHUTDOWN_GRACE_MS = 3000;
// How often the server looks for connections past their header or request
// time-out.
const TIMEOUT_CHECK_INTERVAL_MS = 1000;

const errorBody = (message) => ({ status: false, message, data: null });

// The whole service on one HTTP server: REST under both base paths, the
// provider stand-ins, the account-deletion page, health, and Socket.IO.
export class App {
  #fastify;
  #sockets;
  #database;
  #players;
  #guests;
  #purgeTimer = null;
  #closing = false;
  #errorLog;

  constructor({ config, database, log = console.log, errorLog = console.error }) {
    this.#database = database;
    this.#errorLog = errorLog;
    const fastify = Fastify({
      logger: false,
      bodyLimit: BODY_LIMIT,
      return503OnClosing: true,
      forceCloseConnections: 'idle',
      connectionTimeout: config.idleTimeoutMs,
      keepAliveTimeout: config.keepAliveTimeoutMs,
      requestTimeout: config.requestTimeoutMs,
      http: { headersTimeout: config.headersTimeoutMs, connectionsCheckingInterval: TIMEOUT_CHECK_INTERVAL_MS },
      ajv: { customOptions: { coerceTypes: false, removeAdditional: false, useDefaults: false, allErrors: false } },
    });
    this.#fastify = fastify;
    // Beyond this many open connections new ones are closed at once, so a
    // flood of idle sockets cannot use up the process's file descriptors.
    fastify.server.maxConnections = config.maxConnections;

    const requestLog = new RequestLog(log);
    if (config.logRequests) fastify.addHook('onResponse', async (request, reply) => requestLog.line(request, reply));

    // While shutting down, every answer closes its connection.
    fastify.addHook('onSend', async (request, reply) => {
      if (this.#closing) reply.header('connection', 'close');
    });
    fastify.addHook('preValidation', async (request, reply) => {
      if (holdsBadText(request.body) || holdsBadText(request.query)) {
        return reply.code(400).send(errorBody('Text must not hold NUL characters or lone surrogates'));
      }
      return undefined;
    });

    fastify.setErrorHandler((error, request, reply) => {
      if (error instanceof DatabaseUnavailable) {
        errorLog(`error: ${request.method} ${request.url.split('?')[0]}: ${error.message} (${error.cause?.code ?? error.cause?.message})`);
        return reply.code(503).header('retry-after', '2').send(errorBody(error.message));
      }
      const statusCode = error.statusCode >= 400 && error.statusCode < 600 ? error.statusCode : 500;
      if (statusCode >= 500) {
        errorLog(`error: ${request.method} ${request.url.split('?')[0]}: ${error.stack ?? error.message}`);
        return reply.code(statusCode).send(errorBody('Internal server error'));
      }
      return reply.code(statusCode).send(errorBody(error.message));
    });
    fastify.setNotFoundHandler((request, reply) => reply.code(404).send(errorBody('No such endpoint')));

    const tokenLifetimeMs = config.tokenLifetimeS * 1000;
    const players = new PlayerStore(database, { tokenLifetimeMs });
    const guests = new GuestStore(database, { tokenLifetimeMs });
    this.#players = players;
    this.#guests = guests;
    const sessions = new Sessions({ players, guests });
    const ledger = new Ledger();
    const policy = new RewardPolicy(config.rewards);
    const shop = new ShopStore(database, { ledger });
    const profiles = new ProfileUpdates(database, { ledger, policy });
    const tournaments = new TournamentService(database);
    const sessionLimits = { maxSessions: config.providerSessionLimit, lifetimeS: config.providerSessionLifetimeS };
    const facebook = new FacebookStandIn({ appId: config.facebookAppId, ...sessionLimits });
    const apple = new AppleStandIn({ signingKey: config.appleSigningKey, audience: config.appleClientId, ...sessionLimits });
    this.#sockets = new TournamentSocketServer({
      httpServer: fastify.server,
      sessions,
      tournaments,
      log,
      eventRate: { perSecond: config.socketEventsPerSecond, burst: config.socketEventBurst },
      walkoverMs: config.walkoverMs,
    });
    const roomTicket = new RoomTicket({ secret: config.roomsTicketSecret, ttlS: config.roomsTicketTtlS });

    const api = new ApiRoutes({
      players, guests, sessions, shop, profiles, ledger, policy, tournaments, sockets: this.#sockets, facebook, apple, roomTicket, log,
    });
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
    const purge = () => Promise.all([this.#players.purgeExpiredTokens(), this.#guests.purgeExpiredTokens()])
      .catch((error) => this.#errorLog(`backend: purging expired tokens failed: ${error.message}`));
    await purge();
    await this.#sockets.watchTournamentsInProgress();
    this.#purgeTimer = setInterval(purge, TOKEN_PURGE_INTERVAL_MS);
    this.#purgeTimer.unref();
    const address = this.#fastify.server.address();
    const shownHost = address.family === 'IPv6' ? `[${address.address}]` : address.address;
    return `http://${shownHost}:${address.port}`;
  }

  // Stops taking requests (new ones on open connections are answered 503),
  // lets those in flight finish with "Connection: close", cuts whatever is
  // still open after the grace time, then closes the database.
  async close() {
    this.#closing = true;
    clearInterval(this.#purgeTimer);
    this.#sockets.close();
    const server = this.#fastify.server;
    const cutOff = setTimeout(() => server.closeAllConnections(), SHUTDOWN_GRACE_MS);
    try {
      await this.#fastify.close();
    } finally {
      clearTimeout(cutOff);
    }
    await this.#database.close();
  }
}
