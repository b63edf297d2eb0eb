// AudioClip: decoded samples with a name, shared by every voice that plays them.
// The OpenAL buffer is made on the clip's first play on the current device and kept until the
// clip or the device goes away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pounce {

class AudioDevice;

enum class SampleFormat { Int16, Float32 };

class AudioClip {
  struct Private {};

 public:
  /// How scene files name this kind of asset in their errors.
  static constexpr const char* AssetKind = "an audio clip";
  /// Decodes a sound file (WAV, OGG, FLAC, ... through libsndfile) of one or two channels; the
  /// clip is named after the file's stem. Null with `error` naming the file when it fails.
  [[nodiscard]] static std::shared_ptr<AudioClip> load(const std::filesystem::path& path,
                                                       std::string& error);
  /// A clip of interleaved samples; throws std::invalid_argument unless there are 1 or 2
  /// channels, a rate of at least 1 Hz and a non-zero whole number of frames.
  [[nodiscard]] static std::shared_ptr<AudioClip> fromSamples(std::string name, int channels,
                                                              int sampleRate,
                                                              std::vector<std::int16_t> samples);
  [[nodiscard]] static std::shared_ptr<AudioClip> fromSamples(std::string name, int channels,
                                                              int sampleRate,
                                                              std::vector<float> samples);

  AudioClip(Private, std::string name, int channels, int sampleRate,
            std::vector<std::int16_t> int16, std::vector<float> float32);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  /// Renames the clip; every holder of it sees the new name.
  void setName(std::string name) { name_ = std::move(name); }

  /// Length in seconds at pitch 1.
  [[nodiscard]] double length() const noexcept;
  [[nodiscard]] int channels() const noexcept { return channels_; }
  /// Frames (samples per channel) per second.
  [[nodiscard]] int sampleRate() const noexcept { return sampleRate_; }
  [[nodiscard]] std::size_t frames() const noexcept { return frames_; }
  [[nodiscard]] SampleFormat format() const noexcept { return format_; }
  /// Interleaved samples; empty unless format() is Int16.
  [[nodiscard]] std::span<const std::int16_t> int16Samples() const noexcept { return int16_; }
  /// Interleaved samples in -1..1; empty unless format() is Float32.
  [[nodiscard]] std::span<const float> floatSamples() const noexcept { return float32_; }
  /// One sample in -1..1 whatever the format; frame < frames(), channel < channels().
  [[nodiscard]] float sample(std::size_t frame, int channel) const noexcept;

 private:
  friend class AudioDevice;
  friend class AudioVoice;

  /// The clip's buffer on `device`, uploaded on first use; 0 when OpenAL refused it.
  unsigned buffer(AudioDevice& device) const;
  /// Deletes the buffer (the clip is going away, or so is its device).
  void releaseBuffer() const;

  std::string name_;
  int channels_;
  int sampleRate_;
  std::size_t frames_;
  SampleFormat format_;
  std::vector<std::int16_t> int16_;
  std::vector<float> float32_;
  mutable AudioDevice* device_ = nullptr;
  mutable unsigned buffer_ = 0;
};

}  // namespace pounce
