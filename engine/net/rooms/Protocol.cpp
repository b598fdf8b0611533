/*
 * Turns the protocol's return codes and disconnect reasons into short English phrases. Both
 * functions are a plain switch over string literals, so the returned view needs no freeing and
 * stays valid for the whole run. Neither keeps any state, and they can be called in any order.
 */
#include "engine/net/rooms/Protocol.h"

namespace engine::rooms {

// The switch has no default, so a compiler that checks enum switches can point out a code that was
// added without a phrase.
std::string_view DescribeReturnCode(ReturnCode code) {
  switch (code) {
    case ReturnCode::Ok: return "ok";
    case ReturnCode::RoomNotFound: return "room does not exist";
    case ReturnCode::RoomFull: return "room is full";
    case ReturnCode::RoomClosed: return "room is closed";
    case ReturnCode::RoomNameTaken: return "a room of that name exists";
    case ReturnCode::NoMatchFound: return "no room matches";
    case ReturnCode::InvalidFilter: return "lobby filter cannot be read";
    case ReturnCode::LimitReached: return "server limit reached";
    case ReturnCode::AlreadyInRoom: return "already in a room";
    case ReturnCode::NotInRoom: return "not in a room";
    case ReturnCode::InvalidArgument: return "invalid argument";
    case ReturnCode::UserAlreadyInRoom: return "user id already in the room";
    case ReturnCode::NotInactiveHere: return "no inactive player of that room holds this token";
    case ReturnCode::NotMasterClient: return "only the master client may do that";
  }
  // Reached by a number that matches no enumerator, such as 14 cast to ReturnCode.
  return "unknown return code";
}

std::string_view DescribeDisconnectReason(DisconnectReason reason) {
  switch (reason) {
    case DisconnectReason::None: return "none";
    case DisconnectReason::ClientLeft: return "client left";
    case DisconnectReason::MalformedPacket: return "malformed packet";
    case DisconnectReason::OversizedPacket: return "oversized packet";
    case DisconnectReason::OutOfProtocol: return "message out of protocol";
    case DisconnectReason::VersionMismatch: return "protocol version mismatch";
    case DisconnectReason::ServerFull: return "server full";
    case DisconnectReason::TooManyMessages: return "too many messages";
    case DisconnectReason::ServerShutdown: return "server shut down";
    case DisconnectReason::Timeout: return "timed out";
    case DisconnectReason::Unverified: return "user id not verified by a valid room ticket";
    case DisconnectReason::SendQueueFull: return "too much data waiting to be sent to it";
    case DisconnectReason::TooManyFromAddress: return "too many connections from its address";
  }
  // RoomClient casts the raw number of an ENet disconnect event to DisconnectReason, so an
  // unlisted value such as 13 can get here and is logged with this phrase.
  return "unknown reason";
}

}  // namespace engine::rooms
