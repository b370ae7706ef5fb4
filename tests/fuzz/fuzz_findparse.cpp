// The operands of FIND, CHANGE and EXCLUDE on a small task. The first byte
// chooses how they are read (the strings expected, FIND or CHANGE, whether a
// string is required); the rest is the operand text.
#include "tests/fuzz/fuzz_session.h"

#include "editor/findparse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 2048) return 0;
  const std::uint8_t how = data[0];
  const std::string_view operands = FuzzText(data + 1, size - 1);
  FuzzSession fs;
  Task* task = fs.Open("Recfm=Variable\nMaxRecLen=80\nTabsIn=0\n", "alpha beta\n.label\n  12345 gamma\n\tdelta\n");
  if (!task) __builtin_trap();
  const int expected = 1 + (how & 1);
  const int mode = 1 + ((how >> 1) & 1);
  FindParseTaskOperands(task, operands, expected, mode, (how >> 2) & 1);
  FindDirectionWord(operands);
  std::string bytes(operands.size() / 2, '\0');
  int length = 0;
  HexPairsToBytes(operands, bytes.data(), &length);
  if (length < 0 || static_cast<std::size_t>(length) > bytes.size()) __builtin_trap();
  FuzzCheckTask(task);
  return 0;
}
