#pragma once
#include <string>

// Writes the shown buttons' and sticks' screen rectangles as JSON, for the layout checks:
// {"width": W, "height": H, "buttons": [{"name", "x0", "y0", "x1", "y1"}...], "sticks": [...]},
// pixels with the origin at the bottom left. False when the file cannot be written.
class UiDump {
public:
    static bool Write(const std::string& path);
};
