// The clipboard: code-page text to UTF-8 and back, the OSC 52 sequence, the
// per-user file, the desktop's tools, and which store the text comes from.
#include "platform/clipboard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/headless.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace {

// Sets an environment variable for the test's time (unset when value is null).
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvOverride() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class ClipboardStores : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempDir("kov-clip-"); }
  void TearDown() override {
    LayerTerm();
    std::filesystem::remove_all(dir);
  }
  // An executable script in the test's directory.
  void Tool(const std::string& name, const std::string& body) {
    const auto path = dir / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
  }
  std::filesystem::path dir;
};

TEST(ClipboardText, CodePageBytesBecomeUtf8AndComeBack) {
  struct Case {
    CodePage cp;
    std::string bytes, utf8;
  } cases[] = {
      {CodePage::Iso8859, "caf\xe9\r\n", "caf\xc3\xa9\r\n"},
      {CodePage::Cp437, "\xc4\xb3\r\n", "\xe2\x94\x80\xe2\x94\x82\r\n"},  // box drawing
      {CodePage::Iso8859, std::string("a\tb\0c", 5), std::string("a\tb\0c", 5)},  // control codes stay
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClipboardToUtf8(c.bytes, c.cp), c.utf8);
    EXPECT_EQ(ClipboardFromUtf8(c.utf8, c.cp), c.bytes);
  }
  // What the code page lacks becomes '?'.
  EXPECT_EQ(ClipboardFromUtf8("x\xe4\xb8\xad", CodePage::Iso8859), "x?");
}

TEST(ClipboardText, Osc52CarriesTheTextInBase64WithLfEnds) {
  EXPECT_EQ(ClipboardOsc52("hi\r\nyo"), "\033]52;c;aGkKeW8=\a");
  EXPECT_EQ(ClipboardOsc52("abc"), "\033]52;c;YWJj\a");
  EXPECT_EQ(ClipboardOsc52("ab"), "\033]52;c;YWI=\a");
  EXPECT_EQ(ClipboardOsc52(""), "\033]52;c;\a");
}

TEST_F(ClipboardStores, TheFileIsTheUsersAloneAndWrittenWhole) {
  const std::string path = (dir / "clipboard").string();
  EXPECT_EQ(ClipboardFileRead(path), std::nullopt);
  ASSERT_TRUE(ClipboardFileWrite(path, "one\r\ntwo"));
  EXPECT_EQ(ClipboardFileRead(path), "one\r\ntwo");
  struct stat sb {};
  ASSERT_EQ(stat(path.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0600u);
  // A link put in its place is not followed.
  const std::string other = (dir / "other").string();
  std::ofstream(other) << "secret";
  std::filesystem::remove(path);
  std::filesystem::create_symlink(other, path);
  EXPECT_EQ(ClipboardFileRead(path), std::nullopt);
  EXPECT_FALSE(ClipboardFileWrite("", "x"));
}

TEST_F(ClipboardStores, TheDesktopsToolsRunWhenADisplayIsSet) {
  const std::string got = (dir / "got").string();
  // Like the real tools, the writer leaves a process behind that serves the text.
  Tool("xclip", "if [ \"$3\" = -o ]; then printf 'from\\ndesktop'; else /bin/cat > '" + got +
                    "'; /bin/sleep 3 & fi");
  EnvOverride path("PATH", dir.c_str());
  EnvOverride wayland("WAYLAND_DISPLAY", nullptr);
  {
    EnvOverride display("DISPLAY", nullptr);
    EXPECT_EQ(SystemClipboardRead(), std::nullopt);
    EXPECT_FALSE(SystemClipboardWrite("x"));
  }
  EnvOverride display("DISPLAY", ":99");
  EXPECT_EQ(SystemClipboardRead(), "from\ndesktop");
  EXPECT_TRUE(SystemClipboardWrite("a\r\nb"));
  EXPECT_EQ(ReadAll(got), "a\nb");
  // A tool that fails gives no text.
  Tool("xclip", "exit 1");
  EXPECT_EQ(SystemClipboardRead(), std::nullopt);
}

TEST_F(ClipboardStores, TheProcessKeepsItsCopyAndTheBackendTheOutsideOne) {
  ASSERT_TRUE(ClipboardSetText("caf\xe9", CodePage::Iso8859));
  EXPECT_EQ(ClipboardGetText(CodePage::Iso8859), "caf\xe9");
  auto b = std::make_unique<HeadlessBackend>(5, 20);
  HeadlessBackend* backend = b.get();
  LayerInit(std::move(b));
  ASSERT_TRUE(ClipboardSetText("\xc4", CodePage::Cp437));
  EXPECT_EQ(backend->ClipboardLoad(), "\xe2\x94\x80");
  // Text that came from outside is read in the code page asked for.
  ASSERT_TRUE(backend->ClipboardStore("\xc3\xa9"));
  EXPECT_EQ(ClipboardGetText(CodePage::Iso8859), "\xe9");
  // A refused store changes nothing.
  backend->SetClipboardRefuses(true);
  EXPECT_FALSE(ClipboardSetText("new", CodePage::Iso8859));
  EXPECT_EQ(ClipboardGetText(CodePage::Iso8859), "\xe9");
}

}  // namespace
