#pragma once

#include <functional>
#include <string>

namespace engine::net {

enum class SocketIoLogLevel { Debug, Info, Warning, Error };

// Receives every line the Socket.IO client writes. Called on the client's
// own thread.
using SocketIoLogSink = std::function<void(SocketIoLogLevel level, const std::string& text)>;

// The default sink: writes "socketio <level>: <text>" to stderr, leaving out debug lines.
void WriteSocketIoLogToStderr(SocketIoLogLevel level, const std::string& text);

const char* SocketIoLogLevelName(SocketIoLogLevel level);

}  // namespace engine::net
