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

test('simultaneous first logins of one player create one player with one catalogue', async () => {
  const providerToken = await client.facebookToken('12001', 'Jo');
  const answers = await Promise.all(Array.from({ length: 6 }, () =>
    client.post('login', client.loginBody('12001', 'Jo'), undefined, { 'x-facebook-access-token': providerToken })));
  assert.deepEqual(answers.map((a) => a.status), Array(6).fill(200));
  assert.equal(new Set(answers.map((a) => a.json.data.user.id)).size, 1);
  const shop = (await client.get('get-shop', answers[0].json.data.access_token)).json.data;
  assert.equal(shop.characters.length, 6);
  assert.equal(shop.paddles.length, 3);
});

test('simultaneous selections leave exactly one selected item', async () => {
  const { token } = await client.signIn('12002', 'Kim');
  const codes = ['male_2', 'male_3', 'female_1', 'female_2'];
  for (const code of codes) await client.post('buy-character', { character_shortCode: code }, token);
  await Promise.all(codes.map((code) => client.post('select-character', { character_shortCode: code }, token)));
  const { characters } = (await client.get('get-shop', token)).json.data;
  const chosen = characters.filter((c) => c.isSelected).map((c) => c.shortcode);
  assert.equal(chosen.length, 1);
  assert.equal((await client.get('get-profile', token)).json.data.user.selected_character, chosen[0]);
});

test('eight simultaneous tournament requests fill one bracket', async () => {
  const players = [];
  for (let i = 0; i < 8; i += 1) players.push(await client.signIn(`1210${i}`, `R${i}`));
  const answers = await Promise.all(players.map(({ token, user }) =>
    client.post('start-tournament', { user_id: user.id, name: user.name, image: '1' }, token)));
  assert.equal(new Set(answers.map((a) => a.json.data.id)).size, 1);
  const last = answers.reduce((a, b) => (a.json.data.qf_players.length >= b.json.data.qf_players.length ? a : b));
  assert.deepEqual(last.json.data.qf_players.map((p) => p.bracket_id), [1, 1, 2, 2, 3, 3, 4, 4]);
  assert.equal(new Set(last.json.data.qf_players.map((p) => p.user_id)).size, 8);
  const ninth = await client.signIn('12109', 'R9');
  const next = await client.post('start-tournament', { user_id: ninth.user.id, name: 'R9', image: '' }, ninth.token);
  assert.notEqual(next.json.data.id, last.json.data.id, 'a full bracket takes nobody else');
});
