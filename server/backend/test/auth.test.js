import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { BackendProcess } from './support/BackendProcess.js';
import { Client } from './support/Client.js';

let backend;
let client;
before(async () => {
  backend = await BackendProcess.start();
  client = new Client(backend.url);
});
after(async () => {
  await backend.stop();
});

const PROTECTED = [
  ['GET', 'get-shop'], ['GET', 'get-profile'], ['GET', 'get-leaderboard'],
  ['POST', 'buy-character'], ['POST', 'select-character'], ['POST', 'buy-outfit'], ['POST', 'select-outfit'],
  ['POST', 'buy-paddle'], ['POST', 'select-paddle'], ['POST', 'update-profile'], ['POST', 'update-score'],
  ['POST', 'delete-profile'], ['POST', 'logout'], ['POST', 'start-tournament'],
];

test('every endpoint but login answers 401 with JSON to a missing, empty or unknown token', async () => {
  for (const basePath of ['/api/user/', '/velbrook/api/']) {
    for (const [method, endpoint] of PROTECTED) {
      for (const headers of [{}, { authorization: 'Bearer ' }, { authorization: 'Bearer not-a-token' }, { authorization: 'Basic abc' }]) {
        const answer = await client.request(method, basePath + endpoint, {
          headers, body: method === 'POST' ? { coins: 1 } : undefined,
        });
        assert.equal(answer.status, 401, `${method} ${basePath}${endpoint} ${JSON.stringify(headers)}`);
        assert.equal(answer.json.status, false);
        assert.equal(answer.json.data, null);
      }
    }
  }
});

test('login needs the provider token of the player that the body names', async () => {
  const body = client.loginBody('5001', 'Bea');
  const annToken = await client.facebookToken('5002', 'Ann');
  const cases = [
    [{}, 401],
    [{ 'x-facebook-access-token': 'made-up' }, 401],
    [{ 'x-apple-identity-token': 'a.b.c' }, 401],
    [{ 'x-facebook-access-token': annToken }, 403],
    [{ 'x-facebook-access-token': annToken, 'x-apple-identity-token': 'a.b.c' }, 400],
  ];
  for (const [headers, status] of cases) {
    const answer = await client.post('login', body, undefined, headers);
    assert.equal(answer.status, status, JSON.stringify(Object.keys(headers)));
    assert.equal(answer.json.status, false);
  }
  const bea = await client.facebookToken('5001', 'Bea');
  assert.equal((await client.post('login', body, undefined, { 'x-facebook-access-token': bea })).status, 200);
});

test('an Apple identity token signs in its own user only, and cannot take over a Facebook player', async () => {
  const signedIn = await client.appleAuthorize('000777.abc.0777', 'Cleo');
  const apple = { 'x-apple-identity-token': signedIn.identity_token };
  const own = await client.post('login', client.loginBody('000777.abc.0777', 'Cleo'), undefined, apple);
  assert.equal(own.status, 200);
  assert.equal(own.json.data.user.name, 'Cleo');
  assert.equal((await client.post('login', client.loginBody('000778.abc.0778', 'Cleo'), undefined, apple)).status, 403);

  const tampered = signedIn.identity_token.replace(/\.([^.]+)\./, (_, payload) => {
    const claims = JSON.parse(Buffer.from(payload, 'base64url'));
    return `.${Buffer.from(JSON.stringify({ ...claims, sub: '5001' })).toString('base64url')}.`;
  });
  assert.equal((await client.post('login', client.loginBody('5001', 'x'), undefined, { 'x-apple-identity-token': tampered })).status, 401);

  await client.signIn('6001', 'Dan');
  const clash = await client.appleAuthorize('6001', 'Mallory');
  const answer = await client.post('login', client.loginBody('6001', 'Mallory'), undefined,
    { 'x-apple-identity-token': clash.identity_token });
  assert.equal(answer.status, 403, 'an fb_id belongs to the provider it first signed in with');
});

test('a body that names another player is refused and changes nothing', async () => {
  const eve = await client.signIn('7001', 'Eve');
  const fay = await client.signIn('7002', 'Fay');
  const deleteOther = await client.post('delete-profile', { player_id: fay.user.id, token: null }, eve.token);
  assert.equal(deleteOther.status, 403);
  assert.equal((await client.get('get-profile', fay.token)).status, 200);
  assert.equal((await client.get('get-profile', eve.token)).status, 200);

  const startAsOther = await client.post('start-tournament', { user_id: fay.user.id, name: 'Fay', image: '1' }, eve.token);
  assert.equal(startAsOther.status, 403);
  const own = await client.post('start-tournament', { user_id: eve.user.id, name: 'Eve', image: '4' }, eve.token);
  assert.equal(own.status, 200);
  assert.deepEqual(own.json.data.qf_players.map((p) => p.user_id), [eve.user.id]);
});

test('the request log names method, path and status but never a token or a login body', async () => {
  const providerToken = await client.facebookToken('8001', 'Gus');
  const login = await client.post('login', client.loginBody('8001', 'Gus'), undefined, { 'x-facebook-access-token': providerToken });
  const token = login.json.data.access_token;
  await client.get('get-shop', token);
  await client.request('GET', `/providers/facebook/me?fields=id,name&access_token=${providerToken}`);
  await new Promise((resolve) => setTimeout(resolve, 200));
  const log = backend.output;
  assert.match(log, /POST \/api\/user\/login 200/);
  assert.match(log, /GET \/api\/user\/get-shop 200/);
  for (const secret of [token, providerToken, '8001@players.invalid']) {
    assert.ok(!log.includes(secret), `the log must not hold ${secret.slice(0, 6)}...`);
  }
});

test('a bearer token stops working when its lifetime is over', async () => {
  const shortLived = await BackendProcess.start({ ACCESS_TOKEN_LIFETIME_S: '1' });
  try {
    const local = new Client(shortLived.url);
    const { token } = await local.signIn('8101', 'Ida');
    assert.equal((await local.get('get-shop', token)).status, 200);
    await new Promise((resolve) => setTimeout(resolve, 1100));
    assert.equal((await local.get('get-shop', token)).status, 401);
    const socket = local.socket(token);
    const error = await new Promise((resolve) => {
      socket.once('connect', () => resolve(null));
      socket.once('connect_error', resolve);
    });
    socket.disconnect();
    assert.ok(error, 'nor does it open a tournament connection');
  } finally {
    await shortLived.stop();
  }
});
