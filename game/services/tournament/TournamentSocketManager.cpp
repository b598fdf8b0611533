/*
 * Keeps one Socket.IO client to the tournament server and turns its traffic into changes of the
 * current tournament. ConnectSocket builds the client and registers its callbacks; connection
 * changes are queued through Post and carried out by Update, which then lets the client dispatch
 * its events. A received event reaches HandleEvent, which matches its name to a stage, copies the
 * brackets into the tournament manager's data and passes on that stage's players. The queue is
 * shared between threads and guarded by a mutex, so the client has to be gone before the queue is
 * destroyed.
 */
#include "game/services/tournament/TournamentSocketManager.h"

#include "engine/core/Configuration.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "game/services/rest/APIManager.h"
#include "game/services/tournament/TournamentEvents.h"
#include "game/services/tournament/TournamentGameWon.h"
#include "game/services/tournament/TournamentManager.h"

using TournamentGame::TournamentData;

// The inner lookup supplies the default for the outer one: the tournament setting wins, then the
// backend host, then a server on this machine.
std::string TournamentSocketManager::ServerAddress() {
    return engine::Configuration::Get("tournament.url", engine::Configuration::Get("backend.web_host", "http://127.0.0.1:8080"));
}

std::string TournamentSocketManager::EventName(const std::string& base, int tournamentId) {
    return base + "_" + std::to_string(tournamentId);
}

// Callable from any thread. The work waits in order of arrival until the next Update.
void TournamentSocketManager::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(work));
}

void TournamentSocketManager::ConnectSocket() {
    engine::net::SocketIoOptions options;
    // The tournament server takes the player for whom the bearer token was issued.
    if (APIManager::Instance && !APIManager::Instance->AccessToken.empty())
        options.auth = {{"token", APIManager::Instance->AccessToken}};
    // The old client is closed before its replacement is built. If the constructor throws, the
    // assignment does not happen and the member still holds that old, disconnected client.
    if (socket) socket->Disconnect();
    try {
        socket = std::make_unique<engine::net::SocketIoClient>(ServerAddress(), options);
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        return;
    }
    // These run on the connection's thread: they only post work to the main thread.
    socket->OnConnected([this] { Post([this] { OnSocketConnected(); }); });
    socket->OnDisconnected([this](const std::string&) {
        Post([this] {
            engine::Log::Info("Socket DisConnected");
            onDisconnected.Raise();
        });
    });
    socket->OnError([](const std::string&) { engine::Log::Error("Socket Error"); });
    socket->OnReconnectAttempt([](int attempt) {
        engine::Log::Info("on reconnecting " + std::to_string(attempt) + " TournamentSocketManager");
    });
    // All callbacks are registered before Connect, so that nothing from the new connection arrives
    // without a handler.
    socket->OnAny([this](const engine::net::SocketIoEvent& event) { HandleEvent(event.name, event.arguments); });
    try {
        socket->Connect();
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
    }
}

// Reached through the queue, so listeners and the tournament manager are used on the main thread.
// Listeners hear of the connection even when there is no manager and no joining message can be
// sent.
void TournamentSocketManager::OnSocketConnected() {
    onConnected.Raise();
    if (!socket || !tournamentManager) return;
    // The tournament object itself, not a string holding its JSON.
    socket->Emit(TOURNAMENT_JOINING, engine::json::Ordered(tournamentManager->GetTournamentData()));
}

// True means that a client was there to take the message, not that the server has answered it.
bool TournamentSocketManager::EmitGameWonStatus(const std::string& gametype) {
    if (!socket) return false;
    socket->Emit(TOURNAMENT_GAME_WON, engine::json::Ordered(TournamentGameWon{gametype}));
    TournamentEvents::onGameWonSent.Raise(gametype);
    return true;
}

void TournamentSocketManager::LeaveTournament() {
    // The client object stays, disconnected, until ConnectSocket replaces it or the component is
    // destroyed.
    if (socket) socket->Disconnect();
}

