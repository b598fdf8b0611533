/*
 * Follows the tournament manager's player lists and turns them into the bracket, the status line
 * and the play button. While enabled, the screen listens for updates and walkovers. Each update
 * starts a delayed refill of the bracket, while a separate task waits until the local player's
 * next match can start. That task and the status line read the manager's current lists, whereas a
 * refill works mainly from the copy it was started with. Disabling ends the subscriptions and the
 * tasks together.
 */
#include "game/home/tournament/TournamentMatchUpScreen.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/MatchStatus.h"
#include "game/base/vocabulary/TournamentState.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/home/menus/PlayerProfileUI.h"
#include "game/home/tournament/TournamentBracketUI.h"
#include "game/services/online/PhotonManager.h"
#include "game/services/tournament/TournamentManager.h"

using TournamentGame::TournamentData;
using TournamentGame::TournamentPlayer;

namespace {

// Returns the first pairing with that id, or null when none has it; callers skip such entries.
TournamentBracketUI* BracketWithId(const std::vector<TournamentBracketUI*>& brackets, int id) {
    for (TournamentBracketUI* bracket : brackets) {
        if (bracket && bracket->id == id) return bracket;
    }
    return nullptr;
}

// The lists as the tournament manager holds them now; updates during a wait count.
const TournamentData* Current() {
    // Null without a manager. The pointer leads to the manager's own data, not a copy.
    return TournamentManager::Instance ? &TournamentManager::Instance->CurrentTournamentData_Ref : nullptr;
}

int CountInBracket(const std::vector<TournamentPlayer>& list, int bracketId) {
    int n = 0;
    for (const TournamentPlayer& p : list) n += p.bracket_id == bracketId ? 1 : 0;
    return n;
}

// Still on the way: the player has not lost or left at this stage.
bool StillIn(const TournamentPlayer* entry) {
    // No entry at this stage counts as out. An empty status means no result yet, and "won" keeps
    // the player on the way; another status, such as "lost", ends it.
    if (!entry) return false;
    const std::string status = entry->status.value_or("");
    return status.empty() || status == "won";
}

}  // namespace

int TournamentMatchUpScreen::AvatarNumber(const TournamentPlayer& player) {
    const std::string text = player.image.value_or("");
    int number = 1;
    if (text.empty()) return number;
    // The whole text must be a number: "12" gives 12, while "12a" stops before the end and gives
    // 1. Text that does not start with a number, or a value too large for an int, sets the error
    // and also gives 1.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return 1;
    return number;
}

std::shared_ptr<engine::Texture> TournamentMatchUpScreen::Avatar(const TournamentPlayer& player) {
    return PlayerProfile::Instance()->GetAvatarSpriteByIndex(AvatarNumber(player));
}

bool TournamentMatchUpScreen::IsMine(const TournamentPlayer& player) {
    return player.user_id == PlayerProfile::Instance()->GetPlayerID();
}

void TournamentMatchUpScreen::Start() {
    if (PlayMatchButton) PlayMatchButton->onClick.AddListener([this] { OnPlayMatch(); });
}

// Both tasks start on each enable, since OnDisable stops them.
void TournamentMatchUpScreen::OnEnable() {
    if (TournamentManager::Instance) {
        TournamentManager::Instance->onTournamentDataUpdated.Add(this, &TournamentMatchUpScreen::UpdateBracketUI);
        TournamentManager::Instance->onWalkover.Add(this, &TournamentMatchUpScreen::OnWalkover);
        subscribed_ = true;
    }
    // The bracket is filled from the lists already held, without waiting for the next update; with
    // no manager a default, empty set is used.
    const TournamentData* data = Current();
    StartTask(RefreshBrackets(data ? *data : TournamentData{}));
    // The id is kept so that a walkover can restart this wait alone and leave pending bracket
    // refreshes running.
    waitTask_ = StartTask(ShowPlayButtonWhenReady());
}

