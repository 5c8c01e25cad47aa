// The tone queue recorded as a WAV file at the time it sounds.
#include "platform/headless/sound_wav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/headless/fakes.h"
#include "platform/tones.h"

namespace vantro::platform {
namespace {

// Tones go into a recorder whose clock is a number the test moves by hand, and the file it writes
// is read back as raw bytes to check header, length and which samples sound. Open must come first,
// and time in the file counts from there. Tone lengths are in ticks, 18.2 to the second. The last
// test needs no file: it fills a buffer straight from a ToneQueue.
constexpr int kRate = SoundWav::kSampleRate;

struct Wav {
  std::vector<unsigned char> bytes;
  // Reads an n-byte number stored lowest byte first by starting at its last byte: 24 00 00 00
  // (hex) gives 36. The range must lie inside the file, as indexing is unchecked.
  uint32_t Le(size_t at, int n) const {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | bytes[at + i];
    return v;
  }
  std::string Tag(size_t at) const {
    return std::string(bytes.begin() + at, bytes.begin() + at + 4);
  }
  // Needs at least the 44 header bytes, since the unsigned subtraction would wrap on a shorter
  // file.
  size_t Samples() const { return (bytes.size() - 44) / 2; }
  // The cast restores the sign: bytes FF FF read as 65535 and become -1.
  int16_t Sample(size_t i) const { return static_cast<int16_t>(Le(44 + 2 * i, 2)); }
  // How many samples from `from` to `to` are not silent.
  size_t Sounding(size_t from, size_t to) const {
    size_t n = 0;
    for (size_t i = from; i < to; ++i) n += Sample(i) != 0;
    return n;
  }
};

// A file that cannot be opened gives an empty Wav.
Wav ReadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {})};
}

class SoundWavTest : public ::testing::Test {
 protected:
  std::filesystem::path Path() const { return t_.dir / "tones.wav"; }
  TestPlatform t_;
  double now_ = 100;  // seconds on the recorder's scale
  // Declared last because it uses the speaker and the clock value above, so it is built after them
  // and destroyed before them.
  SoundWav wav_{&t_.speaker, [this] { return now_; }};
};

