// The speaker: queued tones played in the background, and a beep.
#pragma once

namespace vantro::platform {

constexpr double kTicksPerSecond = 18.2;

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Queues a tone of `frequency` Hz for `ticks` clock ticks (18.2 a second).  A frequency
  // below 37 Hz is a rest of that length.  Returns at once.
  virtual void Tone(double frequency, double ticks) = 0;
  virtual void Beep() { Tone(800, 4); }
};

}  // namespace vantro::platform
