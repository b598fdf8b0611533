import { Server } from 'socket.io';
import { TokenService } from '../auth/TokenService.js';
import { ClaimRefused } from './TournamentService.js';
import { EventRateLimit } from './EventRateLimit.js';
import { WalkoverClock } from './WalkoverClock.js';

// The reason Socket.IO gives when the client closed its own connection (the
// game's leaving the tournament), as opposed to a lost network or a timeout.
const CLIENT_LEFT = 'client namespace disconnect';

const roomOf = (tournamentId) => `tournament:${tournamentId}`;
const playerRoomOf = (playerId) => `player:${playerId}`;
const tokenRoomOf = (tokenHash) => `token:${tokenHash}`;

function respond(ack, answer) {
  if (typeof ack === 'function') ack(answer);
}

// The tournament server: entrants sign in with their bearer token in the
// handshake, announce themselves with "joining" and report won matches with
// "game_won"; every change of a bracket goes to every connected entrant as
// "<event>_<tournament id>" with the whole tournament record. A connection
// lives as long as its token: logging out or deleting the account closes it,
// and each event re-checks the token. Each socket may send `eventRate`
// events (a token bucket); more are refused, and a socket that keeps on is
// disconnected.
//
// An entrant is connected to a tournament while one of its sockets has
// joined it. One that is not has a walkover clock running (WalkoverClock):
// from its start-tournament until its first "joining", from the loss of its
// last connection, or from the server's start for every entrant with an
// undecided entry. Its "joining" again, from any connection, stops the clock
// and keeps its entries. An entrant is gone when its clock runs out, or at
// once when it closes its connection itself; a gone entrant gives up its
// place (the service gives its opponent the walkover).
export class TournamentSocketServer {
  #io;
  #sessions;
  #tournaments;
  #log;
  #eventRate;
  #clock;
  #closing = false;

