import { test } from 'node:test';
import assert from 'node:assert/strict';
import net from 'node:net';
import http from 'node:http';
import { BackendProcess } from './support/BackendProcess.js';
import { Client } from './support/Client.js';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function connect(url) {
  const { hostname, port } = new URL(url);
  return new Promise((resolve, reject) => {
    const socket = net.connect(Number(port), hostname, () => resolve(socket));
    socket.once('error', reject);
  });
}

// Resolves with the ms until the server closes the socket, or null when it
// is still open after `withinMs`.
function closedWithin(socket, withinMs) {
  const started = Date.now();
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(null), withinMs);
    const done = () => {
      clearTimeout(timer);
      resolve(Date.now() - started);
    };
    if (socket.destroyed || socket.readableEnded) return done();
    socket.on('error', () => {});
    socket.once('close', done);
    socket.resume();
    return undefined;
  });
}

// Raw HTTP on one socket: writes `head`, resolves with everything read once
// the server closes the connection or `waitMs` passed.
function rawExchange(socket, waitMs) {
  let text = '';
  socket.setEncoding('utf8');
  socket.on('data', (chunk) => { text += chunk; });
  return closedWithin(socket, waitMs).then((closedAfter) => ({ text, closedAfter }));
}

test('SIGTERM with requests in flight on kept-alive connections: they are answered with Connection: close, and the process exits 0 within 5 s', async () => {
  const backend = await BackendProcess.start();
  const client = new Client(backend.url);
  const { token } = await client.signIn('20001', 'Sig');
  const body = JSON.stringify({ avatar: 3 });
  const head = `POST /api/user/update-profile HTTP/1.1\r\nHost: x\r\nConnection: keep-alive\r\n`
    + `Authorization: Bearer ${token}\r\nContent-Type: application/json\r\nContent-Length: ${body.length}\r\n\r\n`;

  // One connection kept alive after an answer, one with a request whose body
  // is still on its way, one whose body never comes.
  const idle = await connect(backend.url);
  idle.write('GET /health HTTP/1.1\r\nHost: x\r\nConnection: keep-alive\r\n\r\n');
  const idleExchange = rawExchange(idle, 8000);
  const inFlight = await connect(backend.url);
  inFlight.write(head);
  const inFlightExchange = rawExchange(inFlight, 8000);
  const stuck = await connect(backend.url);
  stuck.write(head);
  const stuckExchange = rawExchange(stuck, 8000);
  await sleep(200);

  const started = Date.now();
  const exit = backend.stop();
  await sleep(300);
  inFlight.write(body);
  const code = await exit;
  const took = Date.now() - started;
  assert.equal(code, 0);
  assert.ok(took < 5000, `exited after ${took} ms`);

  const answered = await inFlightExchange;
  assert.match(answered.text, /^HTTP\/1\.1 (200|503) /, 'the request in flight is answered or refused');
  assert.match(answered.text, /connection: close/i);
  assert.notEqual(answered.closedAfter, null, 'and its connection closed');
  assert.notEqual((await idleExchange).closedAfter, null);
  assert.notEqual((await stuckExchange).closedAfter, null, 'a request that never completes does not hold the exit');
});

test('SIGTERM under load: every answer is 200 or 503 and the process exits 0 within 5 s', async () => {
  const backend = await BackendProcess.start({ LOG_REQUESTS: '0' });
  const client = new Client(backend.url);
  const { token } = await client.signIn('20002', 'Load');
  const { hostname, port } = new URL(backend.url);
  const agent = new http.Agent({ keepAlive: true, maxSockets: 20 });
  const statuses = new Set();
  let stop = false;
  const get = () => new Promise((resolve) => {
    const request = http.get({ hostname, port, path: '/api/user/get-shop', agent, headers: { authorization: `Bearer ${token}` } },
      (response) => {
        statuses.add(response.statusCode);
        response.resume();
        response.on('end', resolve);
      });
    request.on('error', () => {
      // Refused once the listener is closed, or a kept-alive socket closed
      // by the server just as a new request was written on it.
      stop = true;
      resolve();
    });
  });
  const workers = Array.from({ length: 20 }, async () => { while (!stop) await get(); });
  await sleep(500);
  const started = Date.now();
  const code = await backend.stop();
  const took = Date.now() - started;
  stop = true;
  await Promise.all(workers);
  agent.destroy();
  assert.equal(code, 0);
  assert.ok(took < 5000, `exited after ${took} ms`);
  assert.deepEqual([...statuses].filter((status) => status !== 200 && status !== 503), []);
});

test('idle, slow-header and kept-alive connections are closed after their time-outs', async () => {
  const backend = await BackendProcess.start({ IDLE_TIMEOUT_MS: '1000', HEADERS_TIMEOUT_MS: '1000', KEEP_ALIVE_TIMEOUT_MS: '500' });
  try {
    const silent = await connect(backend.url);
    const slow = await connect(backend.url);
    const dribble = setInterval(() => slow.write('X'), 200);
    slow.write('GET /health HTTP/1.1\r\nX-Slow: ');
    const kept = await connect(backend.url);
    kept.write('GET /health HTTP/1.1\r\nHost: x\r\nConnection: keep-alive\r\n\r\n');
    const [silentAfter, slowAfter, keptAfter] = await Promise.all(
      [closedWithin(silent, 6000), closedWithin(slow, 6000), closedWithin(kept, 6000)]);
    clearInterval(dribble);
    assert.notEqual(silentAfter, null, 'a connection that sends nothing is closed');
    assert.notEqual(slowAfter, null, 'a connection that never finishes its headers is closed');
    assert.notEqual(keptAfter, null, 'a kept-alive connection with no next request is closed');
  } finally {
    await backend.stop();
  }
});

test('a flood of idle connections beyond the cap neither exhausts the file limit nor locks out later clients', async () => {
  const backend = await BackendProcess.start({ MAX_CONNECTIONS: '100', IDLE_TIMEOUT_MS: '1500', HEADERS_TIMEOUT_MS: '1500' },
    { fileLimit: 256 });
  const sockets = [];
  try {
    for (let i = 0; i < 300; i += 1) sockets.push(await connect(backend.url));
    await sleep(300);
    const open = sockets.filter((socket) => !socket.destroyed && !socket.readableEnded).length;
    assert.ok(open <= 100, `${open} connections held open, the cap is 100`);
    const client = new Client(backend.url);
    const deadline = Date.now() + 8000;
    let health;
    while (Date.now() < deadline) {
      health = await client.request('GET', '/health').catch(() => null);
      if (health?.status === 200) break;
      await sleep(200);
    }
    assert.equal(health?.status, 200, 'new clients get in once the idle ones time out');
    assert.equal(backend.exited, false);
    assert.doesNotMatch(backend.output, /EMFILE/);
  } finally {
    for (const socket of sockets) socket.destroy();
    await backend.stop();
  }
});
