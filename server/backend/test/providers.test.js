import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { BackendProcess } from './support/BackendProcess.js';
import { Client } from './support/Client.js';

let backend;
let client;
before(async () => {
  backend = await BackendProcess.start({ FACEBOOK_APP_ID: 'test-app' });
  client = new Client(backend.url);
});
after(async () => {
  await backend.stop();
});

test('Facebook stand-in: initialise, log in as a chosen identity, query /me, log out', async () => {
  const init = await client.request('POST', '/providers/facebook/init', { body: { app_id: 'test-app' } });
  assert.deepEqual(init.json, { initialized: true, app_id: 'test-app' });

  const cancelled = await client.request('POST', '/providers/facebook/login', { body: { cancel: true } });
  assert.equal(cancelled.json.cancelled, true);
  assert.equal(cancelled.json.access_token, null);

  const login = await client.request('POST', '/providers/facebook/login',
    { body: { id: '1234', name: 'Ann', permissions: ['public_profile'] } });
  assert.equal(login.status, 200);
  assert.equal(login.json.user_id, '1234');
  assert.deepEqual(login.json.permissions, ['public_profile']);
  const token = login.json.access_token;

  const me = await client.request('GET', '/providers/facebook/me?fields=id,name', { token });
  assert.deepEqual(me.json, { id: '1234', name: 'Ann' });
  const idOnly = await client.request('GET', `/providers/facebook/me?fields=id&access_token=${token}`);
  assert.deepEqual(idOnly.json, { id: '1234' });

  assert.equal((await client.request('POST', '/providers/facebook/logout', { token })).json.success, true);
  const after = await client.request('GET', '/providers/facebook/me?fields=id,name', { token });
  assert.equal(after.status, 401);
  assert.equal(after.json.error.code, 190);

  const login2 = await client.request('POST', '/providers/facebook/login', { body: { id: '1234', name: 'Ann' } });
  assert.equal((await client.post('login', client.loginBody('1234', 'Ann'), undefined,
    { 'x-facebook-access-token': token })).status, 401, 'a logged-out token no longer signs in');
  assert.equal((await client.post('login', client.loginBody('1234', 'Ann'), undefined,
    { 'x-facebook-access-token': login2.json.access_token })).status, 200);

  for (const body of [{ id: '1 2', name: 'x' }, { name: 'no id' }, { id: 5, name: 'x' }]) {
    assert.equal((await client.request('POST', '/providers/facebook/login', { body })).status, 400, JSON.stringify(body));
  }
});

test('Apple stand-in: identity token and user identifier, the given name on the first sign-in only', async () => {
  const first = await client.appleAuthorize('001122.feed.0001', 'Ivy');
  assert.equal(first.user, '001122.feed.0001');
  assert.deepEqual(first.full_name, { given_name: 'Ivy', family_name: null });
  assert.equal(first.identity_token.split('.').length, 3);
  const second = await client.appleAuthorize('001122.feed.0001', 'Ivy');
  assert.equal(second.full_name, null);
  assert.notEqual(second.identity_token, undefined);
  const login = await client.post('login', client.loginBody('001122.feed.0001', 'User'), undefined,
    { 'x-apple-identity-token': second.identity_token });
  assert.equal(login.status, 200);

  const cancelled = await client.request('POST', '/providers/apple/authorize', { body: { cancel: true } });
  assert.equal(cancelled.json.error.code, 1001);

  const form = new URLSearchParams({ client_id: 'c', client_secret: 's', token: 't', token_type_hint: 'refresh_token' });
  const revoke = await client.request('POST', '/providers/apple/auth/revoke',
    { rawBody: form.toString(), headers: { 'content-type': 'application/x-www-form-urlencoded' } });
  assert.equal(revoke.status, 200);
  const incomplete = await client.request('POST', '/providers/apple/auth/revoke',
    { rawBody: 'client_id=c', headers: { 'content-type': 'application/x-www-form-urlencoded' } });
  assert.equal(incomplete.status, 400);
});