  constructor({ httpServer, sessions, tournaments, log, eventRate, walkoverMs }) {
    this.#sessions = sessions;
    this.#tournaments = tournaments;
    this.#log = log;
    this.#eventRate = eventRate;
    this.#clock = new WalkoverClock({
      graceMs: walkoverMs,
      onExpired: (tournamentId, playerId) => this.#clockRanOut(tournamentId, playerId).catch((error) => {
        this.#log(`tournament ${tournamentId}: the walkover clock of player ${playerId} failed (${error.message}); trying again later`);
        this.#clock.start(tournamentId, playerId);
      }),
    });
    this.#io = new Server(httpServer, { serveClient: false, maxHttpBufferSize: 64 * 1024 });
    this.#io.use((socket, next) => this.#authenticate(socket, next));
    this.#io.on('connection', (socket) => this.#connected(socket));
    // A change is committed before it is announced; a failed announcement
    // must not turn the change into an error for whoever made it.
    tournaments.onEvent((tournamentId, event) => this.broadcast(tournamentId, event)
      .catch((error) => this.#log(`tournament ${tournamentId}: sending ${event} failed: ${error.message}`)));
  }

  async #authenticate(socket, next) {
    const { auth = {}, headers = {} } = socket.handshake;
    const token = (typeof auth.token === 'string' && auth.token)
      || TokenService.fromAuthorizationHeader(headers.authorization);
    try {
      const principal = token ? await this.#sessions.identify(token) : null;
      if (!principal) {
        this.#log('tournament: refused a connection without a valid token');
        return next(new Error('unauthorized'));
      }
      socket.data.playerId = principal.id;
      socket.data.token = token;
      socket.data.tokenHash = principal.tokenHash;
      socket.data.tournaments = new Set();
      socket.data.current = null;
      return next();
    } catch (error) {
      this.#log(`tournament: sign-in check failed: ${error.message}`);
      return next(new Error('unavailable'));
    }
  }

  #connected(socket) {
    const playerId = socket.data.playerId;
    socket.join(playerRoomOf(playerId));
    socket.join(tokenRoomOf(socket.data.tokenHash));
    const limit = new EventRateLimit(this.#eventRate);
    socket.use(([event, ...args], next) => {
      const verdict = limit.take();
      if (verdict === 'ok') return next();
      const ack = args[args.length - 1];
      respond(ack, { status: false, message: 'Too many events' });
      if (verdict === 'disconnect') {
        this.#log(`tournament: player ${playerId} sent too many events; disconnected`);
        // The WebSocket is cut rather than closed with a handshake, so the
        // rest of the flood already on its way is not read and parsed.
        const raw = socket.conn?.transport?.socket;
        socket.disconnect(true);
        if (typeof raw?.terminate === 'function') raw.terminate();
      }
      return undefined;
    });
    socket.on('joining', (data, ack) => this.#guard(socket, 'joining', () => this.#joining(socket, data, ack), ack));
    socket.on('game_won', (data, ack) => this.#guard(socket, 'game_won', () => this.#gameWon(socket, data, ack), ack));
    socket.on('disconnect', (reason) => this.#guard(socket, 'disconnect', () => this.#disconnected(socket, reason)));
  }

  async #guard(socket, what, work, ack) {
    try {
      if (what !== 'disconnect' && !(await this.#sessions.identify(socket.data.token))) {
        this.#log(`tournament: ${what} from player ${socket.data.playerId} with a token no longer valid`);
        respond(ack, { status: false, message: 'unauthorized' });
        socket.disconnect(true);
        return;
      }
      await work();
    } catch (error) {
      this.#log(`tournament: ${what} from player ${socket.data.playerId} failed: ${error.message}`);
      respond(ack, { status: false, message: 'Server error' });
    }
  }

  async #joining(socket, data, ack) {
    const tournamentId = data && typeof data === 'object' ? data.id : undefined;
    if (!Number.isInteger(tournamentId)) {
      this.#log(`tournament: refused joining from player ${socket.data.playerId}: no tournament id`);
      return respond(ack, { status: false, message: 'A tournament record is required' });
    }
    if (!(await this.#tournaments.isEntrant(socket.data.playerId, tournamentId))) {
      this.#log(`tournament: refused joining of tournament ${tournamentId} from player ${socket.data.playerId}: not an entrant`);
      return respond(ack, { status: false, message: 'Not an entrant of this tournament' });
    }
    if (socket.disconnected) return undefined;
    socket.join(roomOf(tournamentId));
    socket.data.tournaments.add(tournamentId);
    socket.data.current = tournamentId;
    this.#clock.stop(tournamentId, socket.data.playerId);
    this.#log(`tournament ${tournamentId}: player ${socket.data.playerId} joined`);
    const snapshot = await this.#tournaments.snapshot(tournamentId);
    socket.emit(`tournament_${tournamentId}`, snapshot.recordFor(socket.data.playerId));
    return respond(ack, { status: true, message: 'Joined' });
  }

  async #gameWon(socket, data, ack) {
    const tournamentId = socket.data.current;
    const stage = data && typeof data === 'object' ? data.type : undefined;
    try {
      if (tournamentId === null) throw new ClaimRefused('not joined to a tournament');
      if (typeof stage !== 'string') throw new ClaimRefused('no stage named');
      await this.#tournaments.gameWon(socket.data.playerId, tournamentId, stage);
      this.#log(`tournament ${tournamentId}: player ${socket.data.playerId} won ${stage}`);
      respond(ack, { status: true, message: 'Result recorded' });
    } catch (error) {
      if (!(error instanceof ClaimRefused)) throw error;
      this.#log(`tournament: refused game_won ${JSON.stringify(String(stage).slice(0, 8))} `
        + `from player ${socket.data.playerId} in tournament ${tournamentId}: ${error.message}`);
      respond(ack, { status: false, message: error.message });
    }
  }

  async #isConnected(playerId, tournamentId) {
    const sockets = await this.#io.in(roomOf(tournamentId)).fetchSockets();
    return sockets.some((socket) => socket.data.playerId === playerId);
  }

  async #disconnected(socket, reason) {
    // Connections closed by a shutdown are not players leaving.
    if (this.#closing) return;
    const playerId = socket.data.playerId;
    for (const tournamentId of socket.data.tournaments) {
      if (await this.#isConnected(playerId, tournamentId)) continue;
      if (reason === CLIENT_LEFT) {
        this.#log(`tournament ${tournamentId}: player ${playerId} left`);
        this.#clock.stop(tournamentId, playerId);
        await this.#giveUpPlace(tournamentId, playerId);
      } else {
        this.#log(`tournament ${tournamentId}: player ${playerId} lost its connection (${reason}); walkover clock started`);
        this.#clock.start(tournamentId, playerId);
      }
    }
  }

  async #clockRanOut(tournamentId, playerId) {
    if (this.#closing || await this.#isConnected(playerId, tournamentId)) return;
    this.#log(`tournament ${tournamentId}: player ${playerId} did not come back; it gives up its place`);
    await this.#giveUpPlace(tournamentId, playerId);
  }

  // A walkover that could not be recorded (the database is away) is tried
  // again after another grace period, so the opponent is not left waiting.
  async #giveUpPlace(tournamentId, playerId) {
    try {
      await this.#tournaments.leave(playerId, tournamentId);
    } catch (error) {
      this.#log(`tournament ${tournamentId}: player ${playerId} could not give up its place (${error.message}); trying again later`);
      this.#clock.start(tournamentId, playerId);
    }
  }

  // The player has a place in the tournament (start-tournament): its clock
  // runs until it joins over a socket.
  async entered(playerId, tournamentId) {
    if (!(await this.#isConnected(playerId, tournamentId))) this.#clock.start(tournamentId, playerId);
  }

  // After a start nobody is connected: every entrant who can still lose a
  // place has until the end of the grace period to come back.
  async watchTournamentsInProgress() {
    for (const { tournament_id: tournamentId, user_id: playerId } of await this.#tournaments.undecidedEntrants()) {
      this.#clock.start(tournamentId, playerId);
    }
  }

  // Sends "<event>_<id>" to every connected entrant, each with its own `me`.
  async broadcast(tournamentId, event) {
    const sockets = await this.#io.in(roomOf(tournamentId)).fetchSockets();
    if (sockets.length === 0) return;
    const snapshot = await this.#tournaments.snapshot(tournamentId);
    if (!snapshot) return;
    for (const socket of sockets) {
      socket.emit(`${event}_${tournamentId}`, snapshot.recordFor(socket.data.playerId));
    }
  }

  // The player's account is gone: its places are given up and its
  // connections closed.
  async playerRemoved(playerId) {
    for (const tournamentId of await this.#tournaments.activeTournamentsOf(playerId)) {
      this.#clock.stop(tournamentId, playerId);
      await this.#tournaments.leave(playerId, tournamentId);
    }
    this.#io.in(playerRoomOf(playerId)).disconnectSockets(true);
  }

  // The token was revoked (logout): connections opened with it close.
  tokenRevoked(tokenHash) {
    this.#io.in(tokenRoomOf(tokenHash)).disconnectSockets(true);
  }

  // Closes every connection; the HTTP server itself is closed by its owner.
  close() {
    this.#closing = true;
    this.#clock.stopAll();
    this.#io.local.disconnectSockets(true);
    this.#io.engine.close();
  }
}
