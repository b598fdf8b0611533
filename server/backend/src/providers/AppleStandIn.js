import crypto from 'node:crypto';
import { SessionStore } from './SessionStore.js';

const USER_PATTERN = '^[0-9A-Za-z._-]{1,128}$';
const IDENTITY_TOKEN_LIFETIME_S = 600;
const ISSUER = 'apple-stand-in';

const base64url = (value) => Buffer.from(value).toString('base64url');

// A local stand-in for Sign in with Apple. The identity token is a JWT signed
// with HS256 under the configured key; its subject is the user identifier.
// As with the real service, the given name comes only with a user's first
// authorisation (since the stand-in last saw the user, within the bounded
// memory it keeps; when that memory is full of recent users it answers 429).
export class AppleStandIn {
  #key;
  #audience;
  #now;
  #authorisedUsers;

  constructor({ signingKey, audience, maxSessions, lifetimeS, now = () => Date.now() }) {
    this.#key = signingKey;
    this.#audience = audience;
    this.#now = now;
    this.#authorisedUsers = new SessionStore({ maxSessions, lifetimeMs: lifetimeS * 1000, now });
  }

  #sign(unsigned) {
    return crypto.createHmac('sha256', this.#key).update(unsigned).digest('base64url');
  }

  issueIdentityToken(user, email) {
    const issuedAt = Math.floor(this.#now() / 1000);
    const header = base64url(JSON.stringify({ alg: 'HS256', typ: 'JWT' }));
    const payload = base64url(JSON.stringify({
      iss: ISSUER, aud: this.#audience, sub: user, email, iat: issuedAt, exp: issuedAt + IDENTITY_TOKEN_LIFETIME_S,
    }));
    return `${header}.${payload}.${this.#sign(`${header}.${payload}`)}`;
  }

  // The user identifier of a valid identity token, or null.
  verify(identityToken) {
    if (typeof identityToken !== 'string') return null;
    const parts = identityToken.split('.');
    if (parts.length !== 3) return null;
    const expected = Buffer.from(this.#sign(`${parts[0]}.${parts[1]}`));
    const given = Buffer.from(parts[2]);
    if (expected.length !== given.length || !crypto.timingSafeEqual(expected, given)) return null;
    let claims;
    try {
      claims = JSON.parse(Buffer.from(parts[1], 'base64url').toString('utf8'));
    } catch {
      return null;
    }
    if (claims.iss !== ISSUER || claims.aud !== this.#audience || typeof claims.sub !== 'string') return null;
    if (!(claims.exp * 1000 > this.#now())) return null;
    return { id: claims.sub };
  }

  routes() {
    return async (app) => {
      app.addContentTypeParser('application/x-www-form-urlencoded', { parseAs: 'string' }, (request, body, done) => {
        done(null, Object.fromEntries(new URLSearchParams(body)));
      });

      app.post('/authorize', {
        schema: {
          body: {
            type: 'object',
            additionalProperties: false,
            properties: {
              user: { type: 'string', pattern: USER_PATTERN },
              given_name: { type: ['string', 'null'], maxLength: 100 },
              family_name: { type: ['string', 'null'], maxLength: 100 },
              email: { type: ['string', 'null'], maxLength: 254 },
              scopes: { type: 'array', maxItems: 4, items: { enum: ['email', 'full_name'] } },
              cancel: { type: 'boolean' },
            },
            anyOf: [{ required: ['cancel'], properties: { cancel: { const: true } } }, { required: ['user'] }],
          },
        },
      }, async (request, reply) => {
        const { user, given_name = null, family_name = null, email = null, scopes = ['email', 'full_name'] } = request.body;
        if (request.body.cancel) {
          return { error: { code: 1001, message: 'The user canceled the authorization attempt.' } };
        }
        const first = !this.#authorisedUsers.has(user);
        if (!this.#authorisedUsers.add(user, true)) {
          return reply.code(429).header('retry-after', '60')
            .send({ error: { code: 1004, message: 'Too many authorizations; try again later.' } });
        }
        const shareName = first && scopes.includes('full_name');
        const shareEmail = first && scopes.includes('email');
        return {
          error: null,
          user,
          identity_token: this.issueIdentityToken(user, shareEmail ? email : null),
          authorization_code: crypto.randomBytes(16).toString('hex'),
          email: shareEmail ? email : null,
          full_name: shareName ? { given_name, family_name } : null,
          authorized_scopes: scopes,
        };
      });

      // Token revocation, as the game's client sends it: a form-encoded body.
      app.post('/auth/revoke', async (request, reply) => {
        const form = request.body;
        const fields = ['client_id', 'client_secret', 'token', 'token_type_hint'];
        if (!form || typeof form !== 'object' || fields.some((field) => typeof form[field] !== 'string' || form[field] === '')) {
          return reply.code(400).send({ error: 'invalid_request' });
        }
        return reply.code(200).send('');
      });
    };
  }
}
