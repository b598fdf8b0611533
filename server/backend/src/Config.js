import crypto from 'node:crypto';
import path from 'node:path';
import { parseArgs } from 'node:util';

const USAGE = `usage: node src/main.js [--port N] [--host ADDRESS] [--data-dir DIR] [--quiet]

  --port N          port to listen on; 0 picks a free one (env PORT, default 8080)
  --host ADDRESS    address to listen on (env HOST, default 127.0.0.1)
  --data-dir DIR    folder of the SQLite database (env DATA_DIR, default ./data)
  --quiet           no request log lines (env LOG_REQUESTS=0)

Environment:
  DATABASE_URL            use this PostgreSQL database instead of SQLite
  ACCESS_TOKEN_LIFETIME_S how long a bearer token works after its login, in seconds
                          (default 2592000, 30 days)
  APPLE_SIGNING_KEY       key of the Sign in with Apple stand-in's identity tokens
                          (default: a random key per start)
  APPLE_CLIENT_ID         audience of those tokens (default com.velbrook.pickleball)
  FACEBOOK_APP_ID         app id the Facebook stand-in reports (default pickleball-local)
  ACCOUNT_DELETION_PATH   path of the account-deletion page (default /velbrook/account-deletion)
  ACCOUNT_DELETION_CONTACT  e-mail address shown on that page (default none)
  PICKLEBALL_ROOMS_TICKET_SECRET  shared secret of the room tickets (no default:
                          without it rooms-ticket answers 503)
  ROOMS_TICKET_TTL_SECONDS  lifetime of a room ticket (default 300)
  MAX_CONNECTIONS         open HTTP and socket connections at most (default 800)
  HEADERS_TIMEOUT_MS      time to send a request's headers (default 10000)
  REQUEST_TIMEOUT_MS      time to send a whole request (default 15000)
  KEEP_ALIVE_TIMEOUT_MS   idle time of a kept-alive connection between requests (default 5000)
  IDLE_TIMEOUT_MS         a connection with no traffic at all is closed after this (default 30000)
  SOCKET_EVENTS_PER_SECOND, SOCKET_EVENT_BURST
                          events one tournament socket may send (default 2 a second, bursts of 5)
  TOURNAMENT_WALKOVER_SECONDS
                          an entrant away from its tournament this long is gone and its
                          opponent wins by walkover (default 90)
  PROVIDER_SESSION_LIMIT, PROVIDER_SESSION_LIFETIME_S
                          live sessions of each sign-in stand-in (default 10000, 3600 s)
  MATCH_MIN_SECONDS       shortest possible match, for the reward checks (default 60)
  REWARD_BANKED_MATCHES   matches' worth of rewards that can build up (default 50)
  REWARD_STARTING_MATCHES matches' worth a new player starts with (default 3)
  ADVERTS_PER_HOUR        rewarded adverts paid per player and hour (default 10)`;

export class ConfigError extends Error {}

function port(value, source) {
  const number = Number(value);
  if (!/^\d+$/.test(String(value)) || number > 65535) throw new ConfigError(`${source} must be a port number, not ${value}`);
  return number;
}

function whole(env, name, fallback, min = 0) {
  const text = env[name] ?? String(fallback);
  if (!/^\d+$/.test(text) || Number(text) < min || !Number.isSafeInteger(Number(text))) {
    throw new ConfigError(`${name} must be a whole number, at least ${min}`);
  }
  return Number(text);
}

function decimal(env, name, fallback) {
  const text = env[name] ?? String(fallback);
  if (!/^\d+(\.\d+)?$/.test(text) || Number(text) <= 0) throw new ConfigError(`${name} must be a positive number`);
  return Number(text);
}

// Settings from the command line, then the environment, then safe defaults.
export class Config {
  static usage = USAGE;

  static from(argv, env) {
    let parsed;
    try {
      parsed = parseArgs({
        args: argv,
        options: {
          port: { type: 'string' },
          host: { type: 'string' },
          'data-dir': { type: 'string' },
          quiet: { type: 'boolean' },
          help: { type: 'boolean' },
        },
        strict: true,
      }).values;
    } catch (error) {
      throw new ConfigError(error.message);
    }
    const deletionPath = env.ACCOUNT_DELETION_PATH || '/velbrook/account-deletion';
    if (!/^\/[A-Za-z0-9/_-]*$/.test(deletionPath)) throw new ConfigError('ACCOUNT_DELETION_PATH must be a plain path');
    const lifetime = env.ACCESS_TOKEN_LIFETIME_S ?? '2592000';
    if (!/^\d+$/.test(lifetime) || Number(lifetime) < 1) {
      throw new ConfigError('ACCESS_TOKEN_LIFETIME_S must be a whole number of seconds, at least 1');
    }
    return {
      help: Boolean(parsed.help),
      port: parsed.port !== undefined ? port(parsed.port, '--port') : port(env.PORT ?? 8080, 'PORT'),
      host: parsed.host ?? env.HOST ?? '127.0.0.1',
      dataDir: path.resolve(parsed['data-dir'] ?? env.DATA_DIR ?? 'data'),
      databaseUrl: env.DATABASE_URL || null,
      tokenLifetimeS: Number(lifetime),
      logRequests: !parsed.quiet && env.LOG_REQUESTS !== '0',
      appleSigningKey: env.APPLE_SIGNING_KEY || crypto.randomBytes(32).toString('hex'),
      appleClientId: env.APPLE_CLIENT_ID || 'com.velbrook.pickleball',
      facebookAppId: env.FACEBOOK_APP_ID || 'pickleball-local',
      accountDeletionPath: deletionPath,
      accountDeletionContact: env.ACCOUNT_DELETION_CONTACT || null,
      roomsTicketSecret: env.PICKLEBALL_ROOMS_TICKET_SECRET || null,
      roomsTicketTtlS: whole(env, 'ROOMS_TICKET_TTL_SECONDS', 300, 1),
      maxConnections: whole(env, 'MAX_CONNECTIONS', 800, 1),
      headersTimeoutMs: whole(env, 'HEADERS_TIMEOUT_MS', 10000, 100),
      requestTimeoutMs: whole(env, 'REQUEST_TIMEOUT_MS', 15000, 100),
      keepAliveTimeoutMs: whole(env, 'KEEP_ALIVE_TIMEOUT_MS', 5000, 100),
      idleTimeoutMs: whole(env, 'IDLE_TIMEOUT_MS', 30000, 100),
      socketEventsPerSecond: decimal(env, 'SOCKET_EVENTS_PER_SECOND', 2),
      socketEventBurst: whole(env, 'SOCKET_EVENT_BURST', 5, 1),
      walkoverMs: Math.round(decimal(env, 'TOURNAMENT_WALKOVER_SECONDS', 90) * 1000),
      providerSessionLimit: whole(env, 'PROVIDER_SESSION_LIMIT', 10000, 1),
      providerSessionLifetimeS: whole(env, 'PROVIDER_SESSION_LIFETIME_S', 3600, 1),
      rewards: {
        shortestMatchMs: Math.round(decimal(env, 'MATCH_MIN_SECONDS', 60) * 1000),
        bankedMatches: whole(env, 'REWARD_BANKED_MATCHES', 50, 1),
        startingMatches: whole(env, 'REWARD_STARTING_MATCHES', 3),
        advertsPerHour: whole(env, 'ADVERTS_PER_HOUR', 10),
      },
    };
  }
}
