/*
 * Assembles the in-match user interface in code and hands back its controller with the references
 * filled in. Build makes one canvas, puts the controller, the navigation and the pause logic on
 * the canvas object, and calls the helpers, which create one piece each and store its widgets in
 * the component that will drive them. Creation order under the canvas matters: the header and the
 * pause button come first, then the game-over page and the pause panel that have to cover them.
 * Pieces not wanted at the start of a match are built here all the same and switched off, so
 * showing them later only takes activating their object.
 */
#include "game/scenes/play/MatchUiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/match/director/GameOverScreen.h"
#include "game/match/director/GamePlayScreen.h"
#include "game/match/director/MatchPause.h"
#include "game/match/director/UIManager.h"
#include "game/match/online/ConnectionStatusText.h"
#include "game/match/presentation/GamePlayHeaderUI.h"
#include "game/match/presentation/ScoreBoard.h"
#include "game/match/presentation/ServeHint.h"
#include "game/screenkit/ConfirmationPopUp.h"
#include "game/screenkit/MenuKit.h"
#include "game/screenkit/Palette.h"
#include "game/screenkit/ScreenNavigationManager.h"

namespace {

using engine::ui::TextAnchor;
using engine::ui::UiFactory;

// Team A is tied to the panel's left edge and team B to its right edge with mirrored offsets, so
// moving something on one side needs the opposite x sign on the other. Build does not use the
// returned pointer.
ScoreBoard* BuildScoreBoard(engine::Transform& parent) {
    auto* panel = MenuKit::Panel("ScoreBoard", parent, {0.5f, 1.0f}, {0, -70}, {620, 120}, Palette::HeaderBar, 28);
    auto& p = panel->transform();
    auto* board = panel->gameObject().AddComponent<ScoreBoard>();
    board->team_A_Name = MenuKit::Label("TeamAName", p, {0.0f, 0.5f}, {110, 22}, {200, 50}, "Home", 34);
    board->team_B_Name = MenuKit::Label("TeamBName", p, {1.0f, 0.5f}, {-110, 22}, {200, 50}, "Guest", 34);
    board->team_A_Score = MenuKit::Label("TeamAScore", p, {0.5f, 0.5f}, {-70, 0}, {110, 90}, "0", 70);
    board->team_B_Score = MenuKit::Label("TeamBScore", p, {0.5f, 0.5f}, {70, 0}, {110, 90}, "0", 70);
    MenuKit::Label("Dash", p, {0.5f, 0.5f}, {0, 0}, {30, 90}, "-", 60, Palette::TextMuted);
    board->team_A_ServerNumber =
        MenuKit::Label("TeamAServer", p, {0.0f, 0.5f}, {110, -26}, {200, 40}, "1", 28, Palette::Ball);
    board->team_B_ServerNumber =
        MenuKit::Label("TeamBServer", p, {1.0f, 0.5f}, {-110, -26}, {200, 40}, "1", 28, Palette::Ball);
    // Both server labels start as "1", but only team A's is visible, so the board opens with team
    // A marked as the serving side.
    board->team_B_ServerNumber->gameObject().SetActive(false);
    return board;
}

// The component sits on the bar and the button is the bar's child, so hiding the bar's object
// takes the button with it.
GamePlayHeaderUI* BuildHeader(engine::Transform& parent) {
    auto* bar = MenuKit::Rect("GamePlayHeader", parent, {0.0f, 1.0f}, {110, -70}, {180, 110});
    auto* header = bar->gameObject().AddComponent<GamePlayHeaderUI>();
    header->BackButton = MenuKit::Button("BackButton", bar->transform(), {0.5f, 0.5f}, {0, 0}, {160, 90}, "Back",
                                         Palette::Coral, nullptr, 34);
    return header;
}

GamePlayScreen* BuildGamePlayScreen(engine::Transform& parent) {
    auto* root = MenuKit::FullScreen("GamePlayScreen", parent);
    auto* screen = root->gameObject().AddComponent<GamePlayScreen>();
    // The fill bar and the message below share anchor, offset and size, so the text lies exactly
    // on the bar; keep the two in step when moving either.
    auto* fill = UiFactory::MakeImage("MatchPointFillingImage", root->transform(), {0.5f, 0.62f}, {0, 0}, {900, 120},
                                      Palette::Panel);
    fill->type = engine::ui::Image::Type::Filled;
    fill->fillMethod = engine::ui::Image::FillMethod::Horizontal;
    // A horizontally filled image draws nothing at 0, so the bar can stay active from the start.
    // An amount of 0.5 would uncover half of its 900 units, that is 450.
    fill->fillAmount = 0.0f;
    // Without this the bar would take presses over its whole 900 by 120 area, even while nothing
    // of it is drawn.
    fill->raycastTarget = false;
    screen->matchPointFillingImage.widget = fill;
    auto* message = MenuKit::Label("MessageText", root->transform(), {0.5f, 0.62f}, {0, 0}, {900, 120}, "", 64);
    message->gameObject().SetActive(false);
    screen->messageText.widget = message;
    return screen;
}

// A full page of its own: the match header stays shown while it is up (the navigation shows
// the header on every screen change), so the page covers it rather than dimming it into a
// button that looks pressable and is not.
GameOverScreen* BuildGameOverScreen(engine::Transform& parent) {
    // FullScreen takes the colour by address, and this local provides one; it lives only until the
    // function returns.
    const glm::vec4 backdrop = Palette::Backdrop;
    auto* root = MenuKit::FullScreen("GameOverScreen", parent, &backdrop);
    auto& r = root->transform();
    auto* screen = root->gameObject().AddComponent<GameOverScreen>();
    // The card is a sibling of the texts and buttons, not their parent. It therefore has to be
    // created before them to lie behind them, and moving it does not move them.
    MenuKit::Panel("Card", r, {0.5f, 0.5f}, {0, 0}, {900, 700}, Palette::Panel);
    auto* stars = MenuKit::Rect("StarsHeader", r, {0.5f, 0.5f}, {0, 300}, {600, 110});
    // The offsets come out as -150, 0 and 150, with the middle star 20 higher. The stars are
    // children of the header rect, so switching off starsHeader hides them together.
    for (int i = -1; i <= 1; ++i)
        MenuKit::Panel("Star", stars->transform(), {0.5f, 0.5f}, {i * 150.0f, i == 0 ? 20.0f : 0.0f}, {90, 90}, Palette::Ball,
                       45);
    screen->starsHeader = &stars->gameObject();
    screen->gameWinOrLoseHeaderText = MenuKit::Label("HeaderText", r, {0.5f, 0.5f}, {0, 180}, {800, 120}, "", 90);
    screen->finalScoreText = MenuKit::Label("FinalScoreText", r, {0.5f, 0.5f}, {0, 90}, {840, 70}, "", 48);
    MenuKit::Label("ScoreCaption", r, {0.5f, 0.5f}, {-180, 20}, {360, 60}, "Experience", 36, Palette::TextMuted);
    MenuKit::Label("CoinsCaption", r, {0.5f, 0.5f}, {180, 20}, {360, 60}, "Coins", 36, Palette::TextMuted);
    // A total is right-aligned and its gain left-aligned so that the two read as a pair whatever
    // their lengths. The total's box ends at -230 + 110 = -120 and the gain's begins at -36 - 70 =
    // -106, a gap of 14; the coins pair keeps the same gap, from 240 to 254.
    screen->scoreText = MenuKit::Label("ScoreText", r, {0.5f, 0.5f}, {-230, -50}, {220, 80}, "0", 64,
                                       Palette::Text, TextAnchor::MiddleRight);
    screen->earnedScoreText = MenuKit::Label("EarnedScoreText", r, {0.5f, 0.5f}, {-36, -50}, {140, 80}, "", 40,
                                             Palette::Court, TextAnchor::MiddleLeft);
    screen->rewardedCoinsText = MenuKit::Label("RewardedCoinsText", r, {0.5f, 0.5f}, {130, -50}, {220, 80}, "0", 64,
                                               Palette::Ball, TextAnchor::MiddleRight);
    screen->earnedCoinsText = MenuKit::Label("EarnedCoinsText", r, {0.5f, 0.5f}, {324, -50}, {140, 80}, "", 40,
                                             Palette::Court, TextAnchor::MiddleLeft);
    screen->HomeButton =
        MenuKit::Button("HomeButton", r, {0.5f, 0.5f}, {-200, -220}, {360, 120}, "Home", Palette::Court, nullptr, 48);
    screen->RematchButton =
        MenuKit::Button("RematchButton", r, {0.5f, 0.5f}, {200, -220}, {360, 120}, "Rematch", Palette::Sky, nullptr, 48);
    // Switched off on its own, apart from the page: activating the page brings up Home but leaves
    // Rematch hidden until something turns it on.
    screen->RematchButton->gameObject().SetActive(false);
    root->gameObject().SetActive(false);
    return screen;
}

// Top right, across from the back button. Online the button is greyed and says why.
void BuildPauseButton(engine::Transform& parent, MatchPause& pause) {
    // The button sits 40 to the right inside this rect, so its centre is 150 - 40 = 110 from the
    // right edge, the mirror image of the back button's 110 from the left.
    auto* corner = MenuKit::Rect("PauseCorner", parent, {1.0f, 1.0f}, {-150, -70}, {260, 110});
    pause.pauseButton = MenuKit::Button("PauseButton", corner->transform(), {0.5f, 0.5f}, {40, 0}, {160, 90}, "Pause",
                                        Palette::Sky, nullptr, 34);
    // Parented to the canvas and not to the corner rect, so its offset counts from the screen's
    // corner. Right alignment keeps the end of the message in place however long it is.
    pause.refusalText = MenuKit::Label("PauseRefusal", parent, {1.0f, 1.0f}, {-200, -150}, {380, 40}, "", 24,
                                       Palette::Text, TextAnchor::MiddleRight);
    pause.refusalText->gameObject().SetActive(false);
}

// Dims the whole match, header included, so nothing under it can be pressed.
void BuildPausePanel(engine::Transform& parent, MatchPause& pause) {
    const glm::vec4 dim = Palette::Dim;
    auto* root = MenuKit::FullScreen("PausePanel", parent, &dim);
    auto& r = root->transform();
    MenuKit::Panel("Card", r, {0.5f, 0.5f}, {0, 0}, {760, 560}, Palette::Panel);
    MenuKit::Label("PauseTitle", r, {0.5f, 0.5f}, {0, 170}, {700, 110}, "Paused", 84);
    MenuKit::Label("PauseMessage", r, {0.5f, 0.5f}, {0, 70}, {700, 60}, "Leaving ends the match; it will not count.", 32,
                   Palette::TextMuted);
    pause.resumeButton =
        MenuKit::Button("ResumeButton", r, {0.5f, 0.5f}, {0, -50}, {440, 110}, "Resume", Palette::Court, nullptr, 46);
    pause.leaveButton =
        MenuKit::Button("LeaveButton", r, {0.5f, 0.5f}, {0, -180}, {440, 110}, "Leave Match", Palette::Coral, nullptr, 46);
    // The pause logic gets the panel's object to switch on and off. It lives on the canvas object
    // itself, so hiding the panel does not switch it off too.
    pause.pausePanel = &root->gameObject();
    root->gameObject().SetActive(false);
}

}  // namespace

