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
  ACCOUNT_DELETION_CONTACT  e-mail address shown on that page (default none)`;

export class ConfigError extends Error {}

function port(value, source) {
  const number = Number(value);
  if (!/^\d+$/.test(String(value)) || number > 65535) throw new ConfigError(`${source} must be a port number, not ${value}`);
  return number;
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
    };
  }
}
