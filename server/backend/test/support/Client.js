import { io } from 'socket.io-client';

export const LOGIN_DEFAULTS = { avatar: 1, coins: 1000, experience_points: 100, link_account: false };

// A test's view of the service: raw HTTP plus the sign-in steps the game takes.
export class Client {
  constructor(baseUrl, basePath = '/api/user/') {
    this.baseUrl = baseUrl;
    this.basePath = basePath;
  }

  // Sends a request; body is sent as JSON unless rawBody is given.
  async request(method, path, { token, body, rawBody, headers = {} } = {}) {
    const allHeaders = { ...headers };
    if (token !== undefined) allHeaders.authorization = `Bearer ${token}`;
    let payload;
    if (rawBody !== undefined) payload = rawBody;
    else if (body !== undefined) payload = JSON.stringify(body);
    if (payload !== undefined && !Object.keys(allHeaders).some((h) => h.toLowerCase() === 'content-type')) {
      allHeaders['content-type'] = 'application/json';
    }
    const response = await fetch(this.baseUrl + path, { method, headers: allHeaders, body: payload });
    const text = await response.text();
    let json;
    try {
      json = JSON.parse(text);
    } catch {
      json = undefined;
    }
    return { status: response.status, headers: response.headers, text, json };
  }

  api(method, endpoint, options) {
    return this.request(method, this.basePath + endpoint, options);
  }

  post(endpoint, body, token, headers) {
    return this.api('POST', endpoint, { body, token, headers });
  }

  get(endpoint, token) {
    return this.api('GET', endpoint, { token });
  }

  async facebookToken(id, name) {
    const answer = await this.request('POST', '/providers/facebook/login', { body: { id, name, permissions: ['public_profile'] } });
    return answer.json.access_token;
  }

  async appleAuthorize(user, givenName) {
    return (await this.request('POST', '/providers/apple/authorize', { body: { user, given_name: givenName } })).json;
  }

  loginBody(fbId, name) {
    return { fb_id: fbId, email: `${fbId}@players.invalid`, name, ...LOGIN_DEFAULTS };
  }

  // Signs in through the Facebook stand-in as the game does; returns the
  // bearer token and the player record.
  async signIn(fbId, name = `Player ${fbId}`) {
    const providerToken = await this.facebookToken(fbId, name);
    const answer = await this.post('login', this.loginBody(fbId, name), undefined, { 'x-facebook-access-token': providerToken });
    if (answer.status !== 200) throw new Error(`login failed: ${answer.status} ${answer.text}`);
    return { token: answer.json.data.access_token, user: answer.json.data.user };
  }

  socket(token, options = {}) {
    return io(this.baseUrl, { auth: token === undefined ? {} : { token }, transports: ['websocket'], reconnection: false, ...options });
  }
}
