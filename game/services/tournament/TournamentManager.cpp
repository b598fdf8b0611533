#include "game/services/tournament/TournamentManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SingleInstance.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/services/online/PhotonManager.h"
#include "game/services/rest/APIManager.h"
#include "game/services/rest/GuestSessionRequest.h"
#include "game/services/tournament/TournamentEvents.h"
#include "game/services/tournament/TournamentSocketManager.h"

using TournamentGame::TournamentData;
using TournamentGame::TournamentPlayer;

namespace {
const char* const kNoTournamentTitle = "No tournament";

const std::vector<TournamentPlayer>* StageList(const TournamentData& data, const std::string& match_type) {
    if (match_type == "QF") return &data.qf_players;
    if (match_type == "SF") return &data.sf_players;
    if (match_type == "FF") return &data.ff_players;
    return nullptr;
}
}  // namespace

void TournamentManager::Awake() {
    if (!engine::KeepFirstInstance(this, Instance)) return;
    if (!TournamentSocketManager_Instance) TournamentSocketManager_Instance = gameObject().AddComponent<TournamentSocketManager>();
    TournamentSocketManager_Instance->tournamentManager = this;
}

void TournamentManager::OnDestroy() { engine::ReleaseInstance(this, Instance); }

void TournamentManager::StartTournament() {
    PlayerProfile* profile = PlayerProfile::Instance();
    profile->SetTournamentMatchType("QF");
    if (!APIManager::Instance) {
        engine::Log::Error("a tournament cannot be asked for without the REST client");
        return;
    }
    if (profile->GetLoginType() != LoginType::GuestLogin) {
        RequestTournament();
        return;
    }
    // The tournament server knows a guest by its guest session.
    GuestSessionRequest::Ensure([ref = engine::ObjectRef(&gameObject()), this](const std::optional<RequestFailure>& failed) {
        if (!ref) return;
        if (failed) {
            engine::Log::Error("Tounament Get API Status is false");
            failed->Alert(kNoTournamentTitle);
            return;
        }
        RequestTournament();
    });
}

void TournamentManager::RequestTournament() {
    PlayerProfile* profile = PlayerProfile::Instance();
    if (!APIManager::Instance) return;
    APIManager::Instance->GetTournamentID_Call(
        profile->GetPlayerID(), profile->GetPlayerName(), std::to_string(profile->CurrentAvatar()),
        [ref = engine::ObjectRef(&gameObject()), this](const TournamentGame::TournamentRoot& root) {
            if (!ref) return;
            if (!root.status || !root.data) {
                engine::Log::Error("Tounament Get API Status is false");
                RequestFailure::Refusal(APILinks::GET_TOURNAMENT_ID, root.message).Alert(kNoTournamentTitle);
                return;
            }
            // In place before the connection completes: "joining" sends it.
            CurrentTournamentData_Ref = *root.data;
            if (TournamentSocketManager_Instance) TournamentSocketManager_Instance->ConnectSocket();
        },
        RequestFailure::AlertTitled(kNoTournamentTitle));
}

std::optional<std::string> TournamentManager::MatchRoomName(const std::string& match_type) const {
    const std::vector<TournamentPlayer>* list = StageList(CurrentTournamentData_Ref, match_type);
    if (!list) return std::nullopt;
    const int me = PlayerProfile::Instance()->GetPlayerID();
    const TournamentPlayer* mine = nullptr;
    for (const TournamentPlayer& p : *list) {
        if (p.user_id == me) {
            mine = &p;
            break;
        }
    }
    if (!mine) return std::nullopt;
    std::vector<const TournamentPlayer*> pairing;
    for (const TournamentPlayer& p : *list) {
        if (p.bracket_id == mine->bracket_id) pairing.push_back(&p);
    }
    if (pairing.size() < 2) return std::nullopt;
    return "room_name_" + std::to_string(pairing[0]->user_id) + "_" + std::to_string(pairing[1]->user_id);
}

void TournamentManager::StartMatch(const std::string& match_type) {
    const std::optional<std::string> room = MatchRoomName(match_type);
    if (!room) return;
    PhotonManager* photon = engine::FindObjectOfType<PhotonManager>();
    if (!photon) {
        engine::Log::Error("no online session in this scene to start the tournament match");
        return;
    }
    TournamentEvents::onMatchStarted.Raise(*room, match_type);
    photon->CreateRoom_Call(*room);
}

void TournamentManager::UpdateTournamentPlayers(const std::vector<TournamentPlayer>& playersList) {
    engine::Log::Info("playersList[0].type " + (playersList.empty() ? std::string() : playersList[0].type.value_or("")));
    onTournamentDataUpdated.Raise(CurrentTournamentData_Ref);
}