void TournamentMatchUpScreen::OnDisable() {
    if (subscribed_ && TournamentManager::Instance) {
        TournamentManager::Instance->onTournamentDataUpdated.Remove(this, &TournamentMatchUpScreen::UpdateBracketUI);
        TournamentManager::Instance->onWalkover.Remove(this, &TournamentMatchUpScreen::OnWalkover);
    }
    subscribed_ = false;
    // The tasks use this screen's members, so none may go on once it is disabled.
    StopAllTasks();
}

// The opponent is gone: a wait in the match's room ends, and the wait for the next stage begins.
void TournamentMatchUpScreen::OnWalkover(const std::string& stage) {
    engine::Log::Info("walkover in the " + stage + " match");
    // Set before ShowStatus below, which reads it to put the walkover sentence in front of the
    // waiting text.
    throughByWalkover_ = true;
    if (PhotonManager* photon = engine::FindObjectOfType<PhotonManager>()) photon->LeaveNamedRoom();
    // The old wait must stop first, or two of them would share waitingStage_ and both switch the
    // play button.
    StopTask(waitTask_);
    waitTask_ = StartTask(ShowPlayButtonWhenReady());
    ShowStatus();
}

// The first case that fits decides, so the order matters: a finished tournament hides everything
// else, and being out comes before any waiting text. With five entrants in "QF" the line reads
// "Waiting for players: 5 of 8". The result is empty for a stage without a list, and also when the
// opponent is present and no walkover happened.
std::string TournamentMatchUpScreen::StatusLine(const TournamentData& data, const std::string& stage, int me,
                                                bool throughByWalkover) {
    for (const TournamentPlayer& p : data.ff_players) {
        // The champion is the finalist marked "won"; this is checked whatever stage the local
        // player has reached.
        if (p.status.value_or("") != "won") continue;
        return p.user_id == me ? "You won the tournament!" : p.name.value_or("") + " won the tournament";
    }
    const std::vector<TournamentPlayer>* list = TournamentManager::StageList(data, stage);
    if (!list) return "";
    const TournamentPlayer* mine = TournamentManager::EntryOf(*list, me);
    if (mine && mine->status.value_or("") == "lost") return "You are out of the tournament";
    if (stage == "QF" && list->size() < 8)
        return "Waiting for players: " + std::to_string(list->size()) + " of 8";
    const std::string walkover = throughByWalkover ? "Your opponent left: you go through. " : "";
    // Fewer than two entries in the player's pairing means the opponent is still to come. A player
    // without an entry at this stage gets the same text, and the null test must come first because
    // the count needs the entry's bracket id.
    if (!mine || CountInBracket(*list, mine->bracket_id) < 2) return walkover + "Waiting for your next opponent";
    return walkover;
}

void TournamentMatchUpScreen::ShowStatus() {
    if (!statusText) return;
    const TournamentData* data = Current();
    statusText->text = data ? StatusLine(*data, PlayerProfile::Instance()->GetTournamentMatchType(),
                                         PlayerProfile::Instance()->GetPlayerID(), throughByWalkover_)
                            : std::string();
}

void TournamentMatchUpScreen::UpdateBracketUI(const TournamentData& data) { StartTask(RefreshBrackets(data)); }

// The data is taken by value because the task outlives the call that started it; a reference to
// the caller's lists might no longer hold after the one-second wait.
engine::Task TournamentMatchUpScreen::RefreshBrackets(TournamentData data) {
    co_await engine::WaitForSeconds{1.0f};
    FillBrackets(data);
}

void TournamentMatchUpScreen::FillBrackets(const TournamentData& data) {
    // With a UI manager the lists go through it; otherwise this screen fills its own pairings.
    // Either way the stages go in playing order.
    if (uiManager) {
        uiManager->AddPlayersInQuaterFinals(data.qf_players);
        uiManager->AddPlayersInSemiFinals(data.sf_players);
        uiManager->AddPlayersInFinals(data.ff_players);
    } else {
        AddPlayersInQuaterFinals(data.qf_players);
        AddPlayersInSemiFinals(data.sf_players);
        AddPlayersInFinals(data.ff_players);
    }
    for (const TournamentPlayer& p : data.ff_players) {
        if (p.status.value_or("") != "won" || !tournamentWinner) continue;
        tournamentWinner->UpdateUI(p.name.value_or(""), "won", TournamentState::Final, Avatar(p), IsMine(p));
    }
    HighlightLocalPath(data);
    ShowStatus();
}

