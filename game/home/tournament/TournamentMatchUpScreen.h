#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/home/controller/ITournamentBrackets.h"
#include "game/screenkit/Screen.h"

class HomeSceneUIManager;
class PlayerProfileUI;
class TournamentBracketUI;

// The screen of a running tournament: the bracket of the eight-player knock-out, the winner
// once there is one, and the play button, shown when the local player's next match can start.
class TournamentMatchUpScreen : public CustomScreenNavigation::Screen, public ITournamentBrackets {
public:
    engine::ui::Button* PlayMatchButton = nullptr;
    // Where the local player stands: waiting for entrants or an opponent, through by walkover, out, champion.
    engine::ui::Text* statusText = nullptr;
    std::vector<TournamentBracketUI*> quaterFinal_Bracket;
    std::vector<TournamentBracketUI*> semiFinals_Bracket;
    TournamentBracketUI* final_Bracket = nullptr;
    PlayerProfileUI* tournamentWinner = nullptr;
    TournamentBracketUI* quaterFinal_1_Bracket = nullptr;
    TournamentBracketUI* semiFinal_1_Bracket = nullptr;
    // Shows the loading panel and fills the bracket; set in the scene.
    HomeSceneUIManager* uiManager = nullptr;

    void UpdateBracketUI(const TournamentGame::TournamentData& data);
    void SetTournamentWinner() {}

    void AddPlayersInQuaterFinals(const std::vector<TournamentGame::TournamentPlayer>& playersList) override;
    void AddPlayersInSemiFinals(const std::vector<TournamentGame::TournamentPlayer>& playersList) override;
    void AddPlayersInFinals(const std::vector<TournamentGame::TournamentPlayer>& playersList) override;
    void ShowTournamentWinner(const TournamentGame::TournamentPlayer& player) override;
    void HideLeavingPlayers() override;

    // The line under the bracket for the local player, from the lists and its stage.
    static std::string StatusLine(const TournamentGame::TournamentData& data, const std::string& stage, int me,
                                  bool throughByWalkover);

    // The avatar number of an entry: its image as a decimal number, 1 when empty or not a number.
    static int AvatarNumber(const TournamentGame::TournamentPlayer& player);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task RefreshBrackets(TournamentGame::TournamentData data);
    engine::Task ShowPlayButtonWhenReady();
    void FillBrackets(const TournamentGame::TournamentData& data);
    void HighlightLocalPath(const TournamentGame::TournamentData& data);
    void OnPlayMatch();
    void OnWalkover(const std::string& stage);
    void ShowStatus();
    void ShowLoadingPanel(bool shown);
    static std::shared_ptr<engine::Texture> Avatar(const TournamentGame::TournamentPlayer& player);
    static bool IsMine(const TournamentGame::TournamentPlayer& player);

    static const std::vector<TournamentGame::TournamentPlayer>* StageList(const std::string& stage);
    bool NextMatchReady() const;

    bool subscribed_ = false;
    std::string waitingStage_;
    engine::TaskId waitTask_{};
    bool throughByWalkover_ = false;
};
