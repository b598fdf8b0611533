#pragma once

// The header bar a scene shows above its screens.
class IHeader {
public:
    virtual ~IHeader() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void HideBackButton() = 0;
    virtual void ShowBackButton() = 0;
    virtual void HideSettingsButton() = 0;
    virtual void ShowSettingsButton() = 0;
};
