// After a box closes, the keyboard is where the program's state says: the
// keys typed next go there, also after a box shown while a file loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/driver.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

TEST(BoxFocus, KeysTypedAfterALoadTimeBoxReachTheCommandField) {
  for (bool typedAhead : {false, true}) {
    SCOPED_TRACE(typedAhead ? "keys typed without a pause" : "keys typed one by one");
    KovDriver kov;
    const fs::path file = kov.HomeDir() / "long.txt";
    std::ofstream(file, std::ios::binary) << std::string(1500, 'a') << "\nshort\n";
    kov.Start({file.string()});
    ASSERT_TRUE(Contains(kov.ScreenText(), "Long rec folded at max rec len: 5 times")) << kov.ScreenText();
    const std::string keys = "<Enter><Home>end";
    if (typedAhead) {
      for (const InputEvent& ev : KeyNotationParse(keys)) kov.Backend().Push(ev);
      ASSERT_TRUE(kov.Backend().WaitIdle());
    } else {
      kov.Keys(keys);
    }
    EXPECT_TRUE(Contains(kov.Row(2), "Command end")) << kov.ScreenText();
  }
}

}  // namespace
