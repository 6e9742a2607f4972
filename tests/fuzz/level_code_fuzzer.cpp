// level_code_fuzzer.cpp -- libFuzzer target: any bytes as a level's code (or link), and as the payload of
// a code with a good check (what only a forger makes), through the decoder. Either is refused with a
// reason, or gives 300 cells whose own code gives them back.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "links/code_text.h"
#include "links/level_code.h"
#include "platform/level_cells.h"

namespace {

void CheckDecoded(const std::string& code) {
  std::string cells, why;
  if (!links::DecodeLevelCode(code, cells, why)) {
    FUZZ_CHECK(!why.empty());
    return;
  }
  FUZZ_CHECK(level_cells::AreLevelCells(cells));
  const std::string again = links::LevelCode(cells);
  FUZZ_CHECK(again.size() <= links::kLongestLevelCode);
  std::string back;
  FUZZ_CHECK(links::DecodeLevelCode(again, back, why) && back == cells);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckDecoded(std::string(reinterpret_cast<const char*>(data), size));
  if (size <= 160) {
    CheckDecoded(
        links::WrapCode(links::CodeKind::kLevel, links::kLevelCodeVersion, std::vector<uint8_t>(data, data + size)));
  }
  return 0;
}
