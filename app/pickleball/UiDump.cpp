/*
 * Collects the screen size and the rectangles UiProbe reports into one JSON object in memory, then
 * writes it to the file in one go.
 */
#include "UiDump.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/input/Screen.h"
#include "game/screenkit/UiProbe.h"

namespace {

nlohmann::json Rects(const std::vector<UiProbe::ScreenRect>& rects) {
    nlohmann::json list = nlohmann::json::array();
    for (const UiProbe::ScreenRect& r : rects) {
        list.push_back({{"name", r.name}, {"x0", r.min.x}, {"y0", r.min.y}, {"x1", r.max.x}, {"y1", r.max.y}});
    }
    return list;
}

}  // namespace

bool UiDump::Write(const std::string& path) {
    nlohmann::json dump = {{"width", engine::Screen::width()},
                           {"height", engine::Screen::height()},
                           {"buttons", Rects(UiProbe::ShownButtons())},
                           {"sticks", Rects(UiProbe::ShownSticks())}};
    std::ofstream out(path);
    out << dump.dump(1) << '\n';
    // Closing flushes the buffered text, so a failure that shows only now still reaches the
    // result; a failed open does too.
    out.close();
    return static_cast<bool>(out);
}
