#pragma once
#include <string>

// What a text label of the in-match UI shows.
struct TextLabelView {
    std::string text;
    bool visible = false;
};
