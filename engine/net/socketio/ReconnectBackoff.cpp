#include "ReconnectBackoff.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine::net {

ReconnectBackoff::ReconnectBackoff(std::chrono::milliseconds first, std::chrono::milliseconds max,
                                   double randomization, RandomSource random)
    : first_(first), max_(max), randomization_(std::clamp(randomization, 0.0, 1.0)), random_(std::move(random)) {
  if (!random_) {
    random_ = [engine = std::mt19937_64{std::random_device{}()}]() mutable {
      return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
    };
  }
}

std::chrono::milliseconds ReconnectBackoff::NextDelay() {
  // The exponent stops growing long after the cap is reached, so the delay never overflows.
  const int exponent = std::min(attempts_, 30);
  ++attempts_;
  double delay = static_cast<double>(first_.count()) * std::pow(2.0, exponent);
  if (randomization_ > 0.0) {
    const double roll = random_();
    const double deviation = std::floor(roll * randomization_ * delay);
    // The same roll picks the direction, as the JavaScript client does.
    delay = (static_cast<long long>(std::floor(roll * 10)) & 1) == 0 ? delay - deviation : delay + deviation;
  }
  delay = std::min(delay, static_cast<double>(max_.count()));
  return std::chrono::milliseconds(static_cast<long long>(std::max(delay, 0.0)));
}

}  // namespace engine::net
