import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import crypto from 'node:crypto';
import { fileURLToPath } from 'node:url';
import pg from 'pg';
import Database from 'better-sqlite3';

const MAIN = fileURLToPath(new URL('../../src/main.js', import.meta.url));
const START_TIMEOUT_MS = 15000;

// With TEST_DATABASE_URL set each server gets a database of its own on that
// PostgreSQL server; otherwise a SQLite file in a fresh data directory.
async function administer(statement) {
  const admin = new pg.Client({ connectionString: process.env.TEST_DATABASE_URL });
  await admin.connect();
  try {
    await admin.query(statement);
  } finally {
    await admin.end();
  }
}

async function freshDatabase() {
  if (!process.env.TEST_DATABASE_URL) return null;
  const name = `backend_test_${crypto.randomBytes(6).toString('hex')}`;
  await administer(`CREATE DATABASE ${name}`);
  const url = new URL(process.env.TEST_DATABASE_URL);
  url.pathname = `/${name}`;
  return { name, url: url.toString() };
}

// The real service as a child process on loopback.
export class BackendProcess {
  url;
  lines = [];
  #child;
  #dataDir;
  #database = null;
  #spawnWith;

  // fileLimit: the child's limit of open files (ulimit -n).
  static async start(env = {}, { fileLimit } = {}) {
    const backend = new BackendProcess();
    await backend.#start(env, fileLimit);
    return backend;
  }

  async #start(extraEnv, fileLimit) {
    this.#dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'backend-test-'));
    this.#database = await freshDatabase();
    this.#spawnWith = { extraEnv, fileLimit };
    await this.#spawn(extraEnv, fileLimit);
  }

  async #spawn(extraEnv, fileLimit) {
    this.lines = [];
    const env = { ...process.env, ...extraEnv };
    delete env.DATABASE_URL;
    if (this.#database) env.DATABASE_URL = this.#database.url;
    const args = [MAIN, '--port', '0', '--data-dir', this.#dataDir];
    this.#child = fileLimit === undefined
      ? spawn(process.execPath, args, { env, stdio: ['ignore', 'pipe', 'pipe'] })
      : spawn('/bin/sh', ['-c', `ulimit -n ${Number(fileLimit)} && exec "$0" "$@"`, process.execPath, ...args],
        { env, stdio: ['ignore', 'pipe', 'pipe'] });
    const collect = (stream) => {
      let rest = '';
      stream.setEncoding('utf8');
      stream.on('data', (chunk) => {
        const parts = (rest + chunk).split('\n');
        rest = parts.pop();
        this.lines.push(...parts);
      });
    };
    collect(this.#child.stdout);
    collect(this.#child.stderr);
    this.url = await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`backend did not start:\n${this.lines.join('\n')}`)), START_TIMEOUT_MS);
      const look = () => {
        const line = this.lines.find((text) => text.startsWith('listening on '));
        if (line) {
          clearTimeout(timer);
          resolve(line.slice('listening on '.length).trim());
        }
      };
      this.#child.stdout.on('data', () => setImmediate(look));
      this.#child.on('exit', (code) => {
        clearTimeout(timer);
        reject(new Error(`backend exited with ${code}:\n${this.lines.join('\n')}`));
      });
    });
  }

  // Runs one statement straight on the backend's database ('?' placeholders)
  // and resolves with its rows: for setting up a player's balance the way an
  // operator would, or for reading what was stored.
  async sql(statement, params = []) {
    if (this.#database) {
      const client = new pg.Client({ connectionString: this.#database.url });
      await client.connect();
      try {
        let n = 0;
        return (await client.query(statement.replace(/\?/g, () => `$${++n}`), params)).rows;
      } finally {
        await client.end();
      }
    }
    const db = new Database(path.join(this.#dataDir, 'backend.db'));
    try {
      db.pragma('busy_timeout = 5000');
      const prepared = db.prepare(statement);
      return prepared.reader ? prepared.all(params) : (prepared.run(params), []);
    } finally {
      db.close();
    }
  }

  get databaseKind() {
    return this.#database ? 'postgres' : 'sqlite';
  }

  get pid() {
    return this.#child.pid;
  }

  get exited() {
    return this.#child.exitCode !== null || this.#child.signalCode !== null;
  }

  get output() {
    return this.lines.join('\n');
  }

  // Stops the process (SIGTERM) and starts it again on the same database;
  // resolves with the exit code of the first.
  async restart() {
    const exited = new Promise((resolve) => this.#child.once('exit', (code) => resolve(code)));
    this.#child.kill('SIGTERM');
    const code = await exited;
    await this.#spawn(this.#spawnWith.extraEnv, this.#spawnWith.fileLimit);
    return code;
  }

  // Sends SIGTERM and resolves with the exit code.
  async stop() {
    if (!this.#child || this.#child.exitCode !== null) return this.#child?.exitCode;
    const exited = new Promise((resolve) => this.#child.once('exit', (code) => resolve(code)));
    this.#child.kill('SIGTERM');
    const killer = setTimeout(() => this.#child.kill('SIGKILL'), 5000);
    const code = await exited;
    clearTimeout(killer);
    fs.rmSync(this.#dataDir, { recursive: true, force: true });
    if (this.#database) await administer(`DROP DATABASE IF EXISTS ${this.#database.name}`);
    return code;
  }
}
