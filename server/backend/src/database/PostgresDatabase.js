import pg from 'pg';
import { SCHEMA_POSTGRES } from './schema.js';
import { DatabaseUnavailable, isConnectionFailure } from './DatabaseUnavailable.js';

// Queries are written with '?' placeholders, shared with the SQLite store;
// PostgreSQL wants $1, $2 ...
function numbered(sql) {
  let n = 0;
  return sql.replace(/\?/g, () => `$${++n}`);
}

const TOURNAMENT_LOCK_KEY = 7301;
// A request waits this long for a connection before it is answered 503, so a
// database that is away does not pile up requests.
const CONNECT_TIMEOUT_MS = 2000;
const STATEMENT_TIMEOUT_MS = 10000;

function unavailableOr(error) {
  return isConnectionFailure(error) ? new DatabaseUnavailable(error) : error;
}

export class PostgresDatabase {
  kind = 'postgres';
  #pool;
  #texts = new Map();
  #errorLog;

  constructor(connectionString, { errorLog = console.error } = {}) {
    this.#errorLog = errorLog;
    this.#pool = new pg.Pool({
      connectionString,
      max: 10,
      connectionTimeoutMillis: CONNECT_TIMEOUT_MS,
      statement_timeout: STATEMENT_TIMEOUT_MS,
      idleTimeoutMillis: 30000,
    });
    // An idle client that loses its connection must not take the process down.
    this.#pool.on('error', (error) => this.#errorLog(`database: idle client error: ${error.message}`));
  }

  #text(sql) {
    let text = this.#texts.get(sql);
    if (!text) {
      text = numbered(sql);
      this.#texts.set(sql, text);
    }
    return text;
  }

  async #query(client, sql, params) {
    try {
      return await client.query(this.#text(sql), params);
    } catch (error) {
      throw unavailableOr(error);
    }
  }

  #executor(client) {
    return {
      all: async (sql, params = []) => (await this.#query(client, sql, params)).rows,
      get: async (sql, params = []) => (await this.#query(client, sql, params)).rows[0],
      run: async (sql, params = []) => ({ changes: (await this.#query(client, sql, params)).rowCount }),
      forUpdate: ' FOR UPDATE',
      lockTournaments: async () => {
        await this.#query(client, 'SELECT pg_advisory_xact_lock(?)', [TOURNAMENT_LOCK_KEY]);
      },
    };
  }

  async #connect() {
    try {
      return await this.#pool.connect();
    } catch (error) {
      throw unavailableOr(error);
    }
  }

  async migrate() {
    const client = await this.#connect();
    try {
      await client.query('SELECT pg_advisory_lock($1)', [TOURNAMENT_LOCK_KEY + 1]);
      await client.query(SCHEMA_POSTGRES);
    } finally {
      await client.query('SELECT pg_advisory_unlock($1)', [TOURNAMENT_LOCK_KEY + 1]).catch(() => {});
      client.release();
    }
  }

  async all(sql, params = []) {
    return (await this.#query(this.#pool, sql, params)).rows;
  }

  async get(sql, params = []) {
    return (await this.#query(this.#pool, sql, params)).rows[0];
  }

  async run(sql, params = []) {
    return { changes: (await this.#query(this.#pool, sql, params)).rowCount };
  }

  // A client checked out of the pool has no error listener of the pool's; a
  // server restart would raise an unhandled 'error' on it and end the
  // process. This one listens for the whole checkout and hands a broken
  // client back with its error, so the pool throws it away.
  async transaction(work) {
    const client = await this.#connect();
    let broken = null;
    const onError = (error) => {
      broken = error;
      this.#errorLog(`database: connection lost inside a transaction: ${error.message}`);
    };
    client.on('error', onError);
    try {
      await this.#query(client, 'BEGIN');
      const result = await work(this.#executor(client));
      await this.#query(client, 'COMMIT');
      return result;
    } catch (error) {
      if (!broken && !isConnectionFailure(error) && !(error instanceof DatabaseUnavailable)) {
        await client.query('ROLLBACK').catch((rollbackError) => { broken = rollbackError; });
      } else {
        broken ??= error;
      }
      throw unavailableOr(error);
    } finally {
      client.removeListener('error', onError);
      // A client that failed must not go back to the pool; it may still emit
      // an error as it dies, which this keeps from becoming unhandled.
      if (broken) client.on('error', () => {});
      client.release(broken ?? undefined);
    }
  }

  async ping() {
    return (await this.get('SELECT 1 AS ok')) !== undefined;
  }

  async close() {
    await this.#pool.end();
  }
}
