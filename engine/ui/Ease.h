#pragma once

namespace engine::ui {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBounce };

// The eased fraction for t in 0..1; every curve gives 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

}  // namespace engine::ui