UIManager* MatchUiBuilder::Build() {
    engine::ui::Canvas* canvas = UiFactory::MakeCanvas("MatchCanvas", 10);
    engine::Transform& c = canvas->transform();
    auto* ui = canvas->gameObject().AddComponent<UIManager>();
    auto* navigation = canvas->gameObject().AddComponent<ScreenNavigationManager>();

    GamePlayScreen* gamePlay = BuildGamePlayScreen(c);
    // The scoreboard and the labels below are children of the gameplay screen and vanish with it;
    // the header and the pause button hang from the canvas and do not.
    BuildScoreBoard(gamePlay->transform());
    auto* foul = MenuKit::Label("FoulText", gamePlay->transform(), {0.5f, 0.5f}, {0, 200}, {1200, 90}, "", 52,
                                Palette::Coral);
    foul->gameObject().SetActive(false);
    ui->FoulText.widget = foul;
    auto* hint = MenuKit::Label("ServeHintText", gamePlay->transform(), {0.5f, 0.0f}, {0, 250}, {1100, 70}, "", 40,
                                Palette::Ball);
    hint->gameObject().SetActive(false);
    // The component goes on the screen, not on the label it shows: the label is inactive at first,
    // and a component on it would be inactive as well. The connection text follows the same
    // pattern.
    gamePlay->gameObject().AddComponent<ServeHint>()->hintText.widget = hint;
    // Centred 310 up and 70 high, it covers 275 to 345, clear of the foul text at 155 to 245, so
    // both can be shown at once.
    auto* connection = MenuKit::Label("ConnectionStatusText", gamePlay->transform(), {0.5f, 0.5f}, {0, 310}, {1200, 70},
                                      "", 44, Palette::Ball);
    connection->gameObject().SetActive(false);
    gamePlay->gameObject().AddComponent<ConnectionStatusText>()->statusText.widget = connection;
    GamePlayHeaderUI* header = BuildHeader(c);
    // Has to exist before the two pause helpers run, since they store their widgets in it.
    auto* pause = canvas->gameObject().AddComponent<MatchPause>();
    BuildPauseButton(c, *pause);
    GameOverScreen* gameOver = BuildGameOverScreen(c);
    BuildPausePanel(c, *pause);

    ConfirmationPopUp* popup = ConfirmationPopUp::Create(c);
    popup->SetTitle("Leave Match").SetMessage("Do you want to leave the match? It will not count.");

    // The pause panel and the confirmation are left out because they lie over a screen instead of
    // replacing it. CurrentScreen must match what was built active: the gameplay screen is on and
    // the game-over screen off.
    navigation->allScreens = {gamePlay, gameOver};
    navigation->CurrentScreen = gamePlay;
    ui->gamePlayScreen = gamePlay;
    ui->gamePlayHeaderUI = header;
    ui->gameLeaveConfirmationPopUp = popup;
    ui->screenNavigationManager = navigation;
    ui->matchPause = pause;
    return ui;
}
