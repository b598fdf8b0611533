const WAIT_MS = 5000;

// One tournament player: signed in over REST and connected over Socket.IO,
// with every event it received kept in order.
export class Entrant {
  events = [];
  #waiters = [];

  constructor(client, player, name) {
    this.client = client;
    this.player = player;
    this.name = name;
    this.id = player.user.id;
  }

  static async signIn(client, fbId, name) {
    return new Entrant(client, await client.signIn(fbId, name), name);
  }

  async startTournament() {
    const answer = await this.client.post('start-tournament',
      { user_id: this.id, name: this.name, image: String((this.id % 6) + 1) }, this.player.token);
    if (answer.status !== 200 || answer.json.status !== true) throw new Error(`start-tournament: ${answer.text}`);
    this.tournament = answer.json.data;
    return this.tournament;
  }

  // options go to the Socket.IO client (for example `reconnection: true`).
  async connect(options) {
    this.socket = this.client.socket(this.player.token, options);
    this.socket.onAny((name, ...args) => {
      this.events.push({ name, args });
      this.#waiters = this.#waiters.filter((waiter) => !waiter());
    });
    await new Promise((resolve, reject) => {
      this.socket.once('connect', resolve);
      this.socket.once('connect_error', reject);
    });
  }

  // Emits and resolves with the server's acknowledgement.
  emit(event, payload) {
    return this.socket.timeout(WAIT_MS).emitWithAck(event, payload);
  }

  async join() {
    const seen = this.events.length;
    const ack = await this.emit('joining', this.tournament);
    if (!ack.status) throw new Error(`joining refused: ${ack.message}`);
    return this.next(`tournament_${this.tournament.id}`, seen);
  }

  // The first event of that name received after position `from` (by default,
  // after everything already taken) whose first argument passes `where`, as
  // its argument list.
  next(name, from = this.cursor ?? 0, where = () => true) {
    return new Promise((resolve, reject) => {
      const look = () => {
        const index = this.events.findIndex((event, i) => i >= from && event.name === name && where(event.args[0]));
        if (index < 0) return false;
        this.cursor = index + 1;
        resolve(this.events[index].args);
        return true;
      };
      if (look()) return;
      const timer = setTimeout(() => reject(new Error(`${this.name} got no ${name}; got ${this.events.map((e) => e.name)}`)), WAIT_MS);
      this.#waiters.push(() => {
        if (!look()) return false;
        clearTimeout(timer);
        return true;
      });
    });
  }

  // Leaves as the game does: the client closes its own connection.
  disconnect() {
    this.socket?.disconnect();
  }

  // The network goes away under the client: the connection is cut without
  // a goodbye, and the Socket.IO client reconnects if it was told to.
  drop() {
    this.socket.io.engine.close();
  }

  // Resolves when the Socket.IO client has connected again by itself.
  reconnected() {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`${this.name} did not reconnect`)), WAIT_MS);
      this.socket.once('connect', () => {
        clearTimeout(timer);
        resolve();
      });
    });
  }
}