TEST_F(SoundWavTest, AnEmptyRecordingIsAWholeMono16BitFile) {
  ASSERT_TRUE(wav_.Open(Path().string()));
  const Wav w = ReadWav(Path());
  ASSERT_EQ(w.bytes.size(), 44u);
  EXPECT_EQ(w.Tag(0), "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
  EXPECT_EQ(w.Le(4, 4), 36u);
  EXPECT_EQ(w.Tag(8), "WAVE");
  EXPECT_EQ(w.Tag(12), "fmt ");
  EXPECT_EQ(w.Le(20, 2), 1u);  // PCM
  EXPECT_EQ(w.Le(22, 2), 1u);  // mono
  EXPECT_EQ(w.Le(24, 4), static_cast<uint32_t>(kRate));
  EXPECT_EQ(w.Le(34, 2), 16u);
  EXPECT_EQ(w.Tag(36), "data");
  EXPECT_EQ(w.Le(40, 4), 0u);
}

TEST_F(SoundWavTest, TonesStartWhenQueuedOrWhenTheOneBeforeEnds) {
  ASSERT_TRUE(wav_.Open(Path().string()));
  const size_t tick = static_cast<size_t>(ToneQueue::Samples(18.2, kRate));  // a second
  wav_.Tone(800, 18.2);                                                      // 0 to 1 s
  wav_.Tone(1200, 9.1);    // queued at once: 1 to 1.5 s
  now_ += 3;               // the queue stands empty from 1.5 s to 3 s
  wav_.Tone(500, 18.2);    // 3 to 4 s
  wav_.Tone(20000, 18.2);  // inaudible: 4 to 5 s of silence that still takes its time
  wav_.Tone(600, 1.82);    // 5 to 5.1 s

  const Wav w = ReadWav(Path());
  // The clock stands at only 3 s here, so tones are written when queued, not as time passes.
  // Adding 0.5 rounds to the nearest sample.
  ASSERT_EQ(w.Samples(), static_cast<size_t>(5.1 * kRate + 0.5));
  EXPECT_EQ(w.Le(40, 4), w.Samples() * 2) << "the header counts every sample written";
  EXPECT_EQ(w.Le(4, 4), w.bytes.size() - 8);
  // Equality means that not one sample within a tone is zero.
  EXPECT_EQ(w.Sounding(0, tick), tick);
  EXPECT_EQ(w.Sounding(tick, tick * 3 / 2), tick / 2);
  EXPECT_EQ(w.Sounding(tick * 3 / 2, 3 * tick), 0u);
  EXPECT_EQ(w.Sounding(3 * tick, 4 * tick), tick);
  EXPECT_EQ(w.Sounding(4 * tick, 5 * tick), 0u);
  EXPECT_EQ(w.Sounding(5 * tick, w.Samples()), w.Samples() - 5 * tick);
  // Every tone also reaches the speaker it forwards to.
  EXPECT_EQ(t_.speaker.tones.size(), 5u);
}

TEST_F(SoundWavTest, AToneHasItsPitch) {
  ASSERT_TRUE(wav_.Open(Path().string()));
  wav_.Tone(800, 18.2);
  const Wav w = ReadWav(Path());
  int flips = 0;
  for (size_t i = 1; i < w.Samples(); ++i) flips += (w.Sample(i) > 0) != (w.Sample(i - 1) > 0);
  // The first sample has no predecessor to differ from, so the count may fall just short of 1600.
  EXPECT_NEAR(flips, 1600, 2) << "800 cycles a second, two sign changes each";
}

TEST_F(SoundWavTest, TheRecordingRunsUntilItIsClosed) {
  ASSERT_TRUE(wav_.Open(Path().string()));
  now_ += 0.5;
  wav_.Tone(800, 9.1);  // 0.5 to 1 s
  now_ += 2;
  // Closing fills the file with silence up to the clock: the tone ends at 1 s, the file at 2.5 s.
  wav_.Close();
  const Wav w = ReadWav(Path());
  EXPECT_EQ(w.Samples(), static_cast<size_t>(2.5 * kRate));
  EXPECT_EQ(w.Le(40, 4), w.Samples() * 2);
  EXPECT_EQ(w.Sounding(0, kRate / 2), 0u);
  EXPECT_EQ(w.Sounding(kRate / 2, kRate), static_cast<size_t>(kRate / 2));
  EXPECT_EQ(w.Sounding(kRate, w.Samples()), 0u);
}

TEST_F(SoundWavTest, AFileThatCannotBeCreatedIsRefused) {
  EXPECT_FALSE(wav_.Open((t_.dir / "no such folder" / "x.wav").string()));
  wav_.Tone(800, 1);  // still forwarded, nothing written
  EXPECT_EQ(wav_.samples(), 0);
  EXPECT_EQ(t_.speaker.tones.size(), 1u);
}

TEST(ToneQueueRests, TonesTheSamplesCannotCarryAndTheInaudibleToneAreSilence) {
  for (int rate : {8000, 22050, 48000}) {
    // At 48000, 20000 Hz is below half the rate and still must be silent; 25000 Hz is above it.
    for (double frequency : {20000.0, 25000.0, rate / 2.0}) {
      ToneQueue queue(rate, 1000);
      queue.Push(frequency, 18.2);
      // Prefilled with 1, so a sample that Fill leaves untouched fails the check too.
      std::vector<int16_t> out(static_cast<size_t>(rate), 1);
      queue.Fill(out.data(), out.size());
      for (int16_t v : out) ASSERT_EQ(v, 0) << frequency << " Hz at " << rate;
    }
  }
}

}  // namespace
}  // namespace vantro::platform