// Lights the way of the local player stage by stage and puts out the other pairings' lines. After
// a won quarter-final, both that pairing and the semi-final one are lit, because "won" still
// counts as being on the way.
void TournamentMatchUpScreen::HighlightLocalPath(const TournamentData& data) {
    const int me = PlayerProfile::Instance()->GetPlayerID();
    auto light = [me](const std::vector<TournamentBracketUI*>& brackets, const std::vector<TournamentPlayer>& list) {
        const TournamentPlayer* mine = TournamentManager::EntryOf(list, me);
        for (TournamentBracketUI* bracket : brackets) {
            // StillIn is false for a null entry, so the bracket id is read only when there is one.
            if (bracket) bracket->SetPathHighlighted(StillIn(mine) && mine->bracket_id == bracket->id);
        }
    };
    light(quaterFinal_Bracket, data.qf_players);
    light(semiFinals_Bracket, data.sf_players);
    // The final is a single pairing, wrapped in a one-element list to share the same code.
    if (final_Bracket) light({final_Bracket}, data.ff_players);
}

void TournamentMatchUpScreen::AddPlayersInQuaterFinals(const std::vector<TournamentPlayer>& playersList) {
    for (size_t i = 0; i < playersList.size(); ++i) {
        const TournamentPlayer& p = playersList[i];
        TournamentBracketUI* bracket = BracketWithId(quaterFinal_Bracket, p.bracket_id);
        if (!bracket) continue;
        // The position in the list picks the slot here: entry 2 takes the first slot and entry 3
        // the second. The two players of a pairing must therefore stand at an even and an odd
        // position.
        bracket->UpdateBracketData(static_cast<int>(i), p.name.value_or(""), p.status.value_or(""), p.type.value_or(""),
                                   IsMine(p), Avatar(p));
    }
}

// Places each semi-finalist by the quarter-final they came from, so the list's order does not
// matter. The earlier entry is looked up in the manager's current lists, not in the list passed
// in; a player without one is skipped.
void TournamentMatchUpScreen::AddPlayersInSemiFinals(const std::vector<TournamentPlayer>& playersList) {
    const TournamentData* current = Current();
    if (!current) return;
    for (const TournamentPlayer& p : playersList) {
        TournamentBracketUI* bracket = BracketWithId(semiFinals_Bracket, p.bracket_id);
        const TournamentPlayer* earlier = TournamentManager::EntryOf(current->qf_players, p.user_id);
        if (!bracket || !earlier) continue;
        // The winner of an odd-numbered quarter-final takes the second slot.
        bracket->UpdateBracketData(earlier->bracket_id, p.name.value_or(""), p.status.value_or(""), p.type.value_or(""),
                                   IsMine(p), Avatar(p));
    }
}

// Works like the semi-finals one stage on: the number of the semi-final a player came from picks
// the slot, so a finalist from an odd-numbered one takes the second.
void TournamentMatchUpScreen::AddPlayersInFinals(const std::vector<TournamentPlayer>& playersList) {
    const TournamentData* current = Current();
    if (!current || !final_Bracket) return;
    for (const TournamentPlayer& p : playersList) {
        const TournamentPlayer* earlier = TournamentManager::EntryOf(current->sf_players, p.user_id);
        if (!earlier) continue;
        final_Bracket->UpdateBracketData(earlier->bracket_id, p.name.value_or(""), p.status.value_or(""), p.type.value_or(""),
                                         IsMine(p), Avatar(p));
    }
}

