/*
 * Gives each rally end reason and outcome a fixed text; the strings are literals, so callers must
 * not free them.
 */
#include "game/gameplay/rules/RallyDecision.h"

const char* ReasonName(RallyEndReason reason) {
    switch (reason) {
        case RallyEndReason::Missed: return "missed";
        case RallyEndReason::Out: return "out";
        case RallyEndReason::Kitchen: return "kitchen";
    }
    // Reached only by a number cast to the enum that matches none of its values.
    return "?";
}

const char* OutcomeName(RallyOutcome outcome) {
    switch (outcome) {
        case RallyOutcome::Point: return "point";
        case RallyOutcome::SecondServe: return "secondServe";
        case RallyOutcome::SideOut: return "sideOut";
    }
    return "?";
}
