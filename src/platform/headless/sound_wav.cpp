// The tone queue as a WAV file.
#include "platform/headless/sound_wav.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <vector>

namespace vantro::platform {

namespace {

// Records tones in real time by treating the number of samples written as a position on the clock.
// Tone and Close first fill the gap between that position and the present with silence; Tone then
// renders the new tone through the queue straight into the file, even though it would still be
// sounding. The file position rests at the end between calls, so samples are appended, and
// UpdateHeader goes back to the start to correct the sizes. Once full_ is set, no more samples are
// written.
constexpr int kHeaderBytes = 44;
// The data size field holds 32 bits and the file size field 8 bytes less than the file.
constexpr int64_t kMostSamples = (int64_t{0xFFFFFFFF} - (kHeaderBytes - 8)) / 2;
// Samples per write, so that a long tone or silence needs only a small buffer.
constexpr size_t kChunk = 4096;

// The starting point of this clock is arbitrary, which is enough because only differences from
// start_ are used.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Writes the low byte first: 22050 is 0x5622 and becomes 22 56 00 00 in four bytes.
void PutLe(std::array<unsigned char, kHeaderBytes>& h, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) h[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Copies exactly four characters, without a terminator.
void PutTag(std::array<unsigned char, kHeaderBytes>& h, size_t at, const char* tag) {
  std::copy(tag, tag + 4, h.begin() + static_cast<std::ptrdiff_t>(at));
}

// The canonical 44-byte header of a mono 16-bit PCM file holding `samples` samples.
std::array<unsigned char, kHeaderBytes> Header(int64_t samples) {
  // Fits in 32 bits because WriteSamples stops at kMostSamples: 2147483629 samples are 4294967258
  // bytes, and the 36 added for the file size field still stay below 2^32.
  const auto data_bytes = static_cast<uint32_t>(samples * 2);
  std::array<unsigned char, kHeaderBytes> h{};
  PutTag(h, 0, "RIFF");
  PutLe(h, 4, data_bytes + kHeaderBytes - 8, 4);
  PutTag(h, 8, "WAVE");
  PutTag(h, 12, "fmt ");
  PutLe(h, 16, 16, 4);  // the size of the format block
  PutLe(h, 20, 1, 2);   // PCM
  PutLe(h, 22, 1, 2);   // one channel
  PutLe(h, 24, SoundWav::kSampleRate, 4);
  PutLe(h, 28, SoundWav::kSampleRate * 2, 4);  // bytes a second
  PutLe(h, 32, 2, 2);                          // bytes a sample frame
  PutLe(h, 34, 16, 2);                         // bits a sample
  PutTag(h, 36, "data");
  PutLe(h, 40, data_bytes, 4);
  return h;
}

}  // namespace

SoundWav::SoundWav(Speaker* forward, std::function<double()> seconds)
    : forward_(forward), seconds_(seconds ? std::move(seconds) : SteadySeconds) {}

SoundWav::~SoundWav() {
  Close();
}

// A second call finds no file and does nothing. The silence is written before the header so that
// the final sizes include it.
void SoundWav::Close() {
  if (file_ == nullptr) return;
  CatchUp();
  UpdateHeader();
  std::fclose(file_);
  file_ = nullptr;
}

// Two seconds in, the file should hold 44100 samples; if it holds 33075, then 11025 zeros are
// added. When queued tones have already taken the file past the present, nothing is added and the
// next tone follows directly.
void SoundWav::CatchUp() {
  const double elapsed = seconds_() - start_;
  if (elapsed <= 0) return;
  const auto now = static_cast<int64_t>(std::floor(elapsed * kSampleRate));
  if (now > written_) WriteSilence(now - written_);
}

bool SoundWav::Open(const std::string& path) {
  Close();
  written_ = 0;
  full_ = false;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) return false;
  start_ = seconds_();
  // Puts the 44 header bytes in place at once, as the samples are appended after them.
  UpdateHeader();
  return true;
}

void SoundWav::Tone(double frequency, double ticks) {
  // Forwarding comes before the file test, so the other speaker still gets its tones when no
  // recording is open or it is full.
  if (forward_ != nullptr) forward_->Tone(frequency, ticks);
  if (file_ == nullptr || full_) return;
  // Silence up to now has to go in before the tone, or the tone would start too early in the
  // recording.
  CatchUp();
  int64_t left = ToneQueue::Samples(ticks, kSampleRate);
  queue_.Push(frequency, ticks);
  std::vector<int16_t> chunk(kChunk);
  while (left > 0 && !full_) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(left, kChunk));
    queue_.Fill(chunk.data(), n);
    WriteSamples(chunk.data(), n);
    left -= static_cast<int64_t>(n);
  }
  UpdateHeader();
}

void SoundWav::WriteSilence(int64_t count) {
  const std::vector<int16_t> zeros(kChunk, 0);
  while (count > 0 && !full_) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(count, kChunk));
    WriteSamples(zeros.data(), n);
    count -= static_cast<int64_t>(n);
  }
}

void SoundWav::WriteSamples(const int16_t* data, size_t count) {
  // Cuts the block at the room left, which keeps written_ from passing kMostSamples.
  count =
      static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count), kMostSamples - written_));
  // WAV samples are little-endian whatever the machine.
  std::vector<unsigned char> bytes(count * 2);
  for (size_t i = 0; i < count; ++i) {
    // The unsigned form keeps the two's complement bits and makes the shift well defined: -2
    // becomes 0xFFFE, stored as FE FF.
    const auto v = static_cast<uint16_t>(data[i]);
    bytes[2 * i] = static_cast<unsigned char>(v & 0xFF);
    bytes[2 * i + 1] = static_cast<unsigned char>(v >> 8);
  }
  std::fwrite(bytes.data(), 1, bytes.size(), file_);
  written_ += static_cast<int64_t>(count);
  if (written_ >= kMostSamples && !full_) {
    full_ = true;
    std::fprintf(stderr, "vantro: the sound recording is full (4 GB); later tones are not in it\n");
  }
}

void SoundWav::UpdateHeader() {
  const std::array<unsigned char, kHeaderBytes> h = Header(written_);
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(h.data(), 1, h.size(), file_);
  // Back to the end, or the next samples would overwrite the start of the recording.
  std::fseek(file_, 0, SEEK_END);
  // Flushing makes the new header and samples visible to other readers of the file. A write error
  // sets full_ too, so that flag means "stop recording" and not just "size limit reached".
  if (std::fflush(file_) != 0 || std::ferror(file_) != 0) {
    full_ = true;
    std::fprintf(stderr,
                 "vantro: the sound recording cannot be written; later tones are not in it\n");
  }
}

}  // namespace vantro::platform