void TournamentMatchUpScreen::ShowTournamentWinner(const TournamentPlayer& player) {
    if (tournamentWinner)
        tournamentWinner->UpdateUI(player.name.value_or(""), MatchStatus::Winner, TournamentState::Final, Avatar(player));
}

// Empties the quarter-final pairings only; semi-finals, final and winner keep what they show.
void TournamentMatchUpScreen::HideLeavingPlayers() {
    for (TournamentBracketUI* bracket : quaterFinal_Bracket) {
        if (!bracket) continue;
        if (bracket->player_1_Profile) bracket->player_1_Profile->Hide();
        if (bracket->player_2_Profile) bracket->player_2_Profile->Hide();
        bracket->ClearMarks();
        bracket->SetPathHighlighted(false);
    }
}

void TournamentMatchUpScreen::ShowLoadingPanel(bool shown) {
    if (uiManager) uiManager->ShowhideLoadingPanel(shown);
}

// Null when there is no manager or the stage has no list. The result points into live data, so
// fetch it again after a wait instead of keeping it.
const std::vector<TournamentPlayer>* TournamentMatchUpScreen::StageList(const std::string& stage) {
    const TournamentData* data = Current();
    return data ? TournamentManager::StageList(*data, stage) : nullptr;
}

// The quarter-finals start with all eight entrants; a later stage's match once the local
// player's pairing holds both players.
bool TournamentMatchUpScreen::NextMatchReady() const {
    const std::vector<TournamentPlayer>* players = StageList(waitingStage_);
    if (!players) return false;
    if (waitingStage_ == "QF") return players->size() == 8;
    const TournamentPlayer* mine = TournamentManager::EntryOf(*players, PlayerProfile::Instance()->GetPlayerID());
    // Two entries with the same bracket id are the player and the opponent. Without an own entry
    // the wait goes on.
    return mine && CountInBracket(*players, mine->bracket_id) == 2;
}

engine::Task TournamentMatchUpScreen::ShowPlayButtonWhenReady() {
    if (PlayMatchButton) PlayMatchButton->gameObject().SetActive(false);
    ShowLoadingPanel(true);
    co_await engine::WaitForSeconds{2.0f};
    ShowLoadingPanel(false);

    // The stage is read after the two seconds, so a change during them counts. It is kept in a
    // member because NextMatchReady checks against it.
    waitingStage_ = PlayerProfile::Instance()->GetTournamentMatchType();
    // Without a list there is nothing to wait for; the task ends with the button still hidden.
    if (!StageList(waitingStage_)) co_return;
    const std::string lower = waitingStage_ == "QF" ? "qf" : waitingStage_ == "SF" ? "sf" : "ff";
    engine::Log::Info("before loading " + lower + " match");
    // The lists are read at each check, so updates that arrive during the wait count.
    co_await engine::WaitUntil{[this] { return NextMatchReady(); }};
    // Looked up anew because the lists may have changed during the wait.
    const std::vector<TournamentPlayer>* players = StageList(waitingStage_);
    const TournamentPlayer* mine = players ? TournamentManager::EntryOf(*players, PlayerProfile::Instance()->GetPlayerID()) : nullptr;
    const std::string status = mine ? mine->status.value_or("") : std::string();
    if (waitingStage_ == "SF") engine::Log::Info("after loading sf match " + status);
    else engine::Log::Info("after loading " + lower + " match");
    // Being ready is not enough: a player whose entry already says "won" or "lost" has no match to
    // start at this stage, so the button stays hidden.
    if (mine && status.empty() && PlayMatchButton) PlayMatchButton->gameObject().SetActive(true);
}

void TournamentMatchUpScreen::OnPlayMatch() {
    // The walkover belonged to the stage before; kept, its sentence would show again in the next
    // wait.
    throughByWalkover_ = false;
    ShowLoadingPanel(true);
    if (TournamentManager::Instance)
        TournamentManager::Instance->StartMatch(PlayerProfile::Instance()->GetTournamentMatchType());
}
