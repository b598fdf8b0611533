#pragma once
#include <cstdint>

// How the player signed in.
enum class LoginType : int32_t { None = 0, GuestLogin = 1, SocialLogin = 2 };
