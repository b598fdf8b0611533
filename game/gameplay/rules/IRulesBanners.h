#pragma once

// The banners the rules engine raises itself; the match director's in-match UI shows them.
class IRulesBanners {
public:
    virtual ~IRulesBanners() = default;
    virtual void ShowSideOutMessage() = 0;
    virtual void ShowMatchPointText() = 0;
};
