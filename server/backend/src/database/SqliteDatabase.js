import path from 'node:path';
import fs from 'node:fs';
import Database from 'better-sqlite3';
import { AsyncLock } from './AsyncLock.js';
import { SCHEMA_SQLITE, SQLITE_ADDED_COLUMNS } from './schema.js';

// The embedded database: one file in the data directory. better-sqlite3 is
// synchronous, so a transaction that awaits between statements holds a lock
// that keeps every other query out until it commits.
export class SqliteDatabase {
  kind = 'sqlite';
  #db;
  #statements = new Map();
  #lock = new AsyncLock();

  constructor(dataDir) {
    fs.mkdirSync(dataDir, { recursive: true });
    this.#db = new Database(path.join(dataDir, 'backend.db'));
    this.#db.pragma('journal_mode = WAL');
    this.#db.pragma('synchronous = NORMAL');
    this.#db.pragma('foreign_keys = ON');
    this.#db.pragma('busy_timeout = 5000');
  }

  async migrate() {
    this.#db.exec(SCHEMA_SQLITE);
    for (const [table, column, definition] of SQLITE_ADDED_COLUMNS) {
      const present = this.#db.prepare(`SELECT name FROM pragma_table_info('${table}')`).all().some((row) => row.name === column);
      if (!present) this.#db.exec(`ALTER TABLE ${table} ADD COLUMN ${column} ${definition}`);
    }
  }

  #statement(sql) {
    let statement = this.#statements.get(sql);
    if (!statement) {
      statement = this.#db.prepare(sql);
      this.#statements.set(sql, statement);
    }
    return statement;
  }

  #executor() {
    return {
      all: async (sql, params = []) => this.#statement(sql).all(params),
      get: async (sql, params = []) => this.#statement(sql).get(params),
      run: async (sql, params = []) => ({ changes: this.#statement(sql).run(params).changes }),
      forUpdate: '',
      lockTournaments: async () => {},
    };
  }

  async all(sql, params) {
    if (this.#lock.held) await this.#lock.idle();
    return this.#statement(sql).all(params ?? []);
  }

  async get(sql, params) {
    if (this.#lock.held) await this.#lock.idle();
    return this.#statement(sql).get(params ?? []);
  }

  async run(sql, params) {
    if (this.#lock.held) await this.#lock.idle();
    return { changes: this.#statement(sql).run(params ?? []).changes };
  }

  transaction(work) {
    return this.#lock.run(async () => {
      this.#db.exec('BEGIN IMMEDIATE');
      try {
        const result = await work(this.#executor());
        this.#db.exec('COMMIT');
        return result;
      } catch (error) {
        if (this.#db.inTransaction) this.#db.exec('ROLLBACK');
        throw error;
      }
    });
  }

  async ping() {
    return (await this.get('SELECT 1 AS ok')) !== undefined;
  }

  async close() {
    await this.#lock.idle();
    this.#db.close();
  }
}
