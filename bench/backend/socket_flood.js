// One tournament socket sends 20,000 events as fast as it can (and
// reconnects whenever the server drops it) while /health is asked 200 times a
// second; reports /health's latency and how many events the server answered.
// The flooding client runs in a process of its own, so that its work does not
// delay the measuring one.
// Starts its own backend on loopback: SQLite in a temporary folder, or
// PostgreSQL when DATABASE_URL is set.
//
//   node bench/backend/socket_flood.js [--events 20000] [--health-rate 200] [--target-p99-ms 20]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { parseArgs } from 'node:util';
import { fileURLToPath } from 'node:url';

const require = createRequire(new URL('../../server/backend/package.json', import.meta.url));
const { io } = require('socket.io-client');

const { values: options } = parseArgs({
  options: {
    flooder: { type: 'string' },
    events: { type: 'string', default: '20000' },
    'health-rate': { type: 'string', default: '200' },
    'target-p99-ms': { type: 'string', default: '20' },
  },
});
const eventCount = Number(options.events);
const healthRate = Number(options['health-rate']);
const targetP99 = Number(options['target-p99-ms']);

// The flooding process: argument base|token|tournament JSON; prints its counts.
async function flood({ base, token, tournament }) {
  const socket = io(base, { auth: { token }, transports: ['websocket'], reconnection: false });
  let answered = 0;
  let refused = 0;
  let disconnects = 0;
  let finished = false;
  socket.on('disconnect', () => {
    disconnects += 1;
    if (!finished) setTimeout(() => socket.connect(), 20);
  });
  await new Promise((resolve) => socket.once('connect', resolve));
  const started = performance.now();
  for (let sent = 0; sent < eventCount;) {
    for (let i = 0; i < 200 && sent < eventCount; i += 1, sent += 1) {
      socket.emit('joining', tournament, (ack) => {
        if (ack?.message === 'Too many events') refused += 1;
        else answered += 1;
      });
    }
    await new Promise((resolve) => setImmediate(resolve));
  }
  // Whatever the client still buffers goes out over the reconnections.
  const deadline = performance.now() + 15000;
  while (socket.sendBuffer.length > 0 && performance.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 20));
  const took = performance.now() - started;
  finished = true;
  socket.disconnect();
  console.log(JSON.stringify({ answered, refused, disconnects, took, unsent: socket.sendBuffer.length }));
}

if (options.flooder) {
  await flood(JSON.parse(options.flooder));
  process.exit(0);
}

const main = fileURLToPath(new URL('../../server/backend/src/main.js', import.meta.url));
const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'backend-flood-'));
const child = spawn(process.execPath, [main, '--port', '0', '--data-dir', dataDir, '--quiet'],
  { stdio: ['ignore', 'pipe', 'inherit'], env: process.env });
const base = await new Promise((resolve, reject) => {
  let output = '';
  child.stdout.setEncoding('utf8');
  child.stdout.on('data', (chunk) => {
    output += chunk;
    const match = /listening on (http:\/\/\S+)/.exec(output);
    if (match) resolve(match[1]);
  });
  child.on('exit', (code) => reject(new Error(`backend exited with ${code}`)));
});
const { hostname, port } = new URL(base);
const agent = new http.Agent({ keepAlive: true, maxSockets: 32 });

function send(method, requestPath, headers = {}, body = undefined) {
  return new Promise((resolve, reject) => {
    const all = body === undefined ? headers : { ...headers, 'content-type': 'application/json', 'content-length': Buffer.byteLength(body) };
    const request = http.request({ hostname, port, method, path: requestPath, headers: all, agent }, (response) => {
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
  const providerToken = JSON.parse((await send('POST', '/providers/facebook/login', {},
    JSON.stringify({ id: 'flood', name: 'Flood' }))).text).access_token;
  const login = JSON.parse((await send('POST', '/api/user/login', { 'x-facebook-access-token': providerToken }, JSON.stringify({
    fb_id: 'flood', email: 'flood@bench.invalid', name: 'Flood', avatar: 1, coins: 1000, experience_points: 100, link_account: false,
  }))).text);
  const token = login.data.access_token;
  const tournament = JSON.parse((await send('POST', '/api/user/start-tournament', { authorization: `Bearer ${token}` },
    JSON.stringify({ user_id: 0, name: 'Flood', image: '1' }))).text).data;

  const latencies = [];
  let flooding = true;
  const health = (async () => {
    const start = performance.now();
    for (let i = 0; flooding; i += 1) {
      const dueAt = start + (i * 1000) / healthRate;
      const wait = dueAt - performance.now();
      if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
      send('GET', '/health').then(() => latencies.push(performance.now() - dueAt), () => latencies.push(Infinity));
    }
  })();

  const flooder = spawn(process.execPath, [fileURLToPath(import.meta.url), '--events', String(eventCount),
    '--flooder', JSON.stringify({ base, token, tournament })], { stdio: ['ignore', 'pipe', 'inherit'] });
  let floodOutput = '';
  flooder.stdout.setEncoding('utf8');
  flooder.stdout.on('data', (chunk) => { floodOutput += chunk; });
  await new Promise((resolve) => flooder.once('exit', resolve));
  flooding = false;
  await health;
  const { answered, refused, disconnects, took, unsent } = JSON.parse(floodOutput);

  const sorted = latencies.sort((a, b) => a - b);
  const p99 = percentile(sorted, 0.99);
  console.log(`backend socket flood (${process.env.DATABASE_URL ? 'postgres' : 'sqlite'}): ${eventCount} "joining" events from one socket in ${(took / 1000).toFixed(1)} s`);
  console.log(`  events    handled ${answered}   refused "Too many events" ${refused}   disconnected ${disconnects} times   never sent ${unsent}`);
  console.log(`  /health   n ${sorted.length}   p50 ${percentile(sorted, 0.5).toFixed(2)}   p99 ${p99.toFixed(2)}   max ${sorted.at(-1).toFixed(2)} ms`);
  console.log(`  target    /health p99 < ${targetP99} ms during the flood: ${p99 < targetP99 ? 'met' : 'NOT met'}`);
  process.exitCode = p99 < targetP99 ? 0 : 1;
} finally {
  agent.destroy();
  child.kill('SIGTERM');
  await new Promise((resolve) => child.once('exit', resolve));
  fs.rmSync(dataDir, { recursive: true, force: true });
}
