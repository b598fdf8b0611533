import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import net from 'node:net';
import { BackendProcess } from './support/BackendProcess.js';
import { Client } from './support/Client.js';
import { Entrant } from './support/Entrant.js';

const TICKET_SECRET = 'test-ticket-secret-0123456789';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let backend;
let client;
before(async () => {
  backend = await BackendProcess.start({
    PICKLEBALL_ROOMS_TICKET_SECRET: TICKET_SECRET,
    ROOMS_TICKET_TTL_SECONDS: '120',
    SOCKET_EVENTS_PER_SECOND: '5',
    SOCKET_EVENT_BURST: '10',
  });
  client = new Client(backend.url);
});
after(async () => {
  assert.equal(await backend.stop(), 0);
});

function connected(socket) {
  return new Promise((resolve, reject) => {
    socket.once('connect', resolve);
    socket.once('connect_error', reject);
  });
}

// Sends a request's headers, runs `meanwhile` once the server has seen them,
// then sends the body; resolves with the raw answer.
async function withBodyLate(url, path, token, body, meanwhile) {
  const { hostname, port } = new URL(url);
  const socket = net.connect(Number(port), hostname);
  await new Promise((resolve) => socket.once('connect', resolve));
  const text = JSON.stringify(body);
  let answer = '';
  socket.setEncoding('utf8');
  socket.on('data', (chunk) => { answer += chunk; });
  socket.write(`POST ${path} HTTP/1.1\r\nHost: x\r\nConnection: close\r\nAuthorization: Bearer ${token}\r\n`
    + `Content-Type: application/json\r\nContent-Length: ${Buffer.byteLength(text)}\r\n\r\n`);
  await sleep(150);
  await meanwhile();
  socket.write(text);
  await new Promise((resolve) => socket.once('close', resolve));
  return answer;
}

test('a request whose player is deleted before its body arrives is refused with 401 and changes nothing', async () => {
  for (const [path, body] of [['/api/user/update-profile', { avatar: 2 }], ['/api/user/start-tournament', { user_id: 0, name: 'Gone', image: '1' }]]) {
    const doomed = await client.signIn(`30001-${path.length}`, 'Gone');
    const answer = await withBodyLate(backend.url, path, doomed.token, body, async () => {
      const deleted = await client.post('delete-profile', { player_id: 0, token: null }, doomed.token);
      assert.equal(deleted.status, 200);
    });
    assert.match(answer, /^HTTP\/1\.1 401 /, `${path}: ${answer.split('\r\n')[0]}`);
  }
  const witness = await client.signIn('30002', 'Witness');
  const tournament = (await client.post('start-tournament', { user_id: 0, name: 'Witness', image: '1' }, witness.token)).json.data;
  assert.deepEqual(tournament.qf_players.map((p) => p.name).filter((name) => name === 'Gone'), [],
    'no deleted player in the bracket');
});

test('logout closes the tournament sockets opened with that token, and only those', async () => {
  const first = await client.signIn('30101', 'Lou');
  const second = await client.signIn('30101', 'Lou');
  const withFirst = client.socket(first.token);
  const withSecond = client.socket(second.token);
  await Promise.all([connected(withFirst), connected(withSecond)]);
  const closed = new Promise((resolve) => withFirst.once('disconnect', resolve));
  const logout = await client.api('POST', 'logout', { token: first.token, rawBody: 'null' });
  assert.equal(logout.json.status, true);
  assert.equal(await closed, 'io server disconnect');
  await sleep(100);
  assert.equal(withSecond.connected, true, 'the other session stays');
  withSecond.disconnect();
});

test('a tournament socket that floods events is held to its rate and then disconnected', async () => {
  const flooder = await Entrant.signIn(client, '30201', 'Flood');
  await flooder.startTournament();
  await flooder.connect();
  const closed = new Promise((resolve) => flooder.socket.once('disconnect', resolve));
  const answers = await Promise.all(Array.from({ length: 60 }, () =>
    flooder.socket.timeout(3000).emitWithAck('joining', flooder.tournament).catch(() => ({ status: null }))));
  await closed;
  // Answers may be cut off with the connection; the server's log tells what it handled.
  const joined = answers.filter((a) => a.message === 'Joined').length;
  const handled = backend.lines.filter((line) => line.endsWith(`player ${flooder.id} joined`)).length;
  assert.ok(joined <= 10 && handled <= 10, `${joined} answered, ${handled} handled; the burst is 10`);
  assert.match(backend.output, new RegExp(`player ${flooder.id} sent too many events; disconnected`));
  assert.equal((await client.request('GET', '/health')).status, 200);
  await flooder.startTournament(); // the dropped connection gave up its place
  const again = client.socket(flooder.player.token);
  await connected(again);
  assert.equal((await again.timeout(3000).emitWithAck('joining', flooder.tournament)).message, 'Joined',
    'a new connection starts with a full allowance');
  again.disconnect();
});

