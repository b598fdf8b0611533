/*
 * Builds the object tree that the popups share under the given canvas and hands back pointers to
 * the parts callers fill in or move.
 */
#include "game/screenkit/PopUpStyle.h"

#include "engine/core/GameObject.h"
#include "game/screenkit/MenuKit.h"
#include "game/screenkit/Palette.h"

PopUpParts BuildPopUpParts(const std::string& name, engine::Transform& canvas) {
    PopUpParts parts;
    parts.root = &MenuKit::FullScreen(name, canvas, &Palette::Dim)->gameObject();
    // Anchored at the centre but offset 1000 units up. The title bar and both labels are its
    // children, so moving the container moves them too.
    auto* panel = MenuKit::Panel("Container", parts.root->transform(), {0.5f, 0.5f}, {0.0f, 1000.0f}, {980.0f, 560.0f},
                                 Palette::Panel, 44.0f);
    parts.container = &panel->gameObject();
    MenuKit::Panel("TitleBar", panel->transform(), {0.5f, 1.0f}, {0.0f, -70.0f}, {980.0f, 140.0f}, Palette::PanelRaised, 44.0f);
    parts.title = MenuKit::Label("TitleText", panel->transform(), {0.5f, 1.0f}, {0.0f, -70.0f}, {900.0f, 110.0f}, "", 60.0f,
                                 Palette::Ball);
    parts.message = MenuKit::Label("MessageText", panel->transform(), {0.5f, 0.5f}, {0.0f, 20.0f}, {860.0f, 200.0f}, "", 44.0f,
                                   Palette::Text);
    parts.root->SetActive(false);
    return parts;
}
