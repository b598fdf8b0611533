// One line per request: method, path without its query (which may carry a
// provider token), status and time taken. Bodies and headers never appear.
const printable = (text) => text.replace(/[^\x21-\x7e]/g, '?').slice(0, 200);

export class RequestLog {
  #write;

  constructor(write) {
    this.#write = write;
  }

  line(request, reply) {
    const path = printable(request.url.split('?')[0]);
    const ms = reply.elapsedTime.toFixed(1);
    this.#write(`${new Date().toISOString()} ${request.method} ${path} ${reply.statusCode} ${ms}ms`);
  }
}
