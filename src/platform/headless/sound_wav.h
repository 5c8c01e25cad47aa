// The tone queue recorded as a WAV file (mono, 16-bit, 22050 samples a second), as a speaker
// would play it: the file starts when the recorder opens, a tone starts when it is queued or
// when the one before it ends, whichever is later, and the time the queue stood empty is
// silence, up to the end of the run.  The header is brought up to date after every tone, so the
// file can be played or checked while the program still runs and stays whole when it is stopped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/speaker.h"
#include "platform/tones.h"

namespace vantro::platform {

class SoundWav : public Speaker {
 public:
  static constexpr int kSampleRate = 22050;

  // `seconds` tells the time in seconds on any steady scale (the recorder only takes
  // differences); the default is the machine's monotonic clock, which a time lock to the GPS
  // does not move.  Forwards every tone to `forward` when given one.
  explicit SoundWav(Speaker* forward = nullptr, std::function<double()> seconds = {});
  ~SoundWav() override;
  SoundWav(const SoundWav&) = delete;
  SoundWav& operator=(const SoundWav&) = delete;

  // Creates the file (replacing an old one) and starts the recording's time; false when it
  // cannot be created.
  bool Open(const std::string& path);
  void Tone(double frequency, double ticks) override;
  // Ends the recording: the time since the last tone ended is silence up to now.  The
  // destructor closes a recording still open.
  void Close();

  // Samples written so far.
  int64_t samples() const { return written_; }

 private:
  // The queue stood empty from the end of the last tone until now: that time is silence.
  void CatchUp();
  void WriteSilence(int64_t count);
  void WriteSamples(const int16_t* data, size_t count);
  void UpdateHeader();

  Speaker* forward_;
  std::function<double()> seconds_;
  std::FILE* file_ = nullptr;
  double start_ = 0;
  int64_t written_ = 0;  // samples in the file
  bool full_ = false;    // the file reached the largest size a WAV header can state
  ToneQueue queue_{kSampleRate};
};

}  // namespace vantro::platform
