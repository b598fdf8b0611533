import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { BackendProcess } from './support/BackendProcess.js';
import { Client } from './support/Client.js';

const USER_KEYS = ['id', 'fb_id', 'name', 'email', 'coins', 'rank', 'avatar', 'experience_points',
  'selected_character', 'selected_outfit', 'selected_paddle', 'selected_avatar',
  'games_won', 'games_lose', 'tournaments_won', 'winning_streak'];

let backend;
let client;
before(async () => {
  backend = await BackendProcess.start();
  client = new Client(backend.url);
});
after(async () => {
  assert.equal(await backend.stop(), 0, 'a clean shutdown on SIGTERM');
});

const selected = (items) => items.filter((item) => item.isSelected);

test('login creates the player on first sign-in and returns the stored one afterwards, on both base paths', async () => {
  const providerToken = await client.facebookToken('1234', 'Ann');
  const first = await client.post('login', client.loginBody('1234', 'Ann'), undefined, { 'x-facebook-access-token': providerToken });
  assert.equal(first.status, 200);
  assert.deepEqual(Object.keys(first.json), ['data', 'message', 'status']);
  assert.deepEqual(Object.keys(first.json.data), ['user', 'access_token']);
  const { user, access_token: token } = first.json.data;
  assert.deepEqual(Object.keys(user), USER_KEYS);
  assert.equal(first.json.status, true);
  assert.equal(user.fb_id, '1234');
  assert.equal(user.name, 'Ann');
  assert.equal(user.email, '1234@players.invalid');
  assert.equal(user.coins, 1000);
  assert.equal(user.avatar, 1);
  assert.equal(user.experience_points, 100);
  assert.equal(user.selected_character, 'male_1');
  assert.equal(user.selected_outfit, 'outfit_1');
  assert.equal(user.selected_paddle, 'paddle_1');
  assert.equal(user.selected_avatar, null, 'nulls are written, not left out');
  assert.match(first.text, /"selected_avatar":null/);
  assert.ok(Buffer.from(token, 'base64url').length >= 32, 'the bearer token carries 256 random bits');

  await client.post('buy-character', { character_shortCode: 'male_2' }, token);
  const other = new Client(backend.url, '/velbrook/api/');
  const again = await other.post('login', { ...client.loginBody('1234', 'Ann renamed'), coins: 1000 }, undefined,
    { 'x-facebook-access-token': providerToken });
  assert.equal(again.status, 200);
  assert.equal(again.json.data.user.id, user.id);
  assert.equal(again.json.data.user.coins, 900, 'the stored player, not the login body');
  assert.equal(again.json.data.user.name, 'Ann');
  assert.notEqual(again.json.data.access_token, token, 'every login issues a new token');

  for (const path of ['/api/user/', '/velbrook/api/']) {
    const profile = await client.request('GET', `${path}get-profile`, { token });
    assert.equal(profile.status, 200, path);
    assert.equal(profile.json.data.user.id, user.id);
  }
});

test('get-shop starts as the default catalogue', async () => {
  const { token } = await client.signIn('2001');
  const shop = await client.get('get-shop', token);
  assert.equal(shop.status, 200);
  assert.deepEqual(Object.keys(shop.json), ['status', 'message', 'data']);
  const { paddles, characters } = shop.json.data;
  assert.deepEqual(Object.keys(shop.json.data), ['paddles', 'characters']);
  assert.deepEqual(paddles[0], { isSelected: true, isPurchased: true, id: 0, price: 100, shortcode: 'paddle_1' });
  assert.deepEqual(paddles.map((p) => [p.shortcode, p.id, p.price, p.isPurchased]),
    [['paddle_1', 0, 100, true], ['paddle_2', 1, 100, false], ['paddle_3', 2, 100, false]]);
  assert.deepEqual(characters.map((c) => c.shortcode), ['male_1', 'male_2', 'male_3', 'female_1', 'female_2', 'female_3']);
  assert.deepEqual(Object.keys(characters[0]), ['id', 'price', 'shortcode', 'isSelected', 'isPurchased', 'outfits']);
  assert.deepEqual(Object.keys(characters[0].outfits[0]), ['id', 'price', 'shortCode', 'isSelected', 'isPurchased']);
  characters.forEach((character, id) => {
    assert.equal(character.id, id);
    assert.equal(character.price, 100);
    assert.equal(character.isPurchased, character.shortcode === 'male_1');
    assert.equal(character.isSelected, character.shortcode === 'male_1');
    assert.deepEqual(character.outfits.map((o) => [o.shortCode, o.id, o.price, o.isPurchased, o.isSelected]),
      [['outfit_1', 0, 50, true, true], ['outfit_2', 1, 50, false, false], ['outfit_3', 2, 50, false, false]]);
  });
});

