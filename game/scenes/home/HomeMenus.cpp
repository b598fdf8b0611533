/*
 * Builds the home scene's menu screens and its header bar in code. Most builders follow one path:
 * ScreenRoot makes a hidden full-size rect under the canvas, AddScreen attaches the screen's
 * component and registers it in the layout, and the widgets made after that are stored in the
 * component's fields. Many widgets start outside the visible canvas, so they are not seen until
 * something moves them to their resting place. The layout's canvas and ui pointers must be set
 * before either entry point is called, because both are dereferenced unchecked.
 */
#include "engine/core/GameObject.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/home/controller/MainMenuHeaderUI.h"
#include "game/home/menus/AvatarAndNameUpdated.h"
#include "game/home/menus/CreditsScreen.h"
#include "game/home/menus/BotDifficultySelector.h"
#include "game/home/menus/GameSelectModeScreen.h"
#include "game/home/online/StartGameButtonUI.h"
#include "game/home/menus/MainMenuScreen.h"
#include "game/home/menus/SettingsScreen.h"
#include "game/home/menus/SplashScreen.h"
#include "game/home/shop/CoinsTextUpdate.h"
#include "game/home/signin/AccountDeletion.h"
#include "game/home/signin/DeletePlayerID.h"
#include "game/home/signin/LoginScreen.h"
#include "game/scenes/home/HomeLayout.h"
#include "game/scenes/home/ScreenFrame.h"
#include "game/screenkit/DrawnIcons.h"
#include "game/screenkit/MenuKit.h"
#include "game/screenkit/Palette.h"
#include "game/screenkit/PlainScreens.h"

using engine::ui::Button;
using engine::ui::TextAnchor;

