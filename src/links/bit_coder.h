// bit_coder.h -- a binary arithmetic coder with probabilities learnt as it goes: what makes a link's
// code short. Both ends learn the same way from the same bits, so nothing of the model is sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace links {

// The chance that the next bit of one kind is 1, in 4096ths, moved toward each bit of that kind coded.
class BitModel {
 public:
  uint32_t chanceOfOne() const { return chanceOfOne_; }
  void Learn(bool bit);

 private:
  uint32_t chanceOfOne_ = 2048;
};

class BitEncoder {
 public:
  void Encode(bool bit, BitModel& model);
  // A bit as likely 0 as 1, learnt nothing from.
  void EncodeEven(bool bit);
  // The count lowest bits of value, the highest first, each as likely 0 as 1.
  void EncodeBits(uint64_t value, int count);
  // The bytes of everything encoded. Trailing 0xFF bytes are left off: the decoder reads them past the end.
  std::vector<uint8_t> Finish();

 private:
  void Narrow(bool bit, uint32_t chanceOfOne);

  uint32_t low_ = 0;
  uint32_t high_ = 0xFFFFFFFF;
  std::vector<uint8_t> bytes_;
};

// Decodes what a BitEncoder made, given the same models in the same order. Any bytes decode to some
// bits: only the code's check tells good bytes from bad.
class BitDecoder {
 public:
  explicit BitDecoder(const std::vector<uint8_t>& bytes);
  bool Decode(BitModel& model);
  bool DecodeEven();
  uint64_t DecodeBits(int count);

 private:
  bool Narrow(uint32_t chanceOfOne);
  uint8_t NextByte();

  const std::vector<uint8_t>& bytes_;
  size_t next_ = 0;
  uint32_t low_ = 0;
  uint32_t high_ = 0xFFFFFFFF;
  uint32_t value_ = 0;
};

// Whole numbers from 1 up of one kind: how many bits the number has, learnt bit by bit, then its bits
// under the top one, the first few learnt per length and the rest even. Small numbers, which runs of
// held keys mostly are, cost a few bits; a large one costs about twice its length at most.
class NumberModel {
 public:
  static constexpr int kMaxBits = 64;
  void Encode(BitEncoder& encoder, uint64_t number);
  // False when the number would have more than maxBits bits (no code this encoder made has such a one).
  bool Decode(BitDecoder& decoder, uint64_t& number, int maxBits = kMaxBits);

 private:
  static constexpr int kLearntBits = 3;
  BitModel length_[kMaxBits + 1];
  BitModel high_[kMaxBits + 1][1 << kLearntBits];
};

}  // namespace links
