// level_code.cpp -- a level's cells to a code and back: learnt from the cells' neighbours, or packed.
#include "links/level_code.h"

#include "links/code_text.h"
#include "platform/level_cells.h"

namespace links {
namespace {

// The value is itself the bit sent ahead of the cells, and DecodeLevelCells takes 1 as packed, so
// swapping the two would misread existing codes.
enum Form : bool { kLearnt = false, kPacked = true };

constexpr int kPackedGroup = 3;  // cells to a packed number
constexpr int kPackedBits = 10;  // 1000 values fit in 1024
constexpr int kPackedGroupCount = level_cells::kCells / kPackedGroup;

// What a cell's neighbour says of it: floor, wall, or anything else.
int KindOf(char cell) { return cell == '0' ? 0 : cell == '1' ? 1 : 2; }

// The decisions that code each cell, learnt per neighbourhood: the kinds of the cells to the left and
// above (walls outside the grid) and whether the cell lies on the border.
class CellModels {
 public:
  // Expects kCells digits. Each cell is coded from neighbours that Decode has already restored, so
  // both sides pick the same models and learn in step.
  void Encode(BitEncoder& encoder, const std::string& cells) {
    for (int i = 0; i < level_cells::kCells; ++i) {
      const char cell = cells[static_cast<size_t>(i)];
      Neighbourhood n = Around(cells, i);
      encoder.Encode(cell == '1', wall_[n.left][n.above][n.border]);
      if (cell == '1') continue;
      encoder.Encode(cell == '0', floor_[n.left][n.above][n.border]);
      if (cell == '0') continue;
      // node walks a binary tree from 1, so each bit is learnt given the bits before it. For '7',
      // 7 - 2 is 101 in binary: the models used are 1, 3 and 6, and node ends at 13.
      int node = 1;
      for (int bit = 2; bit >= 0; --bit) {
        const bool one = (((cell - '2') >> bit) & 1) != 0;
        encoder.Encode(one, other_[node]);
        node = node * 2 + (one ? 1 : 0);
      }
    }
  }

  void Decode(BitDecoder& decoder, std::string& cells) {
    // Starting from walls lets the loop below leave a decoded wall as it is.
    cells.assign(level_cells::kCells, '1');
    for (int i = 0; i < level_cells::kCells; ++i) {
      Neighbourhood n = Around(cells, i);
      char& cell = cells[static_cast<size_t>(i)];
      if (decoder.Decode(wall_[n.left][n.above][n.border])) continue;
      if (decoder.Decode(floor_[n.left][n.above][n.border])) {
        cell = '0';
        continue;
      }
      int node = 1;
      while (node < 8) node = node * 2 + (decoder.Decode(other_[node]) ? 1 : 0);
      // Three decisions leave node between 8 and 15: 13 gives '2' + 5, which is '7'.
      cell = static_cast<char>('2' + node - 8);
    }
  }

 private:
  struct Neighbourhood {
    int left, above, border;
  };
  // Looks only at cells before i, the ones a decoder already has. The column test keeps the first
  // cell of a row from taking the end of the previous row as its left neighbour.
  static Neighbourhood Around(const std::string& cells, int i) {
    const int row = i / level_cells::kColumns, column = i % level_cells::kColumns;
    const bool border = row == 0 || column == 0 || row == level_cells::kRows - 1 || column == level_cells::kColumns - 1;
    return {column > 0 ? KindOf(cells[static_cast<size_t>(i - 1)]) : 1,
            row > 0 ? KindOf(cells[static_cast<size_t>(i - level_cells::kColumns)]) : 1, border ? 1 : 0};
  }

  BitModel wall_[3][3][2];
  BitModel floor_[3][3][2];
  BitModel other_[8];
};

// The fixed width keeps leading zeros: "007" is sent as 7 in ten bits and comes back as three
// cells.
void EncodePacked(BitEncoder& encoder, const std::string& cells) {
  for (int g = 0; g < kPackedGroupCount; ++g) {
    int number = 0;
    for (int k = 0; k < kPackedGroup; ++k)
      number = number * 10 + (cells[static_cast<size_t>(g * kPackedGroup + k)] - '0');
    encoder.EncodeBits(static_cast<uint64_t>(number), kPackedBits);
  }
}

bool DecodePacked(BitDecoder& decoder, std::string& cells) {
  cells.clear();
  for (int g = 0; g < kPackedGroupCount; ++g) {
    const auto number = static_cast<int>(decoder.DecodeBits(kPackedBits));
    // Ten bits reach 1023, but three digits stop at 999; 1000 would give ':' as its first cell.
    if (number >= 1000) return false;
    cells += static_cast<char>('0' + number / 100);
    cells += static_cast<char>('0' + number / 10 % 10);
    cells += static_cast<char>('0' + number % 10);
  }
  return true;
}

std::vector<uint8_t> EncodedAs(Form form, const std::string& cells) {
  BitEncoder encoder;
  encoder.EncodeEven(form);
  if (form == kPacked) {
    EncodePacked(encoder, cells);
  } else {
    CellModels().Encode(encoder, cells);
  }
  return encoder.Finish();
}

}  // namespace

void EncodeLevelCells(BitEncoder& encoder, const std::string& cells) {
  // The form that costs fewer bits is the shorter payload: tried on an encoder of its own.
  const bool packed = EncodedAs(kPacked, cells).size() < EncodedAs(kLearnt, cells).size();
  encoder.EncodeEven(packed);
  if (packed) {
    EncodePacked(encoder, cells);
  } else {
    // These models must be new, as the decoder's are: those of the trial have already learnt from
    // the whole level.
    CellModels().Encode(encoder, cells);
  }
}

// Only the packed form can fail here, since any bits decode to some cell in the learnt form. The
// decoder is left just after the cells, so a longer payload can read on.
bool DecodeLevelCells(BitDecoder& decoder, std::string& cells) {
  if (decoder.DecodeEven()) return DecodePacked(decoder, cells);
  CellModels().Decode(decoder, cells);
  return true;
}

std::string LevelCode(const std::string& cells) {
  BitEncoder encoder;
  EncodeLevelCells(encoder, cells);
  return WrapCode(CodeKind::kLevel, kLevelCodeVersion, encoder.Finish());
}

bool DecodeLevelCode(const std::string& codeOrLink, std::string& cells, std::string& why) {
  std::string code;
  std::vector<uint8_t> payload;
  if (!CodeInLink(codeOrLink, CodeKind::kLevel, code, why) ||
      !UnwrapCode(code, CodeKind::kLevel, kLevelCodeVersion, kLongestLevelCode, payload, why)) {
    return false;
  }
  // The decoder keeps a reference to payload, which must outlive it.
  BitDecoder decoder(payload);
  if (!DecodeLevelCells(decoder, cells)) {
    why = "the code is damaged: it holds no level";
    return false;
  }
  return true;
}

}  // namespace links
