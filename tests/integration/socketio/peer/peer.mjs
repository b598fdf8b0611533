// A Socket.IO server for the C++ client's integration tests.
//
// It reports what happens as JSON lines on stdout and takes commands as
// JSON lines on stdin. It exits when stdin closes, so a test that dies
// cannot leave it behind.
//
// Options:
//   --port N              listen on 127.0.0.1:N (0 picks a free port)
//   --ping-interval MS    Engine.IO ping interval
//   --ping-timeout MS     Engine.IO ping timeout
//   --token TEXT          refuse connections whose auth.token differs
//   --tls-key FILE --tls-cert FILE   serve wss instead of ws
//
// Reports: {"type":"listening","port"} {"type":"connection","auth"}
//          {"type":"event","name","args","wantsAck"} {"type":"ack","args"}
//          {"type":"disconnect","reason"}
// Commands: {"cmd":"emit","name","args"}          emits to every client
//           {"cmd":"emitWithAck","name","args"}   the same, asking for an ack
//           {"cmd":"raw","text"} / {"cmd":"rawBinary"}  writes a WebSocket frame as is
//           {"cmd":"disconnectAll"}              disconnects every client from the server side
import { createServer as createHttpServer } from "node:http";
import { createServer as createHttpsServer } from "node:https";
import { readFileSync } from "node:fs";
import { createInterface } from "node:readline";
import { Server } from "socket.io";

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

function report(message) {
  process.stdout.write(JSON.stringify(message) + "\n");
}

const port = Number(option("--port", "0"));
const pingInterval = Number(option("--ping-interval", "25000"));
const pingTimeout = Number(option("--ping-timeout", "20000"));
const token = option("--token", null);
const tlsKey = option("--tls-key", null);
const tlsCert = option("--tls-cert", null);

const httpServer = tlsKey && tlsCert
  ? createHttpsServer({ key: readFileSync(tlsKey), cert: readFileSync(tlsCert) })
  : createHttpServer();
const io = new Server(httpServer, { pingInterval, pingTimeout, transports: ["websocket"] });

if (token !== null) {
  io.use((socket, next) => {
    if (socket.handshake.auth && socket.handshake.auth.token === token) {
      next();
    } else {
      const refusal = new Error("not authorized");
      refusal.data = { reason: "bad token" };
      next(refusal);
    }
  });
}

io.on("connection", (socket) => {
  report({ type: "connection", auth: socket.handshake.auth });
  socket.onAny((name, ...args) => {
    const last = args[args.length - 1];
    const wantsAck = typeof last === "function";
    if (wantsAck) {
      args.pop();
      last({ received: name });
    }
    report({ type: "event", name, args, wantsAck });
  });
  socket.on("disconnect", (reason) => report({ type: "disconnect", reason }));
});

function rawSockets() {
  return [...io.of("/").sockets.values()].map((socket) => socket.conn.transport.socket);
}

const commands = {
  emit: (command) => io.emit(command.name, ...command.args),
  emitWithAck: (command) => {
    for (const socket of io.of("/").sockets.values()) {
      socket.emit(command.name, ...command.args, (...args) => report({ type: "ack", args }));
    }
  },
  raw: (command) => rawSockets().forEach((ws) => ws.send(command.text)),
  rawBinary: () => rawSockets().forEach((ws) => ws.send(Buffer.from([1, 2, 3]))),
  disconnectAll: () => io.disconnectSockets(true),
};

const input = createInterface({ input: process.stdin });
input.on("line", (line) => {
  if (line.trim() === "") return;
  const command = JSON.parse(line);
  const run = commands[command.cmd];
  if (!run) {
    process.stderr.write(`peer: unknown command ${command.cmd}\n`);
    return;
  }
  run(command);
});
input.on("close", () => process.exit(0));
process.on("SIGTERM", () => process.exit(0));

httpServer.listen(port, "127.0.0.1", () => {
  report({ type: "listening", port: httpServer.address().port });
});
