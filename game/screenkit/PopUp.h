/*
 * A popup base that stores its title and message, copies them to the text widgets that are set,
 * and shows or hides itself by toggling its game object. Confirm and cancel run the stored
 * callbacks and leave the popup's visibility alone unless overridden.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// A modal popup with a title, a message and a close button; T is the concrete popup, so
// the setters chain: popup.SetTitle("Alert").SetMessage("...").ShowPopup().
template <class T>
class PopUp : public engine::Component {
public:
    engine::ui::Text* titleText = nullptr;
    engine::ui::Text* messageText = nullptr;
    engine::ui::Text* closeButtonText = nullptr;
    std::function<void()> OnConfirm;
    std::function<void()> OnCancel;

    const std::string& Message() const { return message_; }
    const std::string& Title() const { return title_; }

    T& SetTitle(const std::string& title) {
        title_ = title;
        // A widget assigned after this call does not receive the text; only title_ keeps it.
        if (titleText) titleText->text = title;
        return Self();
    }
    T& SetMessage(const std::string& message) {
        message_ = message;
        if (messageText) messageText->text = message;
        return Self();
    }
    T& SetCloseButtonText(const std::string& text) {
        // Unlike the title, this text is not stored, so without a widget it is lost.
        if (closeButtonText) closeButtonText->text = text;
        return Self();
    }
    T& SetConfirmCallback(std::function<void()> action) {
        OnConfirm = std::move(action);
        return Self();
    }
    T& SetCancelCallback(std::function<void()> action) {
        OnCancel = std::move(action);
        return Self();
    }

    virtual void ShowPopup() { gameObject().SetActive(true); }
    virtual void HidePopup() { gameObject().SetActive(false); }
    virtual void InvokeConfirm() {
        if (OnConfirm) OnConfirm();
    }
    virtual void InvokeCancel() {
        if (OnCancel) OnCancel();
    }

private:
    // The cast is unchecked: T must be the class that derives from PopUp<T>.
    T& Self() { return static_cast<T&>(*this); }
    std::string message_;
    std::string title_;
};