test('purchases: refused when owned, unknown or too dear; buying takes the price and does not select', async () => {
  const { token, user } = await client.signIn('2002');
  const refusals = [
    ['buy-character', { character_shortCode: 'male_1' }, /already purchased/],
    ['buy-character', { character_shortCode: 'male_9' }, /Unknown/],
    ['buy-outfit', { character_shortCode: 'male_1', outfit_shortCode: 'outfit_1' }, /already purchased/],
    ['buy-outfit', { character_shortCode: 'nobody', outfit_shortCode: 'outfit_2' }, /Unknown/],
    ['buy-paddle', { paddle_shortCode: 'paddle_1' }, /already purchased/],
    ['buy-paddle', { paddle_shortCode: 'PADDLE_2' }, /Unknown/],
  ];
  for (const [endpoint, body, message] of refusals) {
    const answer = await client.post(endpoint, body, token);
    assert.equal(answer.status, 200, endpoint);
    assert.deepEqual(answer.json, { data: null, message: answer.json.message, status: false });
    assert.match(answer.json.message, message, `${endpoint} ${JSON.stringify(body)}`);
  }

  await backend.sql('UPDATE players SET coins = ? WHERE id = ?', [99, user.id]);
  const tooDear = await client.post('buy-paddle', { paddle_shortCode: 'paddle_2' }, token);
  assert.equal(tooDear.json.status, false);
  assert.match(tooDear.json.message, /Not enough coins/);
  const enough = await client.post('buy-outfit', { character_shortCode: 'male_1', outfit_shortCode: 'outfit_2' }, token);
  assert.equal(enough.json.status, true, 'a 50-coin outfit is affordable with 99 coins');
  assert.equal(enough.json.data.user.coins, 49);

  await backend.sql('UPDATE players SET coins = ? WHERE id = ?', [1000, user.id]);
  const bought = await client.post('buy-character', { character_shortCode: 'female_2' }, token);
  assert.equal(bought.json.status, true);
  assert.equal(bought.json.data.user.coins, 900, 'the purchase took the price');
  const following = await client.post('update-profile', { coins: 900 }, token);
  assert.equal(following.json.status, true, 'the game\'s following total agrees with the server');
  assert.equal(bought.json.data.user.selected_character, 'male_1');

  const { characters } = (await client.get('get-shop', token)).json.data;
  const female2 = characters.find((c) => c.shortcode === 'female_2');
  assert.equal(female2.isPurchased, true);
  assert.equal(female2.isSelected, false);
  assert.equal(characters.find((c) => c.shortcode === 'male_1').isSelected, true);
  assert.equal(characters.find((c) => c.shortcode === 'male_1').outfits[1].isPurchased, true);
  assert.equal(characters.find((c) => c.shortcode === 'male_2').outfits[1].isPurchased, false,
    'an outfit belongs to its character');
});

test('selections keep one selected item per kind and one outfit per character', async () => {
  const { token } = await client.signIn('2003');
  const post = (endpoint, body) => client.post(endpoint, body, token);
  assert.equal((await post('select-character', { character_shortCode: 'male_2' })).json.status, false, 'not owned');
  assert.equal((await post('select-paddle', { paddle_shortCode: 'paddle_3' })).json.status, false, 'not owned');
  assert.equal((await post('select-outfit', { character_shortCode: 'male_1', outfit_shortCode: 'outfit_3' })).json.status, false);

  await post('buy-character', { character_shortCode: 'male_2' });
  await post('buy-outfit', { character_shortCode: 'male_2', outfit_shortCode: 'outfit_3' });
  await post('buy-outfit', { character_shortCode: 'male_1', outfit_shortCode: 'outfit_2' });
  await post('buy-paddle', { paddle_shortCode: 'paddle_3' });

  let answer = await post('select-character', { character_shortCode: 'male_2' });
  assert.equal(answer.json.status, true);
  answer = await post('select-outfit', { character_shortCode: 'male_2', outfit_shortCode: 'outfit_3' });
  assert.equal(answer.json.data.user.selected_outfit, 'outfit_3');
  answer = await post('select-outfit', { character_shortCode: 'male_1', outfit_shortCode: 'outfit_2' });
  assert.equal(answer.json.status, true);
  assert.equal(answer.json.data.user.selected_outfit, 'outfit_3', 'male_2 is still the character in use');
  answer = await post('select-paddle', { paddle_shortCode: 'paddle_3' });
  answer = await post('select-paddle', { paddle_shortCode: 'paddle_3' });
  assert.equal(answer.json.status, true, 'selecting the selected item again is fine');

  const { characters, paddles } = (await client.get('get-shop', token)).json.data;
  assert.deepEqual(selected(characters).map((c) => c.shortcode), ['male_2']);
  assert.deepEqual(selected(paddles).map((p) => p.shortcode), ['paddle_3']);
  const outfitOf = (code) => selected(characters.find((c) => c.shortcode === code).outfits).map((o) => o.shortCode);
  assert.deepEqual(outfitOf('male_2'), ['outfit_3']);
  assert.deepEqual(outfitOf('male_1'), ['outfit_2']);
  assert.deepEqual(outfitOf('female_1'), ['outfit_1']);

  answer = await post('select-character', { character_shortCode: 'male_1' });
  assert.equal(answer.json.data.user.selected_character, 'male_1');
  assert.equal(answer.json.data.user.selected_outfit, 'outfit_2', 'each character remembers its own outfit');
  assert.equal(answer.json.data.user.selected_paddle, 'paddle_3');
});

