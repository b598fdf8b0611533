/*
 * Shows and hides a page by switching its object's active state.
 */
#include "game/screenkit/Screen.h"

#include "engine/core/GameObject.h"

namespace CustomScreenNavigation {

void Screen::Show() { gameObject().SetActive(true); }
void Screen::Hide() { gameObject().SetActive(false); }

}  // namespace CustomScreenNavigation
