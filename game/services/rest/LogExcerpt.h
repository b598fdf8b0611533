#pragma once
#include <cstddef>
#include <string>

// A body as the log shows it: whole when short, else its start and its length, so a large
// answer costs the log a line and not its size.
class LogExcerpt {
public:
    static constexpr size_t Keep = 200;

    static std::string Of(const std::string& body) {
        if (body.size() <= Keep) return body;
        return body.substr(0, Keep) + "... (" + std::to_string(body.size()) + " bytes)";
    }
};
