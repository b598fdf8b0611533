/*
 * Builds the character, outfit, paddle, avatar and leaderboard screens of the home menus. Each
 * builder makes a screen root, adds the screen component under its ScreensEnum value, lays out the
 * widgets and stores pointers to them in the component's fields, which the screen uses from then
 * on. Captions that depend on the player start empty. Except on the character screen, the main
 * panel starts outside the view and is handed over as animatingContainer for the slide in.
 * Positions are canvas units from an anchor to the widget's centre, so margins follow from half
 * sizes.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Sprites.h"
#include "game/gameplay/players/models/CosmeticMaterials.h"
#include "game/home/leaderboard/LeaderboardScreen.h"
#include "game/home/leaderboard/LeaderboardUI.h"
#include "game/home/shop/AvatarScreen.h"
#include "game/home/shop/CharacterSelectionScreen.h"
#include "game/home/shop/OutfitSelectionScreen.h"
#include "game/home/shop/SelectAvatarUI.h"
#include "game/home/shop/ShopScreenScreen.h"
#include "game/scenes/home/HomeLayout.h"
#include "game/scenes/home/ScreenFrame.h"
#include "game/screenkit/DrawnIcons.h"
#include "game/screenkit/MenuKit.h"
#include "game/screenkit/Palette.h"

using engine::ui::Button;
using engine::ui::TextAnchor;

namespace {

// Paler than the slot's panel colour, so that paddles of different colours stand out against it.
const glm::vec4 PaddleSwatch{0.86f, 0.89f, 0.93f, 1.0f};

// A coin and a price: the price display of an item not yet owned.
engine::GameObject* PriceTag(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                             const std::string& price) {
    // The rounding of 37 is half the height of 74, which makes the ends full half circles.
    auto* tag = MenuKit::Panel(name, parent, anchor, position, {210.0f, 74.0f}, Palette::Backdrop, 37.0f);
    // The tag lies on top of the slot buttons in the outfit and paddle lists, so it must not catch
    // the press meant for the button below.
    tag->raycastTarget = false;
    // The coin covers 11 to 69 units from the tag's left edge. The price box is 130 wide and
    // centred 28 right of the middle, so it runs from 68 to 198 and starts where the coin ends.
    MenuKit::Icon("Coin", tag->transform(), {0.0f, 0.5f}, {40.0f, 0.0f}, 58.0f, DrawnIcons::Coin());
    MenuKit::Label("Price", tag->transform(), {0.5f, 0.5f}, {28.0f, 0.0f}, {130.0f, 64.0f}, price, 40.0f, Palette::Ball);
    // The whole tag is returned, not the label, so a screen can show or hide coin and price
    // together.
    return &tag->gameObject();
}

void BuildCharacter(HomeLayout& layout) {
    // No backdrop colour is passed here, unlike on the avatar and leaderboard screens, because the
    // character preview behind the canvas has to stay visible.
    auto* root = ScreenRoot(layout, "CharacterSelection", nullptr);
    auto* screen = AddScreen<CharacterSelectionScreen>(layout, root, ScreensEnum::CharacterSelection);
    // The arrows stand either side of the preview, which keeps its place across the screen.
    engine::Transform& t = CentredStage(root->transform(), "ArrowStage")->transform();
    // The arrows are centred at -560 and 160, so their midpoint is -200, left of the middle like
    // the preview stage. Moving the previews means moving both arrows by a matching amount.
    screen->leftButton = MenuKit::IconButton("LeftButton", t, {0.5f, 0.5f}, {-560.0f, -20.0f}, 140.0f, DrawnIcons::Back(),
                                             Palette::PanelRaised);
    screen->rightButton = MenuKit::IconButton("RightButton", t, {0.5f, 0.5f}, {160.0f, -20.0f}, 140.0f, DrawnIcons::Next(),
                                              Palette::PanelRaised);
    auto* column = RightColumn(root->transform(), "CharacterColumn", 60.0f, -40.0f, {640.0f, 640.0f});
    // The palette colour is taken apart to give it an opacity of 0.85 while the shared constant
    // stays as it is.
    auto* panel = MenuKit::Panel("CharacterPanel", column->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 640.0f},
                                 {Palette::Panel.x, Palette::Panel.y, Palette::Panel.z, 0.85f}, 48.0f);
    engine::Transform& p = panel->transform();
    MenuKit::Label("CharacterTitle", p, {0.5f, 1.0f}, {0.0f, -80.0f}, {600.0f, 90.0f}, "CHARACTERS", 60.0f, Palette::Ball);
    screen->characterNameText =
        MenuKit::Label("CharacterName", p, {0.5f, 1.0f}, {0.0f, -175.0f}, {580.0f, 80.0f}, "", 56.0f, Palette::Text);
    screen->currencyParent = PriceTag(p, "CharacterPrice", {0.5f, 0.5f}, {0.0f, 30.0f}, "100");
    screen->PurchaseSelectSelecteButton = MenuKit::Button("PurchaseSelectButton", p, {0.5f, 0.0f}, {0.0f, 250.0f}, {500.0f, 130.0f},
                                                          "SELECT", Palette::Court);
    // The same button serves buying and selecting, so the screen keeps its label to change the
    // caption.
    screen->purchaseButtonText = MenuKit::LabelOf(*screen->PurchaseSelectSelecteButton);
    screen->ChangeOutfitButton = MenuKit::Button("ChangeOutfitButton", p, {0.5f, 0.0f}, {0.0f, 95.0f}, {500.0f, 120.0f},
                                                 "CHANGE OUTFIT", Palette::Violet, DrawnIcons::Shirt(), 38.0f);
}

void BuildOutfit(HomeLayout& layout) {
    auto* root = ScreenRoot(layout, "OutfitSelection", nullptr);
    auto* screen = AddScreen<OutfitSelectionScreen>(layout, root, ScreensEnum::OutfitSelection);
    // The panel slides in from the right to local X 400 of its place: its place is 800 wide, so
    // the panel, anchored to the place's left side, ends 130 units in from the right edge.
    auto* place = RightColumn(root->transform(), "OutfitPanelPlace", 160.0f, -40.0f, {800.0f, 820.0f});
    // At 1600 the panel's left edge is 1170 units from the place's left side. The screen's edge is
    // at 960, the 800 width plus the 160 margin, so the panel starts 210 units out of view.
    auto* panel = MenuKit::Panel("OutfitPanel", place->transform(), {0.0f, 0.5f}, {1600.0f, 0.0f}, {860.0f, 820.0f},
                                 {Palette::Panel.x, Palette::Panel.y, Palette::Panel.z, 0.92f}, 48.0f);
    screen->animatingContainer = &panel->gameObject();
    engine::Transform& p = panel->transform();
    MenuKit::Label("OutfitTitle", p, {0.5f, 1.0f}, {0.0f, -75.0f}, {800.0f, 90.0f}, "OUTFITS", 60.0f, Palette::Ball);
    // These arrays hold the addresses of the screen's numbered fields, so one loop can fill all
    // three slots. Each array must list its fields in the same order, or a slot would get another
    // outfit's price or status.
    Button** buttons[] = {&screen->Outfit_1_Button, &screen->Outfit_2_Button, &screen->Outfit_3_Button};
    engine::ui::Image** pictures[] = {&screen->Outfit_1_OutfitImage, &screen->Outfit_2_OutfitImage, &screen->Outfit_3_OutfitImage};
    engine::GameObject** prices[] = {&screen->Outfit_1_PriceContainer, &screen->Outfit_2_PriceContainer,
                                     &screen->Outfit_3_PriceContainer};
    engine::ui::Text** statuses[] = {&screen->Outfit_1_StatusText, &screen->Outfit_2_StatusText, &screen->Outfit_3_StatusText};
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i + 1);
        // Slots are 180 high and 210 apart, which leaves gaps of 30. The centres fall at 165, -45
        // and -255, and the last slot ends at -345, inside the panel's lower edge at -410.
        float y = 165.0f - static_cast<float>(i) * 210.0f;
        // The button's own caption stays empty because name and status are separate labels. Within
        // its 760 units the picture takes 25 to 175, the texts 200 to 440 and the price 525 to
        // 735, so a longer name has room up to the price.
        Button* slot = MenuKit::Button("Outfit_" + n + "_Button", p, {0.5f, 0.5f}, {0.0f, y}, {760.0f, 180.0f}, "", Palette::PanelRaised);
        *buttons[i] = slot;
        *pictures[i] = MenuKit::Icon("Outfit_" + n + "_Image", slot->transform(), {0.0f, 0.5f}, {100.0f, 0.0f}, 150.0f, nullptr);
        MenuKit::Label("Outfit_" + n + "_Name", slot->transform(), {0.0f, 0.5f}, {320.0f, 30.0f}, {240.0f, 60.0f}, "Outfit " + n,
                       40.0f, Palette::Text, TextAnchor::MiddleLeft);
        *statuses[i] = MenuKit::Label("Outfit_" + n + "_StatusText", slot->transform(), {0.0f, 0.5f}, {320.0f, -35.0f},
                                      {240.0f, 56.0f}, "", 36.0f, Palette::Ball, TextAnchor::MiddleLeft);
        *prices[i] = PriceTag(slot->transform(), "Outfit_" + n + "_Price", {1.0f, 0.5f}, {-130.0f, 0.0f}, "50");
    }
}

void BuildPaddles(HomeLayout& layout) {
    auto* root = ScreenRoot(layout, "ShopScreen", nullptr);
    auto* screen = AddScreen<ShopScreenScreen>(layout, root, ScreensEnum::ShopScreen);
    auto* place = RightColumn(root->transform(), "PaddlePanelPlace", 100.0f, -40.0f, {860.0f, 820.0f});
    // The place is as large as the panel, so offset 0 fills it exactly. At -1200 the panel's top
    // is 830 units below the screen's middle, counting the place's own -40, and the canvas ends at
    // 540.
    auto* panel = MenuKit::Panel("PaddlePanel", place->transform(), {0.5f, 0.5f}, {0.0f, -1200.0f}, {860.0f, 820.0f},
                                 {Palette::Panel.x, Palette::Panel.y, Palette::Panel.z, 0.92f}, 48.0f);
    screen->animatingContainer = &panel->gameObject();
    engine::Transform& p = panel->transform();
    MenuKit::Label("PaddleTitle", p, {0.5f, 1.0f}, {0.0f, -75.0f}, {800.0f, 90.0f}, "PADDLE SHOP", 60.0f, Palette::Ball);
    Button** buttons[] = {&screen->Paddle_1_Button, &screen->Paddle_2_Button, &screen->Paddle_3_Button};
    engine::GameObject** prices[] = {&screen->Paddle_1_PriceContainer, &screen->Paddle_2_PriceContainer,
                                     &screen->Paddle_3_PriceContainer};
    engine::ui::Text** statuses[] = {&screen->Paddle_1_StatusText, &screen->Paddle_2_StatusText, &screen->Paddle_3_StatusText};
    const auto& looks = CosmeticMaterials::Paddles();
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i + 1);
        float y = 165.0f - static_cast<float>(i) * 210.0f;
        Button* slot = MenuKit::Button("Paddle_" + n + "_Button", p, {0.5f, 0.5f}, {0.0f, y}, {760.0f, 180.0f}, "", Palette::PanelRaised);
        *buttons[i] = slot;
        // Each paddle in its own colour, as the characters hold it, on the same light disc.
        const glm::vec4 face = i < static_cast<int>(looks.size()) ? looks[static_cast<size_t>(i)]->color : glm::vec4(1.0f);
        // The disc is 140 wide and the paddle icon 124, which leaves a rim of 8 units. The icon is
        // a child of the disc, so the two move together.
        auto* swatch = MenuKit::Icon("Paddle_" + n + "_Swatch", slot->transform(), {0.0f, 0.5f}, {100.0f, 0.0f}, 140.0f,
                                     engine::ui::Sprites::Circle(128), PaddleSwatch);
        MenuKit::Icon("Paddle_" + n + "_Image", swatch->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, 124.0f,
                      DrawnIcons::Paddle(face));
        MenuKit::Label("Paddle_" + n + "_Name", slot->transform(), {0.0f, 0.5f}, {320.0f, 30.0f}, {240.0f, 60.0f}, "Paddle " + n,
                       40.0f, Palette::Text, TextAnchor::MiddleLeft);
        *statuses[i] = MenuKit::Label("Paddle_" + n + "_StatusText", slot->transform(), {0.0f, 0.5f}, {320.0f, -35.0f},
                                      {240.0f, 56.0f}, "", 36.0f, Palette::Ball, TextAnchor::MiddleLeft);
        *prices[i] = PriceTag(slot->transform(), "Paddle_" + n + "_Price", {1.0f, 0.5f}, {-130.0f, 0.0f}, "100");
    }
}

void BuildAvatars(HomeLayout& layout) {
    auto* root = ScreenRoot(layout, "AvatarScreen", &Palette::Backdrop);
    auto* screen = AddScreen<AvatarScreen>(layout, root, ScreensEnum::AvatarScreen);
    // Starts 1200 units above the middle; its lower edge is then at 810, beyond the canvas top at
    // 540.
    auto* panel = MenuKit::Panel("AvatarPanel", root->transform(), {0.5f, 0.5f}, {0.0f, 1200.0f}, {1240.0f, 780.0f}, Palette::Panel,
                                 48.0f);
    screen->animatingContainer = &panel->gameObject();
    MenuKit::Label("AvatarTitle", panel->transform(), {0.5f, 1.0f}, {0.0f, -80.0f}, {1100.0f, 90.0f}, "CHOOSE YOUR AVATAR", 60.0f,
                   Palette::Ball);
    Button** buttons[] = {&screen->Avatar_1_Button, &screen->Avatar_2_Button, &screen->Avatar_3_Button,
                          &screen->Avatar_4_Button, &screen->Avatar_5_Button, &screen->Avatar_6_Button};
    for (int i = 0; i < 6; ++i) {
        // Three columns and two rows: the remainder picks the column, the quotient the row. For i
        // = 4 that gives column 1 and row 1, so x = 0 and y = -200, and the icons are drawn 40
        // lower, at -240.
        float x = -380.0f + static_cast<float>(i % 3) * 380.0f;
        float y = 90.0f - static_cast<float>(i / 3) * 290.0f;
        std::string n = std::to_string(i + 1);
        // Made before the face so that it is drawn behind it. At 262 against 230 units it shows as
        // a rim of 16 around the picture.
        auto* marker = MenuKit::Icon("Avatar_" + n + "_Selected", panel->transform(), {0.5f, 0.5f}, {x, y - 40.0f}, 262.0f,
                                     engine::ui::Sprites::Circle(256, 0.1f), Palette::Ball);
        auto* face = MenuKit::Icon("Avatar_" + n + "_Button", panel->transform(), {0.5f, 0.5f}, {x, y - 40.0f}, 230.0f,
                                   DrawnIcons::Avatar(i + 1));
        // The face picture is itself the button, so its image has to receive the pointer.
        face->raycastTarget = true;
        *buttons[i] = face->gameObject().AddComponent<Button>();
        auto* select = face->gameObject().AddComponent<SelectAvatarUI>();
        // Counts from 0, while the picture numbers and object names count from 1. The value is
        // thus the index of the same picture in the profile's avatarSpriteList.
        select->avatarID = i;
        select->AvatarSelectedImage = &marker->gameObject();
    }
}

void BuildLeaderboard(HomeLayout& layout) {
    auto* root = ScreenRoot(layout, "LeaderboardScreen", &Palette::Backdrop);
    auto* screen = AddScreen<LeaderboardScreen>(layout, root, ScreensEnum::LeaderboardScreen);
    // Starts far to the left: with a half width of 650 its right edge is at -1550, past the -960
    // where a 16:9 canvas ends.
    auto* panel = MenuKit::Panel("LeaderboardPanel", root->transform(), {0.5f, 0.5f}, {-2200.0f, -60.0f}, {1300.0f, 860.0f},
                                 Palette::Panel, 48.0f);
    screen->animatingContainer = &panel->gameObject();
    engine::Transform& p = panel->transform();
    MenuKit::Icon("TrophyIcon", p, {0.5f, 1.0f}, {-260.0f, -70.0f}, 90.0f, DrawnIcons::Trophy());
    MenuKit::Label("LeaderboardTitle", p, {0.5f, 1.0f}, {40.0f, -70.0f}, {560.0f, 90.0f}, "LEADERBOARD", 60.0f, Palette::Text);
    // As wide as the rows below, so the same anchors and offsets line headings and values up. A
    // column moved here has to move in the rows too.
    auto* heading = MenuKit::Rect("Columns", p, {0.5f, 1.0f}, {0.0f, -150.0f}, {1160.0f, 50.0f});
    MenuKit::Label("RankColumn", heading->transform(), {0.0f, 0.5f}, {90.0f, 0.0f}, {160.0f, 50.0f}, "RANK", 32.0f, Palette::TextMuted);
    // The sum is the column's left edge at 230 plus half its width of 520. The rows use the
    // result, 490, directly.
    MenuKit::Label("NameColumn", heading->transform(), {0.0f, 0.5f}, {230.0f + 260.0f, 0.0f}, {520.0f, 50.0f}, "PLAYER", 32.0f,
                   Palette::TextMuted, TextAnchor::MiddleLeft);
    MenuKit::Label("ScoreColumn", heading->transform(), {1.0f, 0.5f}, {-130.0f, 0.0f}, {220.0f, 50.0f}, "SCORE", 32.0f,
                   Palette::TextMuted);
    for (int i = 0; i < 6; ++i) {
        std::string n = std::to_string(i + 1);
        // Rows are 72 high and 82 apart. The sixth is centred at -635 and ends at -671, and the
        // player's own rank panel starts at -680, so a seventh row would run into it.
        auto* rowImage = MenuKit::Panel("LeaderboardRow_" + n, p, {0.5f, 1.0f}, {0.0f, -225.0f - static_cast<float>(i) * 82.0f},
                                        {1160.0f, 72.0f}, i % 2 == 0 ? Palette::PanelRaised : Palette::Backdrop, 24.0f);
        auto* row = rowImage->gameObject().AddComponent<LeaderboardUI>();
        // Zero-based and equal to the row's position in leaderboardUIList, since rows are appended
        // in loop order.
        row->id = i;
        engine::Transform& r = rowImage->transform();
        row->rankText = MenuKit::Label("RankText", r, {0.0f, 0.5f}, {90.0f, 0.0f}, {160.0f, 64.0f}, "", 40.0f, Palette::Ball);
        row->nameText = MenuKit::Label("NameText", r, {0.0f, 0.5f}, {490.0f, 0.0f}, {520.0f, 64.0f}, "", 40.0f, Palette::Text,
                                       TextAnchor::MiddleLeft);
        row->winsText = MenuKit::Label("ScoreText", r, {1.0f, 0.5f}, {-130.0f, 0.0f}, {220.0f, 64.0f}, "", 40.0f, Palette::Text);
        // Rows start hidden, so places without an entry do not show as blank bars.
        rowImage->gameObject().SetActive(false);
        screen->leaderboardUIList.push_back(row);
    }
    // Spans 90 to 180 units above the panel's bottom. The guest message below it takes 20 to 80,
    // so both can be shown at once.
    auto* mine = MenuKit::Panel("MyRankPanel", p, {0.5f, 0.0f}, {0.0f, 135.0f}, {1160.0f, 90.0f}, Palette::Court, 30.0f);
    screen->myUserRankText = MenuKit::Label("MyRankText", mine->transform(), {0.0f, 0.5f}, {260.0f, 0.0f}, {460.0f, 80.0f}, "", 42.0f,
                                            Palette::Text, TextAnchor::MiddleLeft);
    screen->myUserScoreText = MenuKit::Label("MyScoreText", mine->transform(), {1.0f, 0.5f}, {-260.0f, 0.0f}, {460.0f, 80.0f}, "",
                                             42.0f, Palette::Text, TextAnchor::MiddleRight);
    screen->guestLoginMessageText = MenuKit::Label("GuestLoginMessageText", p, {0.5f, 0.0f}, {0.0f, 50.0f}, {1160.0f, 60.0f},
                                                   "Sign in with Facebook or Apple to climb the world ranking", 34.0f,
                                                   Palette::TextMuted);
}

}  // namespace

// Expects a layout whose canvas and navigation are already set, as HomeScene::Build does. The
// builders pass nothing to each other; their order only decides the order in which the screens are
// created.
void BuildShopScreens(HomeLayout& layout) {
    BuildCharacter(layout);
    BuildOutfit(layout);
    BuildPaddles(layout);
    BuildAvatars(layout);
    BuildLeaderboard(layout);
}
