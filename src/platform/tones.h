// The speaker's queue of tones as square-wave samples.  Plain arithmetic, no audio device: the
// desktop feeds it from the audio thread under the device lock, and the headless WAV recorder
// writes what it makes to a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace vantro::platform {

class ToneQueue {
 public:
  explicit ToneQueue(int sample_rate, int16_t amplitude = 2500);

  // Queues `ticks` clock ticks (18.2 a second) of `frequency` Hz.  Under 37 Hz it is a rest; so
  // is a tone the samples cannot carry (from half the sample rate up) and one from 20000 Hz up,
  // which the program sounds where it wants silence that keeps the queue going.
  // Durations that are not positive numbers are ignored; very long ones stop at an hour.
  void Push(double frequency, double ticks);
  // Writes the next `count` samples: the queued tones in order, then silence.
  void Fill(int16_t* out, size_t count);
  bool empty() const { return tones_.empty(); }
  int sample_rate() const { return rate_; }

  // The number of samples a tone of `ticks` lasts at `sample_rate`.
  static int64_t Samples(double ticks, int sample_rate);

 private:
  struct Tone {
    double frequency;  // 0 for a rest
    int64_t left;      // samples still to play
  };
  int rate_;
  int16_t amplitude_;
  double phase_ = 0;  // fraction of a cycle; kept across tones so they join without a click
  std::deque<Tone> tones_;
};

}  // namespace vantro::platform
