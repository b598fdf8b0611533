// Load benchmark of the backend: virtual players sign in ("login") and then
// load their shop ("get-shop"), over and over. Requests are started on a
// fixed schedule (open loop, like wrk2), so a slow answer cannot hold back
// the next request and each latency is measured from the moment its request
// was due. Starts its own backend on loopback: SQLite in a temporary folder,
// or PostgreSQL when DATABASE_URL is set.
//
//   node bench/backend/login_then_shop.js [--rate 1000] [--duration 20] [--players 200]
//                                         [--target-p99-ms 20] [--server-log FILE]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { fileURLToPath } from 'node:url';

const { values: options } = parseArgs({
  options: {
    rate: { type: 'string', default: '1000' },
    duration: { type: 'string', default: '20' },
    players: { type: 'string', default: '200' },
    'target-p99-ms': { type: 'string', default: '20' },
    'server-log': { type: 'string' },
  },
});
const rate = Number(options.rate);
const durationMs = Number(options.duration) * 1000;
const playerCount = Number(options.players);
const targetP99 = Number(options['target-p99-ms']);
const WARM_UP_MS = 2000;

const main = fileURLToPath(new URL('../../server/backend/src/main.js', import.meta.url));
const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'backend-bench-'));

function startBackend() {
  const logFile = options['server-log'];
  const args = [main, '--port', '0', '--data-dir', dataDir, ...(logFile ? [] : ['--quiet'])];
  const child = spawn(process.execPath, args, { stdio: ['ignore', 'pipe', 'inherit'], env: process.env });
  const log = logFile ? fs.createWriteStream(logFile) : null;
  return new Promise((resolve, reject) => {
    let output = '';
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (chunk) => {
      log?.write(chunk);
      if (output.includes('listening on ')) return;
      output += chunk;
      const match = /listening on http:\/\/([^:]+):(\d+)/.exec(output);
      if (match) resolve({ child, host: match[1], port: Number(match[2]) });
    });
    child.on('exit', (code) => reject(new Error(`backend exited with ${code}`)));
  });
}

const { child, host, port } = await startBackend();
const agent = new http.Agent({ keepAlive: true, maxSockets: 256 });

function send(method, requestPath, headers, body) {
  // A known length keeps the body in the request's own segment (no chunking).
  const allHeaders = body === undefined ? headers : { ...headers, 'content-length': Buffer.byteLength(body) };
  return new Promise((resolve, reject) => {
    const request = http.request({ host, port, method, path: requestPath, headers: allHeaders, agent }, (response) => {
      let text = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => { text += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, text }));
    });
    request.on('error', reject);
    request.end(body);
  });
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];

try {
  const players = [];
  for (let i = 0; i < playerCount; i += 1) {
    const fbId = `bench-${i}`;
    const signIn = await send('POST', '/providers/facebook/login', { 'content-type': 'application/json' },
      JSON.stringify({ id: fbId, name: `Bench ${i}` }));
    players.push({
      providerToken: JSON.parse(signIn.text).access_token,
      loginBody: JSON.stringify({
        fb_id: fbId, email: `${fbId}@bench.invalid`, name: `Bench ${i}`,
        avatar: 1, coins: 1000, experience_points: 100, link_account: false,
      }),
      token: null,
      busy: false,
    });
  }

  const latencies = { login: [], 'get-shop': [] };
  let failures = 0;
  let skipped = 0;
  let sent = 0;
  let next = 0;
  const start = performance.now();
  const measureFrom = start + WARM_UP_MS;
  const end = measureFrom + durationMs;

  // One step of one player: login when it holds no token, else get-shop.
  function step(player, dueAt) {
    player.busy = true;
    const login = player.token === null;
    const request = login
      ? send('POST', '/api/user/login', {
        'content-type': 'application/json', authorization: 'Bearer ', 'x-facebook-access-token': player.providerToken,
      }, player.loginBody)
      : send('GET', '/api/user/get-shop', { authorization: `Bearer ${player.token}`, 'content-type': 'application/json' });
    request.then(({ status, text }) => {
      const took = performance.now() - dueAt;
      if (status !== 200) failures += 1;
      if (login) player.token = status === 200 ? JSON.parse(text).data.access_token : null;
      else player.token = null;
      if (dueAt >= measureFrom) latencies[login ? 'login' : 'get-shop'].push(took);
    }, () => { failures += 1; player.token = null; })
      .finally(() => { player.busy = false; });
  }

  await new Promise((resolve) => {
    const tick = () => {
      const now = performance.now();
      const due = Math.floor(((Math.min(now, end) - start) * rate) / 1000);
      while (sent < due) {
        const dueAt = start + (sent * 1000) / rate;
        sent += 1;
        const player = players[next++ % players.length];
        if (player.busy) { skipped += 1; continue; }
        step(player, dueAt);
      }
      if (now >= end) resolve();
      else setImmediate(tick);
    };
    tick();
  });
  while (players.some((player) => player.busy)) await new Promise((resolve) => setTimeout(resolve, 10));

  const all = [...latencies.login, ...latencies['get-shop']].sort((a, b) => a - b);
  const done = all.length;
  const line = (name, values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const f = (p) => percentile(sorted, p).toFixed(2);
    return `  ${name.padEnd(9)} n ${String(sorted.length).padStart(6)}   p50 ${f(0.5)}   p90 ${f(0.9)}   p99 ${f(0.99)}   max ${sorted[sorted.length - 1].toFixed(2)} ms`;
  };
  const p99 = percentile(all, 0.99);
  console.log(`backend bench (${process.env.DATABASE_URL ? 'postgres' : 'sqlite'}): login then get-shop at ${rate} req/s for ${durationMs / 1000} s, ${playerCount} players`);
  console.log(`  achieved  ${(done / (durationMs / 1000)).toFixed(0)} req/s   failures ${failures}   skipped (player still waiting) ${skipped}`);
  console.log(line('login', latencies.login));
  console.log(line('get-shop', latencies['get-shop']));
  console.log(line('all', all));
  const met = p99 < targetP99 && failures === 0 && done >= 0.95 * rate * (durationMs / 1000);
  console.log(`  target    p99 < ${targetP99} ms at ${rate} req/s: ${met ? 'met' : 'NOT met'}`);
  process.exitCode = met ? 0 : 1;
} finally {
  agent.destroy();
  child.kill('SIGTERM');
  await new Promise((resolve) => child.once('exit', resolve));
  fs.rmSync(dataDir, { recursive: true, force: true });
}