namespace {

// The logo starts left of the view: centred at -1400 and 380 wide, its right edge is at -1210,
// while a 16:9 canvas ends at -960. The title and tagline are already in place.
void BuildSplash(HomeLayout& layout) {
    auto* root = ScreenRoot(layout, "SplashScreen", &Palette::Backdrop);
    auto* logo = MenuKit::Icon("Logo", root->transform(), {0.5f, 0.5f}, {-1400.0f, 90.0f}, 380.0f, DrawnIcons::Logo());
    MenuKit::Label("GameTitle", root->transform(), {0.5f, 0.5f}, {0.0f, -190.0f}, {1400.0f, 130.0f}, "PICKLEBALL", 110.0f,
                   Palette::Text);
    MenuKit::Label("Tagline", root->transform(), {0.5f, 0.5f}, {0.0f, -290.0f}, {1400.0f, 70.0f}, "Serve. Rally. Win the kitchen.",
                   44.0f, Palette::Ball);
    auto* splash = AddScreen<SplashScreen>(layout, root, ScreensEnum::SplashScreen);
    splash->logoImage = logo;
    // ScreenRoot leaves each root hidden. The splash is the one screen turned on here, so there is
    // something to show before any navigation happens.
    root->SetActive(true);
}

// The three sign-in buttons share the centre of the "Buttons" rect as their anchor and differ only
// in where they start: above, to the left and below. Their final spacing is not set here, so
// moving the rect moves the whole group while changing these offsets changes only the start.
void BuildLogin(HomeLayout& layout) {
    auto* root = ScreenRoot(layout, "LoginScreen", &Palette::Backdrop);
    MenuKit::Icon("Logo", root->transform(), {0.5f, 0.5f}, {0.0f, 330.0f}, 240.0f, DrawnIcons::Logo());
    MenuKit::Label("LoginTitle", root->transform(), {0.5f, 0.5f}, {0.0f, 165.0f}, {1400.0f, 80.0f}, "Sign in to play", 56.0f,
                   Palette::Text);
    auto* stack = MenuKit::Rect("Buttons", root->transform(), {0.5f, 0.5f}, {0.0f, -150.0f}, {700.0f, 600.0f});
    auto* screen = AddScreen<LoginScreen>(layout, root, ScreensEnum::LoginScreen);
    glm::vec2 size{680.0f, 130.0f};
    // The rect sits at -150, so this button starts at 1300 - 150 = 1150. With half its height
    // taken off, its lower edge is at 1085, well above the canvas top at 540.
    screen->appleSignInButton = MenuKit::Button("AppleSignInButton", stack->transform(), {0.5f, 0.5f}, {0.0f, 1300.0f}, size,
                                                "Sign in with Apple", {0.04f, 0.05f, 0.08f, 1.0f});
    screen->facebookLoginButton = MenuKit::Button("FacebookLoginButton", stack->transform(), {0.5f, 0.5f}, {-1800.0f, 0.0f}, size,
                                                  "Continue with Facebook", Palette::Sky);
    screen->guestLoginButton = MenuKit::Button("GuestLoginButton", stack->transform(), {0.5f, 0.5f}, {0.0f, -1300.0f}, size,
                                               "Play as Guest", Palette::Court, DrawnIcons::Person());
    // Anchored to the bottom edge rather than to the button group, so it keeps its distance from
    // the edge. It starts empty and is filled through the screen's statusText.
    screen->statusText = MenuKit::Label("LoginStatus", root->transform(), {0.5f, 0.0f}, {0.0f, 55.0f}, {1300.0f, 80.0f}, "", 30.0f,
                                        Palette::Ball);
}

void BuildHome(HomeLayout& layout) {
    // The only screen here given no backdrop colour, as the left of the screen belongs to the
    // character preview.
    auto* root = ScreenRoot(layout, "HomeScreen", nullptr);
    auto* screen = AddScreen<MainMenuScreen>(layout, root, ScreensEnum::HomeScreen);
    layout.ui->mainMenuScreen = screen;
    // Against the right edge; its middle is where the middle of the screen's right half is at 16:9.
    auto* column = RightColumn(root->transform(), "MainMenuColumn", 60.0f, -30.0f, {680.0f, 760.0f});
    engine::Transform& c = column->transform();
    MenuKit::Panel("MenuPanel", c, {0.5f, 0.5f}, {0.0f, 0.0f}, {680.0f, 760.0f},
                   {Palette::Panel.x, Palette::Panel.y, Palette::Panel.z, 0.72f}, 48.0f);
    MenuKit::Label("MenuTitle", c, {0.5f, 0.5f}, {0.0f, 320.0f}, {640.0f, 80.0f}, "MAIN MENU", 52.0f, Palette::Ball);
    // Each row describes one button; slot is the address of the screen's field that receives it,
    // so the loop can fill four different fields. The order of the rows is the order from top to
    // bottom.
    struct Entry {
        const char* name;
        const char* label;
        glm::vec4 color;
        std::shared_ptr<engine::Texture> icon;
        Button** slot;
    } entries[] = {
        {"NewGameButton", "PLAY", Palette::Court, DrawnIcons::Play(), &screen->NewGameButton},
        {"ShopButton", "PADDLE SHOP", Palette::Ball, DrawnIcons::Paddle(), &screen->ShopButton},
        {"LeaderboardButton", "LEADERBOARD", Palette::Sky, DrawnIcons::Trophy(), &screen->LeaderboardButton},
        {"CharacterSelectionButton", "CHARACTERS", Palette::Violet, DrawnIcons::Person(), &screen->CharacterSelectionButton},
    };
    // Centres fall at 195, 45, -105 and -255. With a height of 124 and a step of 150 there are 26
    // units between buttons, and the last one ends at -317, inside the panel's lower edge at -380.
    // A fifth row would be centred at -405 and leave the panel, so the step or the panel must
    // change with it.
    float y = 195.0f;
    for (Entry& entry : entries) {
        // The place marks where the button comes to rest and the button is its child, 1100 units
        // lower. Its local position at rest is therefore zero whichever row it belongs to.
        auto* place = MenuKit::Rect(std::string(entry.name) + "Place", c, {0.5f, 0.5f}, {0.0f, y}, {560.0f, 124.0f});
        *entry.slot = MenuKit::Button(entry.name, place->transform(), {0.5f, 0.5f}, {0.0f, -1100.0f}, {560.0f, 124.0f}, entry.label,
                                      entry.color, entry.icon);
        y -= 150.0f;
    }
    // Parented to the root, not the column, so it holds to the bottom-left corner and does not
    // shrink with the menu.
    screen->RewardAdsButton = MenuKit::Button("RewardAdsButton", root->transform(), {0.0f, 0.0f}, {300.0f, 110.0f}, {500.0f, 120.0f},
                                              "+100 COINS", Palette::Coral, DrawnIcons::Video());
    // Starts hidden; whoever offers the reward has to activate it through the screen's field.
    screen->RewardAdsButton->gameObject().SetActive(false);
}

// Makes one mode card and returns its button for the caller to store. As on the home menu, a fixed
// place holds the resting position and the card starts 1200 units below it. The icon and both
// texts are children of the card, so they travel with it; the button's own label is left empty
// because the title is drawn separately.
Button* ModeCard(engine::Transform& parent, const char* name, float x, const char* title, const char* line,
                 const glm::vec4& color, std::shared_ptr<engine::Texture> icon) {
    auto* place = MenuKit::Rect(std::string(name) + "Place", parent, {0.5f, 0.5f}, {x, 0.0f}, {380.0f, 460.0f});
    Button* card = MenuKit::Button(name, place->transform(), {0.5f, 0.5f}, {0.0f, -1200.0f}, {380.0f, 460.0f}, "", color);
    // True when the card is light and needs dark ink. The test is exact equality with
    // Palette::Ball, so another light colour, or Ball with a different alpha, would get the light
    // text.
    bool dark = color == Palette::Ball;
    glm::vec4 ink = dark ? Palette::TextDark : Palette::Text;
    MenuKit::Icon("Icon", card->transform(), {0.5f, 0.5f}, {0.0f, 90.0f}, 170.0f, std::move(icon), ink);
    MenuKit::Label("Title", card->transform(), {0.5f, 0.5f}, {0.0f, -55.0f}, {360.0f, 70.0f}, title, 50.0f, ink);
    MenuKit::Label("Line", card->transform(), {0.5f, 0.5f}, {0.0f, -140.0f}, {340.0f, 90.0f}, line, 30.0f, ink);
    return card;
}

void BuildMode(HomeLayout& layout) {
    auto* root = ScreenRoot(layout, "GameModeScreen", &Palette::Backdrop);
    auto* screen = AddScreen<GameSelectModeScreen>(layout, root, ScreensEnum::GameModeScreen);
    MenuKit::Label("ModeTitle", root->transform(), {0.5f, 0.5f}, {0.0f, 330.0f}, {1400.0f, 100.0f}, "CHOOSE A MODE", 72.0f,
                   Palette::Text);
    auto* container = MenuKit::Rect("ModeCards", root->transform(), {0.5f, 0.5f}, {0.0f, -60.0f}, {1700.0f, 500.0f});
    // The four cards span 1640 units: on a narrower screen the row shrinks to keep a margin.
    ShrinkToWidth::Add(container->gameObject(), 1760.0f);
    screen->animatingContainer = &container->gameObject();
    // The cards are 380 wide and 420 apart, which leaves gaps of 40. The centres -630, -210, 210
    // and 630 keep the row symmetric about the container's middle.
    screen->trainingRoomButton = ModeCard(container->transform(), "TrainingRoomButton", -630.0f, "TRAINING",
                                          "Singles against the computer", Palette::Court, DrawnIcons::Play());
    {
        // Just under the training card, moving with it; a button on the card would be a button on a button.
        Button* pick = MenuKit::Button("BotDifficultyButton", screen->trainingRoomButton->transform(), {0.5f, 0.5f},
                                       {0.0f, -282.0f}, {300.0f, 44.0f}, "BOT: NORMAL", Palette::Panel, nullptr, 26.0f);
        // The selector sits on the small button itself and is handed both the button and its text,
        // so it needs no lookup of its own.
        auto* selector = pick->gameObject().AddComponent<BotDifficultySelector>();
        selector->button = pick;
        selector->label = MenuKit::LabelOf(*pick);
    }
    screen->singlesRoomButton = ModeCard(container->transform(), "SinglesRoomButton", -210.0f, "SINGLES",
                                         "One against one online", Palette::Sky, DrawnIcons::Person());
    screen->doublesRoomButton = ModeCard(container->transform(), "DoublesRoomButton", 210.0f, "DOUBLES",
                                         "Two against two online", Palette::Violet, DrawnIcons::Pair());
    // The online modes can be pressed once the room service is reached. Under the two cards
    // (moving with the singles card, halfway to the doubles one) the reason when it cannot be.
    engine::ui::Text* unavailable = MenuKit::Label("OnlineUnavailableText", screen->singlesRoomButton->transform(), {0.5f, 0.5f},
                                                   {210.0f, -300.0f}, {800.0f, 100.0f}, "", 30.0f, Palette::Ball);
    // Both online cards start unpressable and each gets its own StartGameButtonUI; the training
    // and tournament cards are left pressable.
    for (Button* online : {screen->singlesRoomButton, screen->doublesRoomButton}) {
        online->interactable = false;
        auto* availability = online->gameObject().AddComponent<StartGameButtonUI>();
        // The two cards share one message, so only the singles card's component is given the text.
        // Handing it to both would leave two components writing to the same label.
        if (online == screen->singlesRoomButton) availability->unavailableText = unavailable;
    }
    screen->tournamentRoomButton = ModeCard(container->transform(), "TournamentRoomButton", 630.0f, "TOURNAMENT",
                                            "Eight players, one cup", Palette::Ball, DrawnIcons::Trophy());
}

// Everything sits on one panel that starts 1200 units up; at 800 high its lower edge is at 800,
// above the canvas top at 540. The title, sliders and id are measured from the panel's top and the
// buttons from its bottom. The id text ends 440 below the top and the upper buttons begin at 800 -
// 250 - 55 = 495, so a panel more than 55 units shorter would make them overlap.
void BuildSettings(HomeLayout& layout) {
    auto* root = ScreenRoot(layout, "SettingsScreen", &Palette::Backdrop);
    auto* screen = AddScreen<SettingsScreen>(layout, root, ScreensEnum::SettingsScreen);
    auto* panel = MenuKit::Panel("SettingsPanel", root->transform(), {0.5f, 0.5f}, {0.0f, 1200.0f}, {1180.0f, 800.0f},
                                 Palette::Panel, 48.0f);
    screen->animatingContainer = &panel->gameObject();
    engine::Transform& p = panel->transform();
    MenuKit::Icon("SettingsIcon", p, {0.5f, 1.0f}, {-200.0f, -75.0f}, 76.0f, DrawnIcons::Gear(), Palette::Ball);
    MenuKit::Label("SettingsTitle", p, {0.5f, 1.0f}, {40.0f, -75.0f}, {500.0f, 90.0f}, "SETTINGS", 64.0f, Palette::Text);
    MenuKit::Label("MusicLabel", p, {0.5f, 1.0f}, {-330.0f, -200.0f}, {360.0f, 70.0f}, "Music", 46.0f, Palette::Text,
                   TextAnchor::MiddleLeft);
    // The starting value equals SoundManager::DefaultVolume but is a separate literal, as is the
    // sound slider's below; a change to that constant has to be repeated here.
    screen->musicSlider = MenuKit::Slider("MusicSlider", p, {0.5f, 1.0f}, {160.0f, -200.0f}, {560.0f, 34.0f}, Palette::Court, 0.5f);
    MenuKit::Label("SoundLabel", p, {0.5f, 1.0f}, {-330.0f, -310.0f}, {360.0f, 70.0f}, "Sound", 46.0f, Palette::Text,
                   TextAnchor::MiddleLeft);
    screen->soundSlider = MenuKit::Slider("SoundSlider", p, {0.5f, 1.0f}, {160.0f, -310.0f}, {560.0f, 34.0f}, Palette::Sky, 0.5f);
    auto* id = MenuKit::Label("PlayerIdText", p, {0.5f, 1.0f}, {0.0f, -410.0f}, {1000.0f, 60.0f}, "", 38.0f, Palette::TextMuted);
    // The component lives on the label's own object and is also given the label, which stays blank
    // until it is written to.
    id->gameObject().AddComponent<DeletePlayerID>()->playerID = id;
    screen->connectFacebookButton = MenuKit::Button("ConnectFacebookButton", p, {0.5f, 0.0f}, {-270.0f, 250.0f}, {500.0f, 110.0f},
                                                    "CONNECT FACEBOOK", Palette::Sky, nullptr, 36.0f);
    Button* credits = MenuKit::Button("CreditsButton", p, {0.5f, 0.0f}, {270.0f, 250.0f}, {500.0f, 110.0f}, "CREDITS",
                                      Palette::PanelRaised, nullptr, 36.0f);
    // Copied to a local so that the listener captures the pointer by value. Capturing the layout
    // by reference would tie a later click to an object that may be gone by then. The manager must
    // still outlive the button.
    HomeSceneUIManager* ui = layout.ui;
    credits->onClick.AddListener([ui] { ui->ShowCreditScreen(); });
    screen->logoutButton = MenuKit::Button("LogoutButton", p, {0.5f, 0.0f}, {-270.0f, 110.0f}, {500.0f, 110.0f}, "LOG OUT",
                                           Palette::Ball, nullptr, 36.0f);
    screen->deleteProfileButton = MenuKit::Button("DeleteProfileButton", p, {0.5f, 0.0f}, {270.0f, 110.0f}, {500.0f, 110.0f},
                                                  "DELETE ACCOUNT", Palette::Coral, nullptr, 36.0f);
    // Handed over as a callback rather than attached to the button, so the screen decides when the
    // deletion runs.
    screen->deleteAccount = [] { AccountDeletion::DeleteAccount(); };
}

// Same arrangement as the settings: the panel starts above the view and is stored as the screen's
// animatingContainer.
void BuildCredits(HomeLayout& layout) {
    auto* root = ScreenRoot(layout, "CreditScreen", &Palette::Backdrop);
    auto* screen = AddScreen<CreditsScreen>(layout, root, ScreensEnum::CreditScreen);
    auto* panel = MenuKit::Panel("CreditsPanel", root->transform(), {0.5f, 0.5f}, {0.0f, 1200.0f}, {1180.0f, 760.0f},
                                 Palette::Panel, 48.0f);
    screen->animatingContainer = &panel->gameObject();
    MenuKit::Label("CreditsTitle", panel->transform(), {0.5f, 1.0f}, {0.0f, -80.0f}, {1000.0f, 100.0f}, "CREDITS", 64.0f,
                   Palette::Ball);
    // The text has ten lines, blank ones included, in a box 520 high: 52 units a line at size 40.
    // One more heading, name and blank line would leave only 40 a line, so the box would need to
    // grow.
    MenuKit::Label("CreditsText", panel->transform(), {0.5f, 0.5f}, {0.0f, -40.0f}, {1000.0f, 520.0f},
                   "Game design and programming\nThe Pickleball team\n\nCharacters, icons and avatars\nDrawn by the game itself\n\n"
                   "Music and sounds\nSynthesised at start-up\n\nThank you for playing!",
                   40.0f, Palette::Text);
}

// Fixed content, already in its final place; nothing is stored in the screen, so the returned
// pointer is dropped.
void BuildMatchFound(HomeLayout& layout) {
    auto* root = ScreenRoot(layout, "MatchFoundScreen", &Palette::Backdrop);
    AddScreen<MatchFoundScreen>(layout, root, ScreensEnum::MatchFoundScreen);
    MenuKit::Icon("MatchIcon", root->transform(), {0.5f, 0.5f}, {0.0f, 120.0f}, 220.0f, DrawnIcons::Trophy());
    MenuKit::Label("MatchFoundText", root->transform(), {0.5f, 0.5f}, {0.0f, -80.0f}, {1200.0f, 110.0f}, "MATCH FOUND", 84.0f,
                   Palette::Text);
}

}  // namespace

