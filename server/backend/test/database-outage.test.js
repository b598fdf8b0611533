import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import pg from 'pg';
import { BackendProcess } from './support/BackendProcess.js';
import { Client } from './support/Client.js';

const run = promisify(execFile);
const restartCommand = process.env.TEST_POSTGRES_RESTART;
const WORKERS = 10;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Ten clients each sign up new players and buy a paddle with them, over and
// over, while `outage` takes the database away. Every answer must be 200 or
// 503, the process must stay up, and every acknowledged purchase must be
// there afterwards.
async function underLoad(outage) {
  const backend = await BackendProcess.start({ LOG_REQUESTS: '0' });
  const client = new Client(backend.url);
  const statuses = new Map();
  const acknowledged = [];
  const transportErrors = [];
  let stop = false;
  let serial = 0;
  const count = (status) => statuses.set(status, (statuses.get(status) ?? 0) + 1);
  const worker = async (w) => {
    while (!stop) {
      const fbId = `outage-${w}-${serial += 1}`;
      try {
        const providerToken = await client.facebookToken(fbId, fbId);
        const login = await client.post('login', client.loginBody(fbId, fbId), undefined, { 'x-facebook-access-token': providerToken });
        count(login.status);
        if (login.status !== 200) continue;
        const token = login.json.data.access_token;
        const bought = await client.post('buy-paddle', { paddle_shortCode: 'paddle_2' }, token);
        count(bought.status);
        if (bought.status === 200 && bought.json.status) acknowledged.push({ token, id: login.json.data.user.id });
      } catch (error) {
        transportErrors.push(error.cause?.code ?? error.message);
        await sleep(20);
      }
    }
  };
  try {
    const workers = Array.from({ length: WORKERS }, (_, w) => worker(w));
    await sleep(500);
    await outage(backend);
    // Load goes on until the database answers again, and a little longer.
    const deadline = Date.now() + 20000;
    while ((await client.request('GET', '/health')).status !== 200) {
      assert.ok(Date.now() < deadline, 'the backend recovers without a restart');
      await sleep(100);
    }
    await sleep(500);
    stop = true;
    await Promise.all(workers);

    assert.equal(backend.exited, false, `the backend is still running:\n${backend.output.slice(-2000)}`);
    assert.deepEqual(transportErrors, [], 'no request lost its connection');
    assert.deepEqual([...statuses.keys()].filter((status) => status !== 200 && status !== 503), [],
      `answers: ${JSON.stringify([...statuses])}`);
    assert.ok((statuses.get(503) ?? 0) > 0, 'requests meet the outage and are answered 503');
    assert.ok(acknowledged.length > WORKERS, 'work was acknowledged around the outage');
    for (const { token, id } of acknowledged) {
      const profile = await client.get('get-profile', token);
      assert.equal(profile.status, 200);
      assert.equal(profile.json.data.user.id, id);
      assert.equal(profile.json.data.user.coins, 900, 'the acknowledged purchase and its price are kept');
      const { paddles } = (await client.get('get-shop', token)).json.data;
      assert.equal(paddles.find((p) => p.shortcode === 'paddle_2').isPurchased, true);
    }
    const after = await client.signIn('outage-after', 'After');
    assert.equal((await client.post('buy-paddle', { paddle_shortCode: 'paddle_3' }, after.token)).json.status, true);
  } finally {
    stop = true;
    await backend.stop();
  }
}

test('a PostgreSQL restart under load: 503 while it is away, recovery without a restart, no acknowledged write lost',
  { skip: !restartCommand && 'needs the throw-away PostgreSQL server (TEST_POSTGRES_RESTART)' }, async () => {
    await underLoad(() => run(restartCommand));
  });

test('PostgreSQL ending every connection of the backend under load is survived the same way',
  { skip: !process.env.TEST_DATABASE_URL && 'needs PostgreSQL' }, async () => {
    await underLoad(async () => {
      const admin = new pg.Client({ connectionString: process.env.TEST_DATABASE_URL });
      await admin.connect();
      try {
        for (let round = 0; round < 5; round += 1) {
          await admin.query(`SELECT pg_terminate_backend(pid) FROM pg_stat_activity
                             WHERE datname LIKE 'backend_test_%' AND pid <> pg_backend_pid()`);
          await sleep(100);
        }
      } finally {
        await admin.end();
      }
    });
  });
