#pragma once
#include "engine/core/Component.h"

// Base of the rules engine.
class Rules : public engine::Component {};
