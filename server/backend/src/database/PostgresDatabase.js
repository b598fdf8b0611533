import pg from 'pg';
import { SCHEMA_POSTGRES } from './schema.js';

// Queries are written with '?' placeholders, shared with the SQLite store;
// PostgreSQL wants $1, $2 ...
function numbered(sql) {
  let n = 0;
  return sql.replace(/\?/g, () => `$${++n}`);
}

const TOURNAMENT_LOCK_KEY = 7301;

export class PostgresDatabase {
  kind = 'postgres';
  #pool;
  #texts = new Map();

  constructor(connectionString) {
    this.#pool = new pg.Pool({ connectionString, max: 10 });
    // An idle client that loses its connection must not take the process down.
    this.#pool.on('error', (error) => console.error(`database: idle client error: ${error.message}`));
  }

  #text(sql) {
    let text = this.#texts.get(sql);
    if (!text) {
      text = numbered(sql);
      this.#texts.set(sql, text);
    }
    return text;
  }

  #executor(client) {
    return {
      all: async (sql, params = []) => (await client.query(this.#text(sql), params)).rows,
      get: async (sql, params = []) => (await client.query(this.#text(sql), params)).rows[0],
      run: async (sql, params = []) => ({ changes: (await client.query(this.#text(sql), params)).rowCount }),
      forUpdate: ' FOR UPDATE',
      lockTournaments: async () => {
        await client.query('SELECT pg_advisory_xact_lock($1)', [TOURNAMENT_LOCK_KEY]);
      },
    };
  }

  async migrate() {
    const client = await this.#pool.connect();
    try {
      await client.query('SELECT pg_advisory_lock($1)', [TOURNAMENT_LOCK_KEY + 1]);
      await client.query(SCHEMA_POSTGRES);
    } finally {
      await client.query('SELECT pg_advisory_unlock($1)', [TOURNAMENT_LOCK_KEY + 1]).catch(() => {});
      client.release();
    }
  }

  async all(sql, params = []) {
    return (await this.#pool.query(this.#text(sql), params)).rows;
  }

  async get(sql, params = []) {
    return (await this.#pool.query(this.#text(sql), params)).rows[0];
  }

  async run(sql, params = []) {
    return { changes: (await this.#pool.query(this.#text(sql), params)).rowCount };
  }

  async transaction(work) {
    const client = await this.#pool.connect();
    try {
      await client.query('BEGIN');
      const result = await work(this.#executor(client));
      await client.query('COMMIT');
      return result;
    } catch (error) {
      await client.query('ROLLBACK').catch(() => {});
      throw error;
    } finally {
      client.release();
    }
  }

  async ping() {
    return (await this.get('SELECT 1 AS ok')) !== undefined;
  }

  async close() {
    await this.#pool.end();
  }
}
