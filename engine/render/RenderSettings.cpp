/*
 * Shares one mutable settings object program-wide, built with its defaults on first use.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

}  // namespace engine
