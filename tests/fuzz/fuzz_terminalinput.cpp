// What the terminal sends: escape sequences ncurses did not know (and the
// answers to the start-up questions), key codes and mouse reports. The first
// byte chooses which; the rest is the sequence or the numbers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/backend/terminalinput.h"

namespace {

template <typename T>
T Take(const std::uint8_t*& data, std::size_t& size) {
  T value{};
  const std::size_t n = size < sizeof value ? size : sizeof value;
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t mode = *data++;
  --size;
  switch (mode % 3) {
    case 0: {
      const std::string_view seq(reinterpret_cast<const char*>(data), size);
      TerminalSequenceEvents(seq);
      TerminalParseReply(seq);
      break;
    }
    case 1: {
      const int code = Take<int>(data, size);
      const std::uint8_t bits = Take<std::uint8_t>(data, size);
      InputEvent ev;
      TerminalTranslateKey(code, bits & 1, std::string_view(reinterpret_cast<const char*>(data), size), bits & 2,
                           bits & 4 ? FunctionKeyScheme::Vt220 : FunctionKeyScheme::Xterm, ev);
      break;
    }
    default: {
      unsigned buttons = Take<std::uint8_t>(data, size);
      while (size > 0) {
        const unsigned long bstate = Take<std::uint32_t>(data, size);
        const int row = Take<std::int16_t>(data, size);
        const int col = Take<std::int16_t>(data, size);
        InputEvent ev;
        TerminalTranslateMouse(bstate, row, col, buttons, ev);
      }
      break;
    }
  }
  return 0;
}
