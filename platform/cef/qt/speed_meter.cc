/*
 * Averages a download's speed between the oldest and newest samples of a sliding window.
 */
#include "qt/speed_meter.h"

namespace korvo::cef {
namespace {

constexpr qint64 kSpeedWindowMs = 1000;

}  // namespace

void SpeedMeter::Add(qint64 time_ms, qint64 received_bytes) {
  samples_.push_back({time_ms, received_bytes});
  // At 1700 ms, samples at 0, 600 and 1200 lose only the first, so the span still covers a full
  // second.
  while (samples_.size() > 2 && samples_[1].time_ms <= time_ms - kSpeedWindowMs)
    samples_.pop_front();
}

qint64 SpeedMeter::BytesPerSecond() const {
  if (samples_.size() < 2) return 0;
  const qint64 elapsed = samples_.back().time_ms - samples_.front().time_ms;
  if (elapsed <= 0) return 0;
  return (samples_.back().bytes - samples_.front().bytes) * 1000 / elapsed;
}

}  // namespace korvo::cef
