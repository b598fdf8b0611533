// The database could not be reached or dropped the connection: the request
// is answered 503 and may be tried again, nothing was acknowledged.
export class DatabaseUnavailable extends Error {
  statusCode = 503;

  constructor(cause) {
    super('The database is not available, try again shortly');
    this.cause = cause;
  }
}

// Errors that mean "no server at the other end right now" rather than "this
// query is wrong": lost or refused connections, a server shutting down or
// starting up, a connection attempt that timed out.
const CONNECTION_CODES = new Set(['ECONNRESET', 'ECONNREFUSED', 'EPIPE', 'ETIMEDOUT', 'EHOSTUNREACH', 'ENOTCONN']);
const SQLSTATE_CLASSES = ['08', '57P']; // connection exception; operator intervention

export function isConnectionFailure(error) {
  if (!error) return false;
  if (CONNECTION_CODES.has(error.code)) return true;
  if (typeof error.code === 'string' && SQLSTATE_CLASSES.some((prefix) => error.code.startsWith(prefix))) return true;
  const message = String(error.message ?? '');
  return /Connection terminated|timeout exceeded when trying to connect|Client has encountered a connection error|Client was closed/i
    .test(message);
}