// The call order is also the order in which the screens are registered in the layout and placed
// under the canvas.
void BuildMenuScreens(HomeLayout& layout) {
    BuildSplash(layout);
    BuildLogin(layout);
    BuildHome(layout);
    BuildMode(layout);
    BuildSettings(layout);
    BuildCredits(layout);
    BuildMatchFound(layout);
}

// Builds the bar shared by the menus and hands it to the UI manager. Items are anchored to the
// left or right end, so a wider screen only widens the middle. From the left edge the back button
// covers 28 to 132, the avatar 159 to 271 and the name 290 to 630; from the right edge the
// settings button covers 58 to 162 and the coin counter 195 to 525.
void BuildHeader(HomeLayout& layout) {
    // Across the whole top edge, however wide the screen: the back button and the player on the
    // left, the coins and the settings on the right.
    auto* bar = MenuKit::Rect("Header", *layout.canvas, {0.0f, 1.0f}, {0.0f, -70.0f}, {0.0f, 140.0f});
    // The rect was made with both anchors at the top-left corner. Moving the upper one to the
    // right corner stretches it, and the width of 0 then means no difference from the canvas
    // width; without this line the bar would have no width at all.
    bar->anchorMax = {1.0f, 1.0f};
    auto* backing = bar->gameObject().AddComponent<engine::ui::Image>();
    backing->color = Palette::HeaderBar;
    auto* header = bar->gameObject().AddComponent<MainMenuHeaderUI>();
    engine::Transform& t = bar->transform();
    header->backButton = MenuKit::IconButton("BackButton", t, {0.0f, 0.5f}, {80.0f, 0.0f}, 104.0f, DrawnIcons::Back(),
                                             Palette::PanelRaised);
    header->avatarButton = MenuKit::IconButton("AvatarButton", t, {0.0f, 0.5f}, {215.0f, 0.0f}, 112.0f, DrawnIcons::Avatar(1),
                                               Palette::Ball);
    // Relies on IconButton naming its picture child "Icon". The chain has no null check, so
    // renaming that child breaks the header here.
    auto* avatar = header->avatarButton->transform().Find("Icon")->gameObject().GetComponent<engine::ui::Image>();
    // Enlarges the picture to 100 inside the 112 button, leaving a rim of 6 units of the button's
    // colour on each side.
    avatar->GetComponent<engine::ui::RectTransform>()->sizeDelta = {100.0f, 100.0f};
    auto* name = MenuKit::Label("PlayerNameText", t, {0.0f, 0.5f}, {460.0f, 0.0f}, {340.0f, 80.0f}, "", 40.0f, Palette::Text,
                                TextAnchor::MiddleLeft);
    auto* avatarAndName = bar->gameObject().AddComponent<AvatarAndNameUpdated>();
    avatarAndName->AvatarImage = avatar;
    avatarAndName->AvatarNameText = name;

    auto* wallet = MenuKit::Panel("CoinCounter", t, {1.0f, 0.5f}, {-360.0f, 0.0f}, {330.0f, 96.0f}, Palette::Backdrop, 48.0f);
    MenuKit::Icon("CoinIcon", wallet->transform(), {0.0f, 0.5f}, {52.0f, 0.0f}, 78.0f, DrawnIcons::Coin());
    // The coin covers 13 to 91 from the counter's left edge, and this box starts at 165 + 36 - 110
    // = 91, exactly where the coin ends.
    auto* coins = MenuKit::Label("CoinText", wallet->transform(), {0.5f, 0.5f}, {36.0f, 0.0f}, {220.0f, 80.0f}, "0", 46.0f,
                                 Palette::Ball);
    bar->gameObject().AddComponent<CoinsTextUpdate>()->coinText = coins;
    header->settingsButton = MenuKit::IconButton("SettingsButton", t, {1.0f, 0.5f}, {-110.0f, 0.0f}, 104.0f, DrawnIcons::Gear(),
                                                 Palette::PanelRaised);
    layout.ui->headerUI = header;
    // Hidden last, once every component is attached and the manager holds the header; the
    // manager's headerUI is the way to show it again.
    bar->gameObject().SetActive(false);
}
