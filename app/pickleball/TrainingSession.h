#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

struct MatchResult;
namespace engine {
class Transform;
}

// The command line's way into the game: signs in as a guest, starts training matches,
// online quick matches ("singles", "doubles") or a tournament, and with autoplay presses
// what a player would (the game-over screen's home button, then the home screen's PLAY
// and the mode's button on the mode screen; in a tournament the match-up screen's play
// button whenever it shows) until the wanted number of matches is played or the
// tournament is over for this player (lost, or the final won, by a match or a walkover).
class TrainingSession : public engine::Component {
public:
    int matchesWanted = 0;  // 0: keep playing
    bool autoplay = false;
    std::string mode = "training";  // "training", "singles", "doubles" or "tournament"
    int matchesPlayed = 0;

    // The guest path of the login screen: guest login type, shop catalogue, player record.
    static void SignInAsGuest();
    // What the match-mode screen's training button asks for: an offline singles match.
    static void StartTraining();
    // Starts the first match of the mode: training at once, a quick match once the home
    // scene is up (its online components look for the room).
    void StartFirstMatch();

    // Every wanted match is over and the home scene is back.
    bool finished() const { return finished_; }
    // The autopilot could not find a button it had to press; the run cannot go on.
    bool failed() const { return failed_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnResult(const MatchResult& result);
    void OnSceneLoaded(int buildIndex);
    engine::Task PressHomeButton();
    engine::Task TrainAgain();
    engine::Task PressWhenReady(std::string_view buttonName, double limitSeconds = 15.0);
    engine::Task PlayTournamentMatches();
    static bool TournamentWonWithoutPlaying();
    engine::Task CloseAdverts();
    engine::Task CloseStoreNotice();
    engine::Task StartQuickMatch();
    engine::Task LeaveMatch(double afterSeconds);
    const char* ModeButton() const;
    engine::Task Tap(engine::Transform& widget);

    int loadedHandler_ = 0;
    bool closingNotice_ = false;
    bool finished_ = false;
    bool failed_ = false;
    bool quickMatchPending_ = false;
    bool leftMatch_ = false;
    std::string stageAtStart_;
    engine::TaskId tournamentTask_{};
    bool tournamentOver_ = false;
};