void TournamentSocketManager::HandleEvent(const std::string& name, const nlohmann::ordered_json& arguments) {
    const std::string text = arguments.dump();
    engine::Log::Info("tournament joined: " + name + " " + text);
    if (!tournamentManager) return;
    TournamentData& current = tournamentManager->CurrentTournamentData_Ref;
    const int id = current.id;
    // The names carry the tournament's id, so events of other tournaments end here. With id 7,
    // "tournament_7" selects QuarterFinals and "sf_update_7" SemiFinals, while "sf_update_8"
    // leaves the stage at None.
    enum class Stage { None, QuarterFinals, Left, SemiFinals, Final, End } stage = Stage::None;
    if (name == EventName(TOURNAMENT, id)) stage = Stage::QuarterFinals;
    else if (name == EventName(TOURNAMENT_LEAVING, id)) stage = Stage::Left;
    else if (name == EventName(TOURNAMENT_SEMI_FINAL_PLAYERS, id)) stage = Stage::SemiFinals;
    else if (name == EventName(TOURNAMENT_FINAL_PLAYERS, id)) stage = Stage::Final;
    else if (name == EventName(TOURNAMENT_ENDS, id)) stage = Stage::End;
    if (stage == Stage::None) return;

    // The argument list is itself a JSON array, so it is read as a list of records, of which the
    // first is used below. An unreadable or empty list changes nothing.
    const auto received = engine::json::Read<std::vector<TournamentData>>(text);
    if (!received || received->empty()) {
        engine::Log::Error("the tournament event " + name + " holds no tournament record");
        return;
    }
    switch (stage) {
        case Stage::QuarterFinals: engine::Log::Info("TOURNAMENT JOINED: " + text); break;
        case Stage::Left:
            engine::Log::Info("ON PLAYER LEFT: " + text);
            // Raised before the brackets are copied, so listeners can clear their slots first; the
            // remaining players are filled in at the end of this method.
            onPlayerLeft.Raise();
            break;
        case Stage::SemiFinals: engine::Log::Info("IN SEMI FINALS : " + name + " " + text); break;
        case Stage::Final: engine::Log::Info("IN FINALS: " + text); break;
        case Stage::End: engine::Log::Info("IN TOURNAMENT ENDS: " + text); break;
        case Stage::None: break;
    }
    // Only the brackets change: the id, name and the rest stay the game's own.
    const TournamentData& update = received->front();
    current.qf_players = update.qf_players;
    current.sf_players = update.sf_players;
    current.ff_players = update.ff_players;
    // Listeners get the game's own record with the new brackets already in it, before the manager
    // updates its players.
    TournamentEvents::onReceived.Raise(name, current);
    if (stage == Stage::QuarterFinals || stage == Stage::Left) tournamentManager->UpdateTournamentPlayers(current.qf_players);
    else if (stage == Stage::SemiFinals) tournamentManager->UpdateTournamentPlayers(current.sf_players);
    else tournamentManager->UpdateTournamentPlayers(current.ff_players);
}

void TournamentSocketManager::Update() {
    std::vector<std::function<void()>> work;
    {
        // The queue is swapped out under the lock and run without it. An item may therefore call
        // Post itself without blocking on the mutex; what it adds runs in the next frame.
        std::lock_guard<std::mutex> lock(postedMutex_);
        work.swap(posted_);
    }
    for (auto& item : work) item();
    // Comes after the queued work, so a connection change already posted is handled before the
    // events dispatched in this frame.
    if (socket) socket->DispatchEvents();
}

void TournamentSocketManager::OnDisable() {
    if (!socket) engine::Log::Info("socket is null");
    else if (socket->IsConnected()) socket->Disconnect();
    else engine::Log::Info("socket is disconnected");
}

// The connection's thread may still post its last callbacks: it is stopped here, while
// the queue it posts to is still there.
void TournamentSocketManager::OnDestroy() {
    if (socket && socket->IsConnected()) socket->Disconnect();
    socket.reset();
}

// Members are destroyed in reverse order of declaration, which would take the queue and its mutex
// before the client. The explicit reset ends the client first, while its callbacks still have
// somewhere to post.
TournamentSocketManager::~TournamentSocketManager() { socket.reset(); }