test('guest-login binds a guest id to its device; the guest token enters tournaments, sockets and rooms but nothing else', async () => {
  const guest = await client.post('guest-login', { player_id: 123456, device_id: 'device-a' });
  assert.equal(guest.status, 200);
  assert.deepEqual(Object.keys(guest.json), ['status', 'message', 'data']);
  assert.deepEqual(Object.keys(guest.json.data), ['user_id', 'access_token']);
  assert.equal(guest.json.data.user_id, 123456);
  const token = guest.json.data.access_token;

  const taken = await client.post('guest-login', { player_id: 123456, device_id: 'device-b' });
  assert.equal(taken.status, 409);
  assert.equal(taken.json.status, false);
  const again = await client.post('guest-login', { player_id: 123456, device_id: 'device-a' });
  assert.equal(again.status, 200, 'the same device signs in again');
  for (const body of [{ player_id: 99, device_id: 'd' }, { player_id: 1000000, device_id: 'd' }, { player_id: 123457 },
    { player_id: '123457', device_id: 'd' }, { player_id: 123457, device_id: '' }]) {
    assert.equal((await client.post('guest-login', body)).status, 400, JSON.stringify(body));
  }
  const player = await client.signIn('30301', 'Signed');
  assert.ok(player.user.id >= 1000000, 'signed-in ids never meet the six-digit guest ids');

  const entered = await client.post('start-tournament', { user_id: 123456, name: 'Guest_123456', image: '1' }, token);
  assert.equal(entered.status, 200);
  assert.equal(entered.json.data.me.user_id, 123456);
  assert.equal((await client.post('start-tournament', { user_id: 654321, name: 'x', image: '1' }, token)).status, 403);
  const entrant = new Entrant(client, { token, user: { id: 123456 } }, 'Guest_123456');
  entrant.tournament = entered.json.data;
  await entrant.connect();
  assert.equal((await entrant.emit('joining', entrant.tournament)).message, 'Joined');
  assert.equal((await entrant.emit('game_won', { type: 'QF' })).status, false, 'judged like anyone\'s claim');
  entrant.disconnect();

  const ticket = await client.get('rooms-ticket', token);
  assert.equal(ticket.status, 200);
  assert.equal(ticket.json.data.user_id, '123456');

  for (const [method, endpoint] of [['GET', 'get-profile'], ['GET', 'get-shop'], ['GET', 'get-leaderboard']]) {
    assert.equal((await client.api(method, endpoint, { token })).status, 403, endpoint);
  }
  for (const [endpoint, body] of [['update-profile', { coins: 5000 }], ['buy-paddle', { paddle_shortCode: 'paddle_2' }],
    ['delete-profile', { player_id: 0, token: null }]]) {
    assert.equal((await client.post(endpoint, body, token)).status, 403, `${endpoint}: a guest's coins stay on its device`);
  }
  assert.equal((await client.api('POST', 'logout', { token, rawBody: 'null' })).json.status, true);
  assert.equal((await client.get('rooms-ticket', token)).status, 401, 'logged out');
});

test('rooms-ticket signs the caller\'s id and expiry under the shared secret', async () => {
  const { token, user } = await client.signIn('30401', 'Tix');
  const answer = await client.get('rooms-ticket', token);
  assert.equal(answer.status, 200);
  assert.deepEqual(Object.keys(answer.json), ['status', 'message', 'data']);
  const { ticket, user_id: uid, expires_at: exp } = answer.json.data;
  assert.deepEqual(Object.keys(answer.json.data), ['ticket', 'user_id', 'expires_at']);
  assert.equal(uid, String(user.id));
  const now = Math.floor(Date.now() / 1000);
  assert.ok(exp >= now + 115 && exp <= now + 121, `expires at ${exp}, now ${now}`);
  const sig = crypto.createHmac('sha256', TICKET_SECRET).update(`v1.${uid}.${exp}`).digest('hex');
  assert.equal(ticket, `v1.${uid}.${exp}.${sig}`);
  assert.equal((await client.get('rooms-ticket', 'forged')).status, 401);
  assert.ok(!backend.output.includes(TICKET_SECRET), 'the secret is never logged');

  const unconfigured = await BackendProcess.start();
  try {
    const local = new Client(unconfigured.url);
    const signedIn = await local.signIn('30402', 'NoTix');
    const refused = await local.get('rooms-ticket', signedIn.token);
    assert.equal(refused.status, 503);
    assert.equal(refused.json.status, false);
    assert.match(refused.json.message, /not configured/);
  } finally {
    await unconfigured.stop();
  }
});

test('the sign-in stand-ins keep a bounded number of sessions for a bounded time and answer 429 when full', async () => {
  const small = await BackendProcess.start({ PROVIDER_SESSION_LIMIT: '20', PROVIDER_SESSION_LIFETIME_S: '1' });
  try {
    const local = new Client(small.url);
    const facebook = (i) => local.request('POST', '/providers/facebook/login', { body: { id: `f${i}`, name: 'F' } });
    const apple = (i) => local.request('POST', '/providers/apple/authorize', { body: { user: `a${i}` } });
    for (const login of [facebook, apple]) {
      const statuses = [];
      for (let i = 0; i < 25; i += 1) statuses.push((await login(i)).status);
      assert.deepEqual(statuses, [...Array(20).fill(200), ...Array(5).fill(429)]);
    }
    const early = (await facebook(0)).json;
    await sleep(1100);
    assert.equal((await facebook(99)).status, 200, 'expired sessions make room');
    assert.equal((await local.request('GET', '/providers/facebook/me', {
      headers: { authorization: `Bearer ${early.access_token}` },
    })).status, 401, 'an old session is gone');
    assert.equal((await apple(99)).status, 200);
  } finally {
    await small.stop();
  }
});
