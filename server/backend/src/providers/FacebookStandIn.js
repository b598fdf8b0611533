import crypto from 'node:crypto';
import { TokenService } from '../auth/TokenService.js';
import { SessionStore } from './SessionStore.js';

const ID_PATTERN = '^[0-9A-Za-z._-]{1,64}$';

const graphError = (message) => ({ error: { message, type: 'OAuthException', code: 190 } });

// A local stand-in for the Facebook login and Graph services, which cannot be
// reached from here. A caller picks the identity it logs in as; the access
// token it gets back is what the backend's "login" checks. Its sessions are
// bounded in number and age; when all are taken, logins are answered 429.
export class FacebookStandIn {
  #sessions; // token hash -> { id, name, permissions }
  #appId;

  constructor({ appId, maxSessions, lifetimeS, now = () => Date.now() }) {
    this.#appId = appId;
    this.#sessions = new SessionStore({ maxSessions, lifetimeMs: lifetimeS * 1000, now });
  }

  // The identity behind an access token, or null.
  verify(accessToken) {
    if (typeof accessToken !== 'string' || accessToken.length === 0) return null;
    const session = this.#sessions.get(TokenService.hash(accessToken));
    return session ? { id: session.id, name: session.name } : null;
  }

  #tokenOf(request) {
    return TokenService.fromAuthorizationHeader(request.headers.authorization)
      ?? (typeof request.query?.access_token === 'string' ? request.query.access_token : null);
  }

  routes() {
    return async (app) => {
      app.post('/init', {
        schema: {
          body: {
            anyOf: [
              { type: 'null' },
              { type: 'object', additionalProperties: false, properties: { app_id: { type: 'string', maxLength: 128 } } },
            ],
          },
        },
      }, async () => ({ initialized: true, app_id: this.#appId }));

      app.post('/login', {
        schema: {
          body: {
            type: 'object',
            additionalProperties: false,
            properties: {
              id: { type: 'string', pattern: ID_PATTERN },
              name: { type: 'string', maxLength: 100 },
              permissions: { type: 'array', maxItems: 16, items: { type: 'string', maxLength: 64 } },
              cancel: { type: 'boolean' },
            },
            anyOf: [{ required: ['cancel'], properties: { cancel: { const: true } } }, { required: ['id', 'name'] }],
          },
        },
      }, async (request, reply) => {
        const { id, name, permissions = ['public_profile'], cancel = false } = request.body;
        if (cancel) return { cancelled: true, access_token: null, user_id: null, permissions: [] };
        const token = crypto.randomBytes(32).toString('base64url');
        if (!this.#sessions.add(TokenService.hash(token), { id, name, permissions })) {
          return reply.code(429).header('retry-after', '60').send(graphError('Too many sessions; try again later.'));
        }
        return {
          cancelled: false,
          access_token: token,
          user_id: id,
          permissions,
          expires_in: Math.floor(this.#sessions.lifetimeMs / 1000),
        };
      });

      app.get('/me', {
        schema: {
          querystring: {
            type: 'object',
            properties: { fields: { type: 'string', maxLength: 200 }, access_token: { type: 'string', maxLength: 200 } },
          },
        },
      }, async (request, reply) => {
        const identity = this.verify(this.#tokenOf(request));
        if (!identity) return reply.code(401).send(graphError('Invalid OAuth access token.'));
        const fields = (request.query.fields ?? 'id,name').split(',').map((field) => field.trim());
        const answer = {};
        for (const field of fields) {
          if (field === 'id' || field === 'name') answer[field] = identity[field];
        }
        return answer;
      });

      app.post('/logout', async (request, reply) => {
        const token = this.#tokenOf(request);
        if (!this.verify(token)) return reply.code(401).send(graphError('Invalid OAuth access token.'));
        this.#sessions.delete(TokenService.hash(token));
        return { success: true };
      });

      app.post('/app-events', {
        schema: {
          body: {
            type: 'object',
            required: ['event'],
            properties: { event: { type: 'string', maxLength: 100 } },
          },
        },
      }, async () => ({ success: true }));
    };
  }
}
