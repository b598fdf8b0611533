#pragma once
#include <string>

// Fixed names and numbers shared by the whole game: object tags, animation parameters,
// position-table keys, room property keys, resource paths, stored-setting keys, item codes.
class ConstantKeys {
public:
    ConstantKeys() = delete;

    // Object tags.
    static constexpr const char* BALL_TAG = "Ball";
    static constexpr const char* BALL_OUT_TAG = "Out";
    static constexpr const char* COURT_WALL_TAG = "Wall";
    static constexpr const char* NET_TAG = "Net";
    static constexpr const char* GROUND_TAG = "Ground";
    static constexpr const char* KITCHEN_AREA_TAG = "KitchenArea";
    static constexpr const char* GET_READY_FOR_SHOT_TAG = "GetReadyForShot";
    static constexpr const char* NON_SERVING_AREA_TAG = "NonServingPosition";
    static constexpr const char* CHANGE_CAMERA_FOLLOW_TAG = "ChangeCameraFollow";
    static constexpr const char* PLAYER_TAG = "Player";

    // Animation parameters.
    static constexpr const char* PLAYER_ANIM_RIGHT_LEFT = "RightLeft";
    static constexpr const char* PLAYER_ANIM_FORWARD_BACKWARD = "ForwardBackward";
    static constexpr const char* PLAYER_ANIM_READY_LEFT_ANIM = "ReadyLeft";
    static constexpr const char* PLAYER_ANIM_READY_RIGHT_ANIM = "ReadyRight";
    static constexpr const char* PLAYER_ANIM_HIT_LEFT_BALL = "HitLeft";
    static constexpr const char* PLAYER_ANIM_HIT_RIGHT_BALL = "HitRight";
    static constexpr const char* PLAYER_ANIM_CELEBRATION = "Celebration";
    static constexpr const char* PLAYER_ANIM_DISAPPOINTMENT = "Disappointment";
    static constexpr const char* PLAYER_ANIM_SERVE = "Serve";
    static constexpr const char* PLAYER_ANIM_RUN = "Run";

    // Keys of the rules engine's per-team position table.
    static constexpr const char* SERVER_OR_RECEIVER_PLAYER_POSITION = "ServerOrReciever";
    static constexpr const char* OTHER_PLAYER_POSITION = "OtherPlayer";

    static constexpr int SINGLES_MAX_PLAYERS = 2;
    static constexpr int DOUBLES_MAX_PLAYERS = 4;

    // Room property keys.
    static constexpr const char* GAME_TYPE = "GameType";
    static constexpr const char* ROOM_NAME = "RoomName";
    static constexpr const char* ROOM_TYPE = "Type";
    static constexpr const char* PLAYERS_SEAT_HASH_TABLE_JSON = "PlayerSeatJson";
    // The match-point score a room's matches are played to (0: the court's own value).
    static constexpr const char* MATCH_MAX_SCORE = "MaxScore";

    // Resource paths of the networked templates; the character short code follows the player paths.
    static constexpr const char* TEAM_A_PLAYER_MP = "MultiplayerCharacters/TeamA/";
    static constexpr const char* TEAM_B_PLAYER_MP = "MultiplayerCharacters/TeamB/";
    static constexpr const char* TEAM_A_PLAYER_AIM_PRECISION_MP = "MultiplayerAimPrecision/AimPrecision_TeamA";
    static constexpr const char* TEAM_B_PLAYER_AIM_PRECISION_MP = "MultiplayerAimPrecision/AimPrecision_TeamB";
    static constexpr const char* BALL_MP = "MultiplayerBall";

    // Stored-setting keys.
    static constexpr const char* MUSIC_VOLUME = "MusicVolumes";
    static constexpr const char* SOUND_VOLUME = "SoundVolumes";
    static constexpr const char* SHOP_DATA = "shop_data";
    static constexpr const char* PLAYER_DATA = "player_data";
    // Results a signed-in player earned that the backend has not answered yet.
    static constexpr const char* RESULT_OUTBOX = "result_outbox";

    // Item short codes.
    static constexpr const char* PADDLE_1 = "paddle_1";
    static constexpr const char* PADDLE_2 = "paddle_2";
    static constexpr const char* PADDLE_3 = "paddle_3";
    static constexpr const char* MALE_1 = "male_1";
    static constexpr const char* MALE_2 = "male_2";
    static constexpr const char* MALE_3 = "male_3";
    static constexpr const char* FEMALE_1 = "female_1";
    static constexpr const char* FEMALE_2 = "female_2";
    static constexpr const char* FEMALE_3 = "female_3";
    static constexpr const char* OUTFIT_1 = "outfit_1";
    static constexpr const char* OUTFIT_2 = "outfit_2";
    static constexpr const char* OUTFIT_3 = "outfit_3";

    static constexpr int REWARDED_ADS_COINS = 100;

    // The account-deletion page: the backend's web host (setting "backend.web_host")
    // followed by ACCOUNT_DELETION_PATH.
    static constexpr const char* ACCOUNT_DELETION_PATH = "/velbrook/account-deletion";
    static std::string ACCOUNT_DELETION_URL();
};