test('update-profile sets exactly the fields the body carries and answers the record its caller reads', async () => {
  const { token, user } = await client.signIn('2004');
  let answer = await client.post('update-profile', { coins: 1100, experience_points: 150 }, token);
  assert.equal(answer.status, 200);
  assert.deepEqual(Object.keys(answer.json), ['data', 'message', 'status']);
  assert.equal(answer.json.status, true);
  assert.equal(answer.json.data.user.coins, 1100);
  assert.equal(answer.json.data.user.experience_points, 150);
  answer = await client.post('update-profile', { avatar: 4 }, token);
  assert.equal(answer.json.data.user.avatar, 4);
  assert.equal(answer.json.data.user.coins, 1100);
  answer = await client.post('update-profile', { tournaments_won: 2 }, token);
  assert.deepEqual(answer.json, { tournaments_won: 2 });
  answer = await client.post('update-profile', { tournaments_won: 1 }, token);
  assert.deepEqual(answer.json, { tournaments_won: 2 }, 'an older count sent again takes no win away');
  const profile = (await client.get('get-profile', token)).json.data.user;
  assert.deepEqual({ ...profile, rank: 0 },
    { ...user, rank: 0, coins: 1100, experience_points: 150, avatar: 4, tournaments_won: 2 });

  for (const body of [{}, { avatar: 7 }, { avatar: 0 }, { coins: -1 }, { coins: 1.5 }, { tournaments_won: '3' }, { rank: 1 }]) {
    const refused = await client.post('update-profile', body, token);
    assert.equal(refused.status, 400, JSON.stringify(body));
  }
});

test('the leaderboard ranks by experience, ties to the earlier sign-up, with the caller as myUser', async () => {
  const board = new Client(backend.url);
  const players = [];
  for (const [id, xp] of [['3001', 5000], ['3002', 7000], ['3003', 5000]]) {
    const signedIn = await board.signIn(id, `Rank ${id}`);
    await backend.sql('UPDATE players SET experience_points = ? WHERE id = ?', [xp, signedIn.user.id]);
    players.push(signedIn);
  }
  const answer = await board.get('get-leaderboard', players[2].token);
  assert.equal(answer.status, 200);
  assert.deepEqual(Object.keys(answer.json.data), ['users', 'myUser']);
  assert.deepEqual(answer.json.data.users.slice(0, 3), [
    { userRank: 1, username: 'Rank 3002', score: 7000 },
    { userRank: 2, username: 'Rank 3001', score: 5000 },
    { userRank: 3, username: 'Rank 3003', score: 5000 },
  ]);
  assert.deepEqual(answer.json.data.myUser, { userRank: 3, username: 'Rank 3003', score: 5000 });

  for (let i = 0; i < 50; i += 1) await board.signIn(`31${String(i).padStart(2, '0')}`);
  const full = await board.get('get-leaderboard', players[0].token);
  assert.equal(full.json.data.users.length, 50);
  assert.deepEqual(full.json.data.users.map((u) => u.userRank), Array.from({ length: 50 }, (_, i) => i + 1));
  const last = await board.signIn('3199');
  const mine = (await board.get('get-leaderboard', last.token)).json.data.myUser;
  assert.ok(mine.userRank > 50, 'the caller is ranked even when outside the first 50');
});

test('logout revokes only its own token; delete-profile removes the player and every token', async () => {
  const first = await client.signIn('4001', 'Leaving');
  const second = await client.signIn('4001', 'Leaving');
  const logout = await client.api('POST', 'logout', { token: first.token, rawBody: 'null' });
  assert.equal(logout.status, 200);
  assert.equal(logout.json.status, true);
  assert.equal((await client.get('get-shop', first.token)).status, 401);
  assert.equal((await client.get('get-shop', second.token)).status, 200);

  const deleted = await client.post('delete-profile', { player_id: 0, token: null }, second.token);
  assert.equal(deleted.status, 200);
  assert.deepEqual(deleted.json, { status: true, message: deleted.json.message, data: null });
  assert.equal((await client.get('get-shop', second.token)).status, 401);
  const again = await client.signIn('4001', 'Back again');
  assert.notEqual(again.user.id, first.user.id, 'a new sign-in makes a new player');
  assert.equal(again.user.name, 'Back again');
  assert.equal(again.user.coins, 1000);
});

test('health and the account-deletion page', async () => {
  const health = await client.request('GET', '/health');
  assert.equal(health.status, 200);
  assert.equal(health.json.status, true);
  const page = await client.request('GET', '/velbrook/account-deletion');
  assert.equal(page.status, 200);
  assert.match(page.headers.get('content-type'), /text\/html/);
  assert.match(page.text, /Delete your account/);
});
