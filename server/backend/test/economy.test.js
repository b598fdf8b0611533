import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { BackendProcess } from './support/BackendProcess.js';
import { Client } from './support/Client.js';

// Short matches and a small allowance, so that time-based rewards can be
// shown in seconds: a match takes at least 1 s, a new player may report one
// at once, at most 3 build up, and 2 rewarded adverts an hour are paid.
let backend;
let client;
before(async () => {
  backend = await BackendProcess.start({
    MATCH_MIN_SECONDS: '1', REWARD_STARTING_MATCHES: '1', REWARD_BANKED_MATCHES: '3', ADVERTS_PER_HOUR: '2',
  });
  client = new Client(backend.url);
});
after(async () => {
  await backend.stop();
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const ledgerOf = (id) => backend.sql(
  'SELECT reason, units, coins_delta, experience_delta, coins_after, experience_after FROM ledger WHERE player_id = ? ORDER BY id', [id]);

test('concurrent purchases take the price in the purchase itself: with 100 coins only one of five 100-coin purchases goes through', async () => {
  const { token, user } = await client.signIn('40001', 'Buyer');
  await backend.sql('UPDATE players SET coins = ? WHERE id = ?', [100, user.id]);
  const codes = ['male_2', 'male_3', 'female_1', 'female_2', 'female_3'];
  const answers = await Promise.all(codes.map((code) => client.post('buy-character', { character_shortCode: code }, token)));
  assert.equal(answers.filter((a) => a.json.status).length, 1);
  assert.ok(answers.filter((a) => !a.json.status).every((a) => /Not enough coins/.test(a.json.message)));
  const profile = (await client.get('get-profile', token)).json.data.user;
  assert.equal(profile.coins, 0);
  const owned = (await client.get('get-shop', token)).json.data.characters.filter((c) => c.isPurchased).map((c) => c.shortcode);
  assert.equal(owned.length, 2, 'male_1 and the one bought');
  const purchases = (await ledgerOf(user.id)).filter((row) => row.reason === 'purchase');
  assert.deepEqual(purchases.map((row) => [row.coins_delta, row.coins_after]), [[-100, 0]]);
});

test('update-profile takes only increases the server can account for, and answers a refusal with the server\'s record', async () => {
  const { token, user } = await client.signIn('40002', 'Earner');
  const send = (body) => client.post('update-profile', body, token);
  const cases = [
    ['any total up to the 32-bit limit', { coins: 2147483647, experience_points: 2147483647 }, false, [1000, 100]],
    ['coins going down without a purchase', { coins: 900 }, false, [1000, 100]],
    ['experience going down', { experience_points: 90 }, false, [1000, 100]],
    ['two matches when one is possible', { coins: 1200, experience_points: 200 }, false, [1000, 100]],
    ['one finished match', { coins: 1100, experience_points: 150 }, true, [1100, 150]],
    ['the same totals sent again', { coins: 1100, experience_points: 150 }, true, [1100, 150]],
    ['another match straight away', { coins: 1200, experience_points: 200 }, false, [1100, 150]],
    ['a match paying more than a match pays', { coins: 1100, experience_points: 300 }, false, [1100, 150]],
  ];
  for (const [what, body, status, [coins, experience]] of cases) {
    const answer = await send(body);
    assert.equal(answer.status, 200, what);
    assert.equal(answer.json.status, status, what);
    assert.ok(answer.json.data?.user, `${what}: the answer carries the server's record`);
    assert.deepEqual([answer.json.data.user.coins, answer.json.data.user.experience_points], [coins, experience], what);
  }
  const board = (await client.get('get-leaderboard', token)).json.data;
  assert.equal(board.myUser.score, 150, 'refused totals never reach the leaderboard');

  // Two matches played while the backend was unreachable: the device re-sends
  // its total once they could have been played.
  await sleep(2100);
  const resent = await send({ coins: 1300, experience_points: 250 });
  assert.equal(resent.json.status, true, resent.json.message);

  for (const [coins, status] of [[1400, true], [1500, true], [1600, false]]) {
    const advert = await send({ coins });
    assert.equal(advert.json.status, status, `rewarded advert to ${coins}: 2 an hour`);
  }
  await client.post('buy-paddle', { paddle_shortCode: 'paddle_2' }, token);
  assert.equal((await send({ coins: 1400 })).json.status, true, 'the game\'s total after a purchase agrees');

  const ledger = await ledgerOf(user.id);
  assert.deepEqual(ledger.map((row) => [row.reason, row.units, row.coins_delta, row.experience_delta]), [
    ['sign_up', 1, 1000, 100],
    ['match_reward', 1, 100, 50],
    ['match_reward', 2, 200, 100],
    ['advert_reward', 1, 100, 0],
    ['advert_reward', 1, 100, 0],
    ['purchase', 1, -100, 0],
  ]);
  const profile = (await client.get('get-profile', token)).json.data.user;
  assert.equal(ledger.reduce((sum, row) => sum + row.coins_delta, 0), profile.coins);
  assert.equal(ledger.reduce((sum, row) => sum + row.experience_delta, 0), profile.experience_points);
  assert.deepEqual([ledger.at(-1).coins_after, ledger.at(-1).experience_after], [profile.coins, profile.experience_points]);
});

test('a match reported twenty times at once is booked once', async () => {
  const { token, user } = await client.signIn('40003', 'Twenty');
  const answers = await Promise.all(Array.from({ length: 20 }, () =>
    client.post('update-profile', { coins: 1100, experience_points: 150 }, token)));
  assert.ok(answers.every((a) => a.json.status === true && a.json.data.user.coins === 1100));
  const rewards = (await ledgerOf(user.id)).filter((row) => row.reason === 'match_reward');
  assert.equal(rewards.length, 1);
});

test('the allowance builds up to its cap only', async () => {
  const { token } = await client.signIn('40004', 'Idle');
  await sleep(4200);
  const tooMany = await client.post('update-profile', { coins: 1400, experience_points: 300 }, token);
  assert.equal(tooMany.json.status, false, 'four matches; at most three build up');
  const three = await client.post('update-profile', { coins: 1300, experience_points: 250 }, token);
  assert.equal(three.json.status, true);
});
