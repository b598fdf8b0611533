import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { BackendProcess } from './support/BackendProcess.js';
import { Client } from './support/Client.js';

let backend;
let client;
let player;
before(async () => {
  backend = await BackendProcess.start();
  client = new Client(backend.url);
  player = await client.signIn('9001', 'Hal');
});
after(async () => {
  await backend.stop();
});

const HOSTILE = `Robert'); DROP TABLE players;-- $(rm -rf /) \`id\` | ; && "quoted" \\ %s %00 <script>`;

async function snapshot(token) {
  return {
    profile: (await client.get('get-profile', token)).json.data.user,
    shop: (await client.get('get-shop', token)).json.data,
  };
}

test('malformed, mistyped, oversized and unknown requests get a 4xx JSON answer and change nothing', async () => {
  const token = player.token;
  const before = await snapshot(token);
  const cases = [
    ['malformed JSON', 'update-profile', { rawBody: '{"coins": 5' }, 400],
    ['trailing garbage', 'update-profile', { rawBody: '{"coins": 5} x' }, 400],
    ['empty JSON body', 'update-profile', { rawBody: '' }, 400],
    ['array body', 'update-profile', { body: [5] }, 400],
    ['string for integer', 'update-profile', { body: { coins: '5' } }, 400],
    ['boolean for integer', 'update-profile', { body: { experience_points: true } }, 400],
    ['null for integer', 'update-profile', { body: { coins: null } }, 400],
    ['too large integer', 'update-profile', { body: { coins: 2 ** 31 } }, 400],
    ['exponent float', 'update-profile', { body: { coins: 1e400 } }, 400],
    ['number for short code', 'buy-character', { body: { character_shortCode: 5 } }, 400],
    ['missing outfit code', 'buy-outfit', { body: { character_shortCode: 'male_1' } }, 400],
    ['extra key', 'buy-paddle', { body: { paddle_shortCode: 'paddle_2', price: 0 } }, 400],
    ['prototype key', 'update-profile', { rawBody: '{"__proto__": {"coins": 1}}' }, 400],
    ['string player id', 'delete-profile', { body: { player_id: '0', token: null } }, 400],
    ['avatar as number', 'start-tournament', { body: { user_id: 0, name: 'x', image: 4 } }, 400],
    ['huge body', 'update-profile', { rawBody: JSON.stringify({ coins: 1, pad: 'x'.repeat(100_000) }) }, 413],
    ['form body', 'update-profile', { rawBody: 'coins=5', headers: { 'content-type': 'application/x-www-form-urlencoded' } }, 415],
    ['unknown endpoint', 'give-me-coins', { body: { coins: 5 } }, 404],
    ['path traversal', '../../etc/passwd', {}, 404],
  ];
  for (const [what, endpoint, options, status] of cases) {
    const answer = await client.api('POST', endpoint, { token, ...options });
    assert.equal(answer.status, status, what);
    assert.equal(answer.json?.status, false, `${what}: a JSON answer`);
    assert.equal(typeof answer.json.message, 'string', what);
  }
  const hugeLogin = await client.api('POST', 'login', { rawBody: `{"fb_id":"${'9'.repeat(100_000)}"}` });
  assert.equal(hugeLogin.status, 413);
  assert.deepEqual(await snapshot(token), before);
});

test('text full of SQL and shell metacharacters is stored and answered verbatim', async () => {
  const fbId = `9002'--;$(id)`;
  const signedIn = await client.facebookToken('9002', 'x');
  const wrongId = await client.post('login', client.loginBody(fbId, HOSTILE), undefined, { 'x-facebook-access-token': signedIn });
  assert.equal(wrongId.status, 403);

  const hostile = await client.signIn('9003', HOSTILE);
  assert.equal(hostile.user.name, HOSTILE);
  const board = await client.get('get-leaderboard', hostile.token);
  assert.equal(board.json.data.myUser.username, HOSTILE);
  assert.ok(board.json.data.users.some((u) => u.username === 'Hal'), 'other players are still there');

  const shortCodes = ["male_1' OR '1'='1", 'paddle_1; DROP TABLE shop_items', '$(touch /tmp/pwned)'];
  for (const code of shortCodes) {
    const answer = await client.post('buy-character', { character_shortCode: code }, hostile.token);
    assert.equal(answer.status, 200);
    assert.equal(answer.json.status, false, code);
    assert.equal((await client.post('select-paddle', { paddle_shortCode: code }, hostile.token)).json.status, false);
  }
  const tournament = await client.post('start-tournament', { user_id: hostile.user.id, name: HOSTILE, image: '' }, hostile.token);
  assert.equal(tournament.json.data.me.name, HOSTILE);
  assert.equal((await client.get('get-shop', hostile.token)).json.data.characters.length, 6);
});

test('a NUL character or a lone surrogate in any text field is refused with 400 and stores nothing', async () => {
  const facebookToken = await client.facebookToken('9101', 'Nul');
  const loginHeaders = { 'x-facebook-access-token': facebookToken };
  const tournamentBefore = (await client.post('start-tournament', { user_id: 0, name: 'Hal', image: '1' }, player.token)).json.data;
  const before = await snapshot(player.token);
  const cases = [
    ['NUL in a login name', 'login', { ...client.loginBody('9101', 'A\u0000B') }, loginHeaders],
    ['lone surrogate in a login e-mail', 'login', { ...client.loginBody('9101', 'Nul'), email: 'x\uD800@players.invalid' }, loginHeaders],
    ['NUL in an fb_id', 'login', client.loginBody('9101\u0000', 'Nul'), loginHeaders],
    ['NUL in a tournament name', 'start-tournament', { user_id: 0, name: 'Cup\u0000', image: '1' }],
    ['lone low surrogate in a tournament name', 'start-tournament', { user_id: 0, name: '\uDC00Cup', image: '1' }],
    ['NUL in a short code', 'buy-character', { character_shortCode: 'male_2\u0000' }],
    ['lone surrogate in a short code', 'select-paddle', { paddle_shortCode: 'paddle_1\uD83D' }],
    ['NUL in an account-deletion token', 'delete-profile', { player_id: 0, token: '\u0000' }],
    ['NUL in a guest device id', 'guest-login', { player_id: 123456, device_id: 'dev\u0000' }],
  ];
  for (const [what, endpoint, body, headers] of cases) {
    const answer = await client.post(endpoint, body, endpoint === 'login' || endpoint === 'guest-login' ? undefined : player.token, headers);
    assert.equal(answer.status, 400, what);
    assert.equal(answer.json.status, false, what);
  }
  const standIn = await client.request('POST', '/providers/facebook/login', { body: { id: '9102', name: 'N\u0000' } });
  assert.equal(standIn.status, 400, 'the stand-ins refuse it too');

  assert.equal((await client.post('login', client.loginBody('9101', 'Nul'), undefined, loginHeaders)).status, 200,
    'the player was not created by a refused login');
  assert.deepEqual(await snapshot(player.token), before);
  const tournamentAfter = (await client.post('start-tournament', { user_id: 0, name: 'Hal', image: '1' }, player.token)).json.data;
  assert.deepEqual(tournamentAfter.qf_players, tournamentBefore.qf_players);

  const astral = await client.signIn('9103', 'Ann \u{1F3D3}');
  assert.equal(astral.user.name, 'Ann \u{1F3D3}', 'a character outside the basic plane is fine');
});
