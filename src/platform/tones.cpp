// Square-wave tones for the speaker.
#include "platform/tones.h"

#include <algorithm>
#include <cmath>

#include "platform/speaker.h"

namespace vantro::platform {

namespace {

constexpr double kLowestTone = 37;        // Hz; anything lower is a rest
constexpr double kInaudible = 20000;      // Hz; this and higher is a rest too
constexpr double kLongestTone = 65535.0;  // ticks, about an hour

}  // namespace

ToneQueue::ToneQueue(int sample_rate, int16_t amplitude)
    : rate_(sample_rate > 0 ? sample_rate : 22050), amplitude_(amplitude) {}

int64_t ToneQueue::Samples(double ticks, int sample_rate) {
  if (!(ticks > 0) || sample_rate <= 0) return 0;
  return std::llround(std::min(ticks, kLongestTone) / kTicksPerSecond * sample_rate);
}

void ToneQueue::Push(double frequency, double ticks) {
  const int64_t samples = Samples(ticks, rate_);
  if (samples == 0) return;
  // A square wave at or above half the sample rate would fold back into the audible band.
  const bool rest =
      !(frequency >= kLowestTone) || !(frequency < kInaudible) || !(frequency < rate_ / 2.0);
  tones_.push_back({rest ? 0.0 : frequency, samples});
}

void ToneQueue::Fill(int16_t* out, size_t count) {
  size_t done = 0;
  while (done < count && !tones_.empty()) {
    Tone& tone = tones_.front();
    const size_t n = static_cast<size_t>(std::min<int64_t>(tone.left, count - done));
    if (tone.frequency == 0) {
      std::fill(out + done, out + done + n, int16_t{0});
      phase_ = 0;
    } else {
      const double step = tone.frequency / rate_;
      for (size_t i = 0; i < n; ++i) {
        out[done + i] = phase_ < 0.5 ? amplitude_ : static_cast<int16_t>(-amplitude_);
        phase_ += step;
        phase_ -= std::floor(phase_);
      }
    }
    done += n;
    tone.left -= static_cast<int64_t>(n);
    if (tone.left == 0) tones_.pop_front();
  }
  std::fill(out + done, out + count, int16_t{0});
}

}  // namespace vantro::platform
