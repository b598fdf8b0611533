/*
 * Each class is a distinct type over CustomScreenNavigation::Screen, so these screens can be told
 * apart by type alone.
 */
#pragma once
#include "game/screenkit/Screen.h"

// Screens with no behaviour of their own.
class GuestScreen : public CustomScreenNavigation::Screen {};
class InviteFriendScreen : public CustomScreenNavigation::Screen {};
class MatchFoundScreen : public CustomScreenNavigation::Screen {};
class MyWalletScreen : public CustomScreenNavigation::Screen {};
class SearchForFriendScreen : public CustomScreenNavigation::Screen {};
