#pragma once

// What a filling image of the in-match UI shows: 0 empty, 1 full.
struct FillImageView {
    float fillAmount = 0.0f;
};
