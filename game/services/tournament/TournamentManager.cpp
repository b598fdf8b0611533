/*
 * Takes the player from a tournament request through its stages. StartTournament resets the stage
 * state, secures a guest session where needed and stores the received record before the socket
 * connects. Later bracket updates are read from that stored record, both to detect a walkover and
 * to inform listeners. The current stage lives in the player profile, while stageDecided_
 * remembers which stage has already been settled, so that a stage is not taken twice.
 */
#include "game/services/tournament/TournamentManager.h"

#include <algorithm>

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
}  // namespace

// The result points into the given record, so it must not be kept across a replacement of that
// record.
const std::vector<TournamentPlayer>* TournamentManager::StageList(const TournamentData& data, const std::string& stage) {
    if (stage == "QF") return &data.qf_players;
    if (stage == "SF") return &data.sf_players;
    if (stage == "FF") return &data.ff_players;
    return nullptr;
}

const TournamentPlayer* TournamentManager::EntryOf(const std::vector<TournamentPlayer>& list, int userId) {
    const auto found = std::find_if(list.begin(), list.end(), [userId](const TournamentPlayer& p) { return p.user_id == userId; });
    return found == list.end() ? nullptr : &*found;
}

void TournamentManager::Awake() {
    // A duplicate stops here, before it can add a second socket manager or redirect the existing
    // one to itself.
    if (!engine::KeepFirstInstance(this, Instance)) return;
    if (!TournamentSocketManager_Instance) TournamentSocketManager_Instance = gameObject().AddComponent<TournamentSocketManager>();
    TournamentSocketManager_Instance->tournamentManager = this;
}

void TournamentManager::OnDestroy() { engine::ReleaseInstance(this, Instance); }

std::string TournamentManager::NextStage(const std::string& stage) {
    if (stage == "QF") return "SF";
    if (stage == "SF") return "FF";
    return stage;
}

void TournamentManager::StartTournament() {
    PlayerProfile* profile = PlayerProfile::Instance();
    profile->SetTournamentMatchType("QF");
    stageInPlay_.clear();
    // Without this, a "QF" left from the previous tournament would make TakeWalkover ignore a
    // walkover in the new quarter-final.
    stageDecided_.clear();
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
        // The reference is tested before any member is used, because `this` is a plain pointer and
        // the object may be gone when the answer comes.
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

// Both opponents reach the same name by using list order instead of putting themselves first. With
// entries 7, 9 and 12 in brackets 1, 2 and 1, players 7 and 12 both get "room_name_7_12", provided
// their lists have the same order.
std::optional<std::string> TournamentManager::MatchRoomName(const std::string& match_type) const {
    const std::vector<TournamentPlayer>* list = StageList(CurrentTournamentData_Ref, match_type);
    if (!list) return std::nullopt;
    const TournamentPlayer* mine = EntryOf(*list, PlayerProfile::Instance()->GetPlayerID());
    if (!mine) return std::nullopt;
    std::vector<const TournamentPlayer*> pairing;
    for (const TournamentPlayer& p : *list) {
        if (p.bracket_id == mine->bracket_id) pairing.push_back(&p);
    }
    // A player whose opponent is not yet known has a pairing of one, so there is no room to name.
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
    // Set only once a room name and an online session exist, so a failed start leaves the previous
    // stage in place.
    stageInPlay_ = match_type;
    TournamentEvents::onMatchStarted.Raise(*room, match_type);
    photon->CreateRoom_Call(*room);
}

// The list passed in serves only the log line. The caller must already have stored the new record,
// since the walkover check and the listeners both work from CurrentTournamentData_Ref.
void TournamentManager::UpdateTournamentPlayers(const std::vector<TournamentPlayer>& playersList) {
    engine::Log::Info("playersList[0].type " + (playersList.empty() ? std::string() : playersList[0].type.value_or("")));
    // Comes before the broadcast, so listeners already find the profile at the next stage after a
    // walkover.
    TakeWalkover();
    onTournamentDataUpdated.Raise(CurrentTournamentData_Ref);
}

bool TournamentManager::ReportMatchWon(const std::string& stage) {
    // Recorded before sending and kept even if the report fails, so a later "won" entry for this
    // stage is not taken for a walkover.
    stageDecided_ = stage;
    if (!TournamentSocketManager_Instance) return false;
    return TournamentSocketManager_Instance->EmitGameWonStatus(stage);
}

// The server marks the local entry of a stage "won" when its opponent is gone; a won
// match is reported (and the stage taken) before the server's answer comes, so a "won"
// entry at a stage not yet taken is a walkover.
void TournamentManager::TakeWalkover() {
    // With the profile at "QF", nothing decided and the local entry "won", this records "QF",
    // moves the profile to "SF" and raises onWalkover with "QF". The next update looks at "SF" and
    // does nothing until that entry is won too.
    PlayerProfile* profile = PlayerProfile::Instance();
    const std::string stage = profile->GetTournamentMatchType();
    if (stage == stageDecided_) return;
    const std::vector<TournamentPlayer>* list = StageList(CurrentTournamentData_Ref, stage);
    if (!list) return;
    const TournamentPlayer* mine = EntryOf(*list, profile->GetPlayerID());
    if (!mine || mine->status.value_or("") != "won") return;
    engine::Log::Info("tournament: the opponent of the " + stage + " match is gone; walkover");
    // Needed above all in the final, where NextStage returns "FF" again: only this record keeps
    // the next update from raising the same walkover twice.
    stageDecided_ = stage;
    profile->SetTournamentMatchType(NextStage(stage));
    // Raised last, so a listener sees the profile already advanced while the argument still names
    // the stage just passed.
    onWalkover.Raise(stage);
}
