// bit_coder.cpp -- the arithmetic coder: a 32-bit interval narrowed by each bit in proportion to its
// chance, a byte sent whenever both ends of the interval agree on it (so no carry ever runs back).
#include "links/bit_coder.h"

namespace links {
namespace {

constexpr int kChanceBits = 12;
constexpr uint32_t kChanceOne = 1u << kChanceBits;
// How fast a model follows the bits: a sixteenth of the way each time.
constexpr int kLearningShift = 4;
// A model never becomes so sure that a surprise costs more than about seven bits.
constexpr uint32_t kLeastChance = 31;

// Where the interval [low, high] splits: the part at and below it is the bit 1's.
uint32_t Split(uint32_t low, uint32_t high, uint32_t chanceOfOne) {
  return low + static_cast<uint32_t>((static_cast<uint64_t>(high - low) * chanceOfOne) >> kChanceBits);
}

int BitLength(uint64_t n) {
  int bits = 0;
  for (; n != 0; n >>= 1) ++bits;
  return bits;
}

}  // namespace

void BitModel::Learn(bool bit) {
  if (bit) {
    chanceOfOne_ += (kChanceOne - chanceOfOne_) >> kLearningShift;
  } else {
    chanceOfOne_ -= chanceOfOne_ >> kLearningShift;
  }
  if (chanceOfOne_ < kLeastChance) chanceOfOne_ = kLeastChance;
  if (chanceOfOne_ > kChanceOne - kLeastChance) chanceOfOne_ = kChanceOne - kLeastChance;
}

void BitEncoder::Narrow(bool bit, uint32_t chanceOfOne) {
  const uint32_t split = Split(low_, high_, chanceOfOne);
  if (bit) {
    high_ = split;
  } else {
    low_ = split + 1;
  }
  while (((low_ ^ high_) & 0xFF000000u) == 0) {
    bytes_.push_back(static_cast<uint8_t>(high_ >> 24));
    low_ <<= 8;
    high_ = (high_ << 8) | 0xFF;
  }
}

void BitEncoder::Encode(bool bit, BitModel& model) {
  Narrow(bit, model.chanceOfOne());
  model.Learn(bit);
}

void BitEncoder::EncodeEven(bool bit) { Narrow(bit, kChanceOne / 2); }

void BitEncoder::EncodeBits(uint64_t value, int count) {
  for (int i = count - 1; i >= 0; --i) EncodeEven(((value >> i) & 1) != 0);
}

std::vector<uint8_t> BitEncoder::Finish() {
  // low's top byte followed by 0xFF bytes lies inside the interval, whose ends differ in their top byte.
  std::vector<uint8_t> bytes = bytes_;
  bytes.push_back(static_cast<uint8_t>(low_ >> 24));
  while (!bytes.empty() && bytes.back() == 0xFF) bytes.pop_back();
  return bytes;
}

BitDecoder::BitDecoder(const std::vector<uint8_t>& bytes) : bytes_(bytes) {
  for (int i = 0; i < 4; ++i) value_ = (value_ << 8) | NextByte();
}

uint8_t BitDecoder::NextByte() { return next_ < bytes_.size() ? bytes_[next_++] : 0xFF; }

bool BitDecoder::Narrow(uint32_t chanceOfOne) {
  const uint32_t split = Split(low_, high_, chanceOfOne);
  const bool bit = value_ <= split;
  if (bit) {
    high_ = split;
  } else {
    low_ = split + 1;
  }
  while (((low_ ^ high_) & 0xFF000000u) == 0) {
    low_ <<= 8;
    high_ = (high_ << 8) | 0xFF;
    value_ = (value_ << 8) | NextByte();
  }
  return bit;
}

bool BitDecoder::Decode(BitModel& model) {
  const bool bit = Narrow(model.chanceOfOne());
  model.Learn(bit);
  return bit;
}

bool BitDecoder::DecodeEven() { return Narrow(kChanceOne / 2); }

uint64_t BitDecoder::DecodeBits(int count) {
  uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 1) | (DecodeEven() ? 1 : 0);
  return value;
}

void NumberModel::Encode(BitEncoder& encoder, uint64_t number) {
  const int bits = BitLength(number);
  for (int i = 1; i < bits; ++i) encoder.Encode(true, length_[i]);
  if (bits < kMaxBits) encoder.Encode(false, length_[bits]);
  int node = 1;
  for (int i = bits - 2; i >= 0; --i) {
    const bool bit = ((number >> i) & 1) != 0;
    if (bits - 2 - i < kLearntBits) {
      encoder.Encode(bit, high_[bits][node]);
      node = node * 2 + (bit ? 1 : 0);
    } else {
      encoder.EncodeEven(bit);
    }
  }
}

bool NumberModel::Decode(BitDecoder& decoder, uint64_t& number, int maxBits) {
  int bits = 1;
  while (bits < kMaxBits && decoder.Decode(length_[bits])) {
    if (++bits > maxBits) return false;
  }
  number = 1;
  int node = 1;
  for (int i = bits - 2; i >= 0; --i) {
    bool bit;
    if (bits - 2 - i < kLearntBits) {
      bit = decoder.Decode(high_[bits][node]);
      node = node * 2 + (bit ? 1 : 0);
    } else {
      bit = decoder.DecodeEven();
    }
    number = (number << 1) | (bit ? 1 : 0);
  }
  return true;
}

}  // namespace links
