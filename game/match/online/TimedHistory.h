#pragma once
#include <deque>
#include <optional>
#include <vector>

// The last stretch of timestamped samples of something that moves (samples have a
// member `atMs`, pushed in time order); older ones fall away past the kept length.
template <class Sample>
class TimedHistory {
public:
    explicit TimedHistory(double keepMs = 1500.0) : keepMs_(keepMs) {}

    void Push(const Sample& sample) {
        if (!samples_.empty() && sample.atMs < samples_.back().atMs) return;
        samples_.push_back(sample);
        while (!samples_.empty() && samples_.front().atMs < sample.atMs - keepMs_) samples_.pop_front();
    }
    void Clear() { samples_.clear(); }
    bool Empty() const { return samples_.empty(); }

    // The sample nearest in time to atMs, when one lies within `within` ms of it.
    std::optional<Sample> Nearest(double atMs, double within) const {
        const Sample* best = nullptr;
        double bestGap = within;
        for (const Sample& s : samples_) {
            const double gap = s.atMs > atMs ? s.atMs - atMs : atMs - s.atMs;
            if (gap <= bestGap) {
                bestGap = gap;
                best = &s;
            }
        }
        if (!best) return std::nullopt;
        return *best;
    }
    // Every sample from fromMs to toMs.
    std::vector<Sample> Between(double fromMs, double toMs) const {
        std::vector<Sample> out;
        for (const Sample& s : samples_)
            if (s.atMs >= fromMs && s.atMs <= toMs) out.push_back(s);
        return out;
    }

private:
    double keepMs_;
    std::deque<Sample> samples_;
};
