import crypto from 'node:crypto';

// Bearer tokens are 256 random bits; only their SHA-256 hash is kept, so a
// copy of the database does not let anyone sign in.
export class TokenService {
  static issue() {
    return crypto.randomBytes(32).toString('base64url');
  }

  static hash(token) {
    return crypto.createHash('sha256').update(token, 'utf8').digest('hex');
  }

  // The value of an "Authorization: Bearer <token>" header, or null.
  static fromAuthorizationHeader(header) {
    if (typeof header !== 'string') return null;
    const match = /^Bearer\s+(\S+)\s*$/i.exec(header);
    return match ? match[1] : null;
  }
}
