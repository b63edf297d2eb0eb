/*
 * Turns a sound file or a caller's samples into a clip holding one interleaved array, 16-bit or
 * float, and copies that array into an OpenAL buffer the first time buffer() is asked for it.
 * load() reports bad input through its error text, while fromSamples() throws. A clip with a
 * buffer is also listed in its device's clips_, so the two must be kept in step when either goes
 * away.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/openal.h"
#include "engine/core/log.h"

#include <sndfile.h>

#include <limits>
#include <stdexcept>

namespace pounce {
namespace {

// A header that claims more than this is damaged, not a clip worth decoding.
constexpr sf_count_t kMaxSeconds = sf_count_t{60} * 60;

struct SndFileCloser {
  void operator()(SNDFILE* file) const noexcept { sf_close(file); }
};

// Lets a libsndfile message sit inside parentheses: "System error. " becomes "System error".
std::string withoutFinalDot(std::string text) {
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

// These subtypes fit in 16 bits without loss; the rest, 24-bit PCM and Vorbis among them, are
// decoded to float.
bool isIntegerPcm(int format) {
  const int subtype = format & SF_FORMAT_SUBMASK;
  return subtype == SF_FORMAT_PCM_S8 || subtype == SF_FORMAT_PCM_U8 || subtype == SF_FORMAT_PCM_16;
}

// The constructor divides by the channel count and length() by the rate, so both are checked
// before a clip is built. Five samples in two channels are refused, since 5 % 2 leaves half a
// frame.
template <typename Sample>
void checkSamples(int channels, int sampleRate, const std::vector<Sample>& samples) {
  if (channels < 1 || channels > 2) {
    throw std::invalid_argument("audio clip: " + std::to_string(channels) +
                                " channels; only 1 or 2 are supported");
  }
  if (sampleRate < 1) {
    throw std::invalid_argument("audio clip: sample rate " + std::to_string(sampleRate) +
                                " Hz is not positive");
  }
  if (samples.empty() || samples.size() % static_cast<std::size_t>(channels) != 0) {
    throw std::invalid_argument("audio clip: " + std::to_string(samples.size()) +
                                " samples are not a non-zero number of " +
                                std::to_string(channels) + "-channel frames");
  }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& path, std::string& error) {
  const std::string where = path.string();
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(where.c_str(), SFM_READ, &info));
  if (file == nullptr) {
    // There is no handle to ask after a failed open; passing null gives the error of that open.
    error =
        where + ": cannot be read as a sound file (" + withoutFinalDot(sf_strerror(nullptr)) + ")";
    return nullptr;
  }
  if (info.channels < 1 || info.channels > 2) {
    error = where + ": has " + std::to_string(info.channels) +
            " channels; only mono and stereo sounds can be played";
    return nullptr;
  }
  // Checked before the arrays are sized from the header, so a damaged one cannot demand a huge
  // allocation. At 48000 Hz the limit is 3600 * 48000 = 172,800,000 frames.
  if (info.samplerate < 1 || info.frames < 1 || info.frames > kMaxSeconds * info.samplerate) {
    error = where + ": holds no playable samples (" + std::to_string(info.frames) + " frames at " +
            std::to_string(info.samplerate) + " Hz)";
    return nullptr;
  }

  const auto wanted = static_cast<std::size_t>(info.frames * info.channels);
  std::vector<std::int16_t> int16;
  std::vector<float> float32;
  sf_count_t read = 0;
  if (isIntegerPcm(info.format)) {
    int16.resize(wanted);
    read = sf_readf_short(file.get(), int16.data(), info.frames);
    // Fewer frames may decode than the header promised. If 60 of 100 stereo frames are read, 120
    // samples stay and the clip is just shorter; only a read of nothing fails, below.
    int16.resize(static_cast<std::size_t>(read * info.channels));
  } else {
    float32.resize(wanted);
    read = sf_readf_float(file.get(), float32.data(), info.frames);
    float32.resize(static_cast<std::size_t>(read * info.channels));
  }
  if (read < 1) {
    error = where + ": the samples cannot be decoded (" + withoutFinalDot(sf_strerror(file.get())) +
            ")";
    return nullptr;
  }
  return std::make_shared<AudioClip>(Private{}, path.stem().string(), info.channels,
                                     info.samplerate, std::move(int16), std::move(float32));
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<std::int16_t> samples) {
  checkSamples(channels, sampleRate, samples);
  return std::make_shared<AudioClip>(Private{}, std::move(name), channels, sampleRate,
                                     std::move(samples), std::vector<float>{});
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<float> samples) {
  checkSamples(channels, sampleRate, samples);
  return std::make_shared<AudioClip>(Private{}, std::move(name), channels, sampleRate,
                                     std::vector<std::int16_t>{}, std::move(samples));
}

// The format and frame count follow from which array has data, so exactly one may be filled: 88200
// samples in two channels make 44100 frames. Members are initialised in declaration order, so
// frames_ and format_ must stay declared ahead of the arrays, whose sizes they read before the
// move.
AudioClip::AudioClip(Private, std::string name, int channels, int sampleRate,
                     std::vector<std::int16_t> int16, std::vector<float> float32)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_((int16.empty() ? float32.size() : int16.size()) / static_cast<std::size_t>(channels)),
      format_(int16.empty() ? SampleFormat::Float32 : SampleFormat::Int16),
      int16_(std::move(int16)),
      float32_(std::move(float32)) {}

AudioClip::~AudioClip() {
  // A null device_ means there is no buffer to delete. Otherwise the clip leaves the device's set
  // first, so no pointer to a destroyed clip stays there.
  if (device_ != nullptr) {
    device_->clips_.erase(this);
    releaseBuffer();
  }
}

double AudioClip::length() const noexcept {
  return static_cast<double>(frames_) / static_cast<double>(sampleRate_);
}

float AudioClip::sample(std::size_t frame, int channel) const noexcept {
  // Frame 10, channel 1 of a stereo clip is sample 21. Dividing by 32768 maps -32768 to exactly -1
  // and 32767 to just under 1.
  const std::size_t i =
      frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
  return format_ == SampleFormat::Int16 ? static_cast<float>(int16_[i]) / 32768.0f : float32_[i];
}

// A failure returns 0 and leaves device_ unset, so the next call tries the upload, and logs,
// again.
unsigned AudioClip::buffer(AudioDevice& device) const {
  if (device_ == &device) {
    return buffer_;
  }
  const std::size_t bytes = format_ == SampleFormat::Int16 ? int16_.size() * sizeof(std::int16_t)
                                                           : float32_.size() * sizeof(float);
  // alBufferData takes its size as a signed ALsizei. An hour of stereo float at 96000 Hz passes
  // load() but needs 2,764,800,000 bytes, too many for it.
  if (bytes > static_cast<std::size_t>(std::numeric_limits<ALsizei>::max())) {
    log::error("audio: [" + name_ +
               "] the clip is too long for one OpenAL buffer; it plays silent");
    return 0;
  }
  // OpenAL holds an error until it is read, so an old one would be mistaken for a failure of
  // alGenBuffers.
  openal::clearError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (!openal::succeeded()) {
    log::error("audio: [" + name_ + "] OpenAL has no buffer left for the clip; it plays silent");
    return 0;
  }
  const bool mono = channels_ == 1;
  if (format_ == SampleFormat::Int16) {
    alBufferData(id, mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, int16_.data(),
                 static_cast<ALsizei>(bytes), sampleRate_);
  } else {
    alBufferData(id, mono ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, float32_.data(),
                 static_cast<ALsizei>(bytes), sampleRate_);
  }
  if (!openal::succeeded()) {
    alDeleteBuffers(1, &id);
    log::error("audio: [" + name_ + "] OpenAL refused the clip's samples; it plays silent");
    return 0;
  }
  device_ = &device;
  buffer_ = id;
  device.clips_.insert(this);
  return buffer_;
}

// Clearing device_ makes a later buffer() call upload again and keeps the destructor from deleting
// twice. The device's clips_ is left as it is, so that entry is the caller's to handle.
void AudioClip::releaseBuffer() const {
  alDeleteBuffers(1, &buffer_);
  buffer_ = 0;
  device_ = nullptr;
}

}  // namespace pounce
