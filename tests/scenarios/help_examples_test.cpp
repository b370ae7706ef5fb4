// The examples of the command help run as written: each is typed in the
// command field of the program, on a COBOL file for the edit and global
// commands and on a file list of a small tree for the file-list commands, and
// the program must not refuse it with a message the topic does not list.
// The cursor stands in the text when Enter runs the command, on a name of the
// COBOL file, as it would for a command that works at the cursor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/frames.h"
#include "core/message.h"
#include "core/session.h"
#include "dialogs/help.h"
#include "editor/task.h"
#include "platform/layer_internal.h"
#include "tests/support/driver.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

struct Example {
  std::string topic;
  std::string command;
  std::vector<std::string> listed;  // the messages the topic lists
};

constexpr std::string_view kExample = "Example:   ";
constexpr std::string_view kMessages = "Messages:  ";
constexpr std::string_view kIndent = "           ";

// An example line is the command, then after three or more blanks what it
// shows; a line indented as the examples goes on with further examples.
std::string CommandOf(std::string_view line) {
  const std::size_t gap = line.find("   ");
  return std::string(line.substr(0, gap));
}

// The examples of a help file, each with its topic's listed messages (a line
// indented two more goes on with the message before it).
std::vector<Example> Examples(std::string_view file) {
  std::ifstream in(std::string(KOV_SOURCE_DIR "/share/help/") + std::string(file));
  EXPECT_TRUE(in) << file;
  std::vector<Example> all;
  std::string topic;
  std::vector<std::string> listed, commands;
  enum { None, InExample, InMessages } block = None;
  auto endTopic = [&] {
    for (const std::string& c : commands) all.push_back({topic, c, listed});
    commands.clear();
    listed.clear();
  };
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("TOPIC: ")) {
      endTopic();
      topic = line.substr(7);
      block = None;
    } else if (line.starts_with(kExample)) {
      commands.push_back(CommandOf(line.substr(kExample.size())));
      block = InExample;
    } else if (line.starts_with(kMessages)) {
      listed.push_back(line.substr(kMessages.size()));
      block = InMessages;
    } else if (block == InExample && line.starts_with(kIndent) && line[kIndent.size()] != ' ') {
      commands.push_back(CommandOf(line.substr(kIndent.size())));
    } else if (block == InMessages && line.starts_with(std::string(kIndent) + "  ")) {
      listed.back() += " " + line.substr(kIndent.size() + 2);
    } else if (block == InMessages && line.starts_with(kIndent)) {
      listed.push_back(line.substr(kIndent.size()));
    } else {
      block = None;
    }
  }
  endTopic();
  return all;
}

// A line-command example names the lines the commands are typed on
// ("CC on line 2, A on line 5"); typed as the command field takes them, each
// becomes "LOCATE n;:CC", which brings line n to the top row and runs the
// command there. A command without a line is typed on the cursor's line.
std::string AsTypedInThePrefixArea(std::string_view example) {
  std::string command;
  while (!example.empty()) {
    std::size_t comma = example.find(", ");
    std::string_view part = example.substr(0, comma);
    example = comma == std::string_view::npos ? std::string_view() : example.substr(comma + 2);
    if (!command.empty()) command += ';';
    const std::size_t on = part.find(" on line ");
    if (on != std::string_view::npos) command += "LOCATE " + std::string(part.substr(on + 9)) + ";";
    command += ":" + std::string(part.substr(0, on));
  }
  return command;
}

// Examples that are not run here, with the reason.
bool NotRunHere(std::string_view command) {
  static const std::map<std::string_view, std::string_view> kNotRun = {
      {"EXIT", "ends the program the test drives"},
      {"DEFAULTS", "ends the program once agreed to"},
      {"CLOSEALL", "asks every session of the machine's registry to close"},
      {"RETURN", "ends every task, the one the examples stand on too"},
      {"SPLITF", "starts another program in a terminal"},
      {"SPLITH", "starts another program in a terminal"},
      {"SPLITV", "starts another program in a terminal"},
  };
  return kNotRun.contains(command);
}

// Whether the message is one of the listed ones, "..." standing for any text.
bool Matches(std::string_view message, std::string_view pattern) {
  const std::size_t dots = pattern.find("...");
  if (dots == std::string_view::npos) return message == pattern;
  if (!message.starts_with(pattern.substr(0, dots))) return false;
  const std::string_view rest = pattern.substr(dots + 3);
  for (std::size_t at = dots; at <= message.size(); ++at)
    if (Matches(message.substr(at), rest)) return true;
  return false;
}

// The words with which the program refuses a command.
bool IsRefusal(std::string_view message) {
  for (std::string_view word : {"invalid", "not supported", "unknown", "Unknown", "too many", "not a valid",
                                "requires", "requres", "must be", "not allowed", "not available", "Unable",
                                "unable", "not found", "ignored", "does not exist", "not in format", "error",
                                "must ", "can not", "cannot"})
    if (message.find(word) != std::string_view::npos) return true;
  return false;
}

std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  return shown;
}
void Observe(std::string_view text, int) { Shown().emplace_back(text); }

// A line holds: in text lines a message may be written over two, joined
// with a blank as the help writes it.
std::string OneLine(std::string text) {
  for (std::size_t at; (at = text.find("\n\n")) != std::string::npos;) text.replace(at, 2, " ");
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

class HelpExamples : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageSetObserver(Observe);
    // HELP starts the viewer as a program of its own: not from a test.
    HelpSetProcessStarter([](const std::vector<std::string>&) { return true; });
    home = kov.HomeDir();
    std::ofstream(home / "keep.txt", std::ios::binary) << "kept open under the examples\n";
  }
  // A COBOL program with what the examples look for (a PERFORM, a MOVE, an
  // error file naming its lines), a part to copy in and a small tree.
  void WriteFixtures() {
    // What an example changed in a profile (CAPS, NUMBER, CHARSET ...) is
    // written to the user directory: the next example starts from the
    // delivered profiles again.
    for (const auto& entry : fs::directory_iterator(kov.InstallDir() / "user"))
      if (entry.path().extension() == ".fp") fs::remove(entry.path());
    std::ofstream(home / "prog.cbl", std::ios::binary | std::ios::trunc)
        << "000100 IDENTIFICATION DIVISION.\n"
           "000200 PROGRAM-ID. PROG.\n"
           "000300 PROCEDURE DIVISION.\n"
           "000400     PERFORM WRITE-RECORD.\n"
           "000500     MOVE 'old name' TO WS-NAME.\n"
           "000600* ERROR HANDLING\n"
           "000700     STOP RUN.\n"
           "000800 WRITE-RECORD.\n"
           "000900     DISPLAY WS-NAME.\n";
    std::ofstream(home / "prog.err", std::ios::binary | std::ios::trunc)
        << home.string() << "/prog.cbl\nprog.cbl(4) : unknown paragraph\n";
    std::ofstream(home / "part.txt", std::ios::binary | std::ios::trunc) << "       copied line\n";
    fs::create_directories(home / "src" / "sub");
    for (const char* name : {"src/a.cbl", "src/b.txt", "src/sub/c.cbl"})
      std::ofstream(home / name, std::ios::binary | std::ios::trunc) << "       MOVE 1 TO X.\n";
  }
  void TearDown() override {
    MessageSetObserver(nullptr);
    HelpSetProcessStarter(nullptr);
  }

  // How an example is typed: in the command field (with the cursor then
  // put in the text, as for a command that works at the cursor), or as line
  // commands in front of the entries of a file list.
  enum class Typed { InField, InFieldCursorInText, InFrontOfEntries };

  // Types the example; the messages it gave. Boxes and dialogs it left open
  // are closed.
  std::vector<std::string> Run(const std::string& command, Typed how = Typed::InField) {
    Shown().clear();
    if (how == Typed::InFrontOfEntries) {
      TypeInFrontOfEntries(command);
    } else {
      TypeInField(command, how == Typed::InFieldCursorInText);
    }
    kov.Keys("<Enter>");
    for (int i = 0; i < 4 && !LayerModalWindows().empty(); ++i) kov.Keys("<Esc>");
    std::vector<std::string> shown;
    for (const std::string& m : Shown()) shown.push_back(OneLine(m));
    return shown;
  }

  void TypeInField(const std::string& command, bool cursorInText) {
    std::string keys;
    std::string text = command;
    // The examples name the user's home as /home/me.
    for (std::size_t at; (at = text.find("/home/me")) != std::string::npos;) text.replace(at, 8, home.string());
    for (char c : text) keys += c == '<' ? std::string("<lt>") : std::string(1, c);
    kov.Keys("<Home>");
    kov.Keys(keys);
    // Commands that work at the cursor find it in the text, on WRITE-RECORD
    // of the PERFORM line: the cursor keys take it there from the field
    // without running anything.
    const std::vector<std::string> screen = kov.Screen();
    for (std::size_t row = 3; cursorInText && row < screen.size(); ++row) {
      if (Contains(screen[row], "PERFORM WRITE-RECORD")) {
        for (std::size_t r = 2; r < row; ++r) kov.Keys("<Down>");
        kov.Keys("<End><Left><Left><Left>");
        break;
      }
    }
  }

  // "E on b.txt, X on sub": each command typed in the line-command field of
  // the entry's row (the name, then its extension, in the row's columns),
  // reached with the cursor keys from the command field, where the freshly
  // opened list has the focus.
  void TypeInFrontOfEntries(std::string_view example) {
    int at = 1;  // the command field's row; the entries start on row 3
    while (!example.empty()) {
      const std::size_t comma = example.find(", ");
      const std::string_view part = example.substr(0, comma);
      example = comma == std::string_view::npos ? std::string_view() : example.substr(comma + 2);
      const std::size_t on = part.find(" on ");
      ASSERT_NE(on, std::string_view::npos) << part;
      const std::string name(part.substr(on + 4));
      const std::size_t dot = name.rfind('.');
      const std::string stem = name.substr(0, dot), ext = dot == std::string::npos ? "<DIR>" : name.substr(dot + 1);
      const std::vector<std::string> screen = kov.Screen();
      int row = -1;
      for (std::size_t r = 3; r < screen.size() && row < 0; ++r) {
        const std::string cells = screen[r].substr(std::min<std::size_t>(4, screen[r].size()));
        if (cells.starts_with(stem + " ") && Contains(cells, ext)) row = static_cast<int>(r);
      }
      ASSERT_GE(row, 0) << "no entry " << name << " in\n" << kov.ScreenText();
      if (at == 1) {
        kov.Keys("<Down>");  // to the first entry's field, under the column headings
        at = 3;
      }
      for (; at < row; ++at) kov.Keys("<Down>");
      for (; at > row; --at) kov.Keys("<Up>");
      kov.Keys(std::string(part.substr(0, on)));
    }
  }

  // Whether keep.txt is what the window shows.
  bool AtKeep() {
    Session* s = ProcessGetSession();
    Task* t = SessionGetCurrentTask(s);
    return FrameKindIs(SessionGetTopFrame(s), "task") && t && t->path == (home / "keep.txt").string();
  }

  // Every example of the file, each on the fixture as written: whatever the
  // example left open is cancelled down to keep.txt, and `open` (a command)
  // opens the fixture again.
  void RunAll(std::string_view file, const std::string& open,
              std::string (*translate)(std::string_view) = nullptr, Typed how = Typed::InFieldCursorInText) {
    const std::vector<Example> examples = Examples(file);
    ASSERT_FALSE(examples.empty()) << file;
    for (const Example& example : examples) {
      if (NotRunHere(example.command)) continue;
      for (int i = 0; i < 8 && !kov.Finished() && !AtKeep(); ++i)
        Run(FrameKindIs(SessionGetTopFrame(ProcessGetSession()), "filelist") ? "end" : "cancel");
      ASSERT_TRUE(AtKeep()) << "after " << example.command;
      WriteFixtures();
      Run(open);
      const std::string command = translate ? translate(example.command) : example.command;
      for (const std::string& message : Run(command, how)) {
        if (!IsRefusal(message)) continue;
        bool listed = false;
        for (const std::string& pattern : example.listed) listed = listed || Matches(message, pattern);
        EXPECT_TRUE(listed) << file << ", TOPIC: " << example.topic << "\n  example: " << command
                            << "\n  answered: " << message << "\n" << kov.ScreenText();
      }
    }
  }

  KovDriver kov;
  fs::path home;
};

TEST_F(HelpExamples, EditCommands) {
  kov.Start({(home / "keep.txt").string()}, 25, 80);
  RunAll("help_epcmd.txt", "edit " + (home / "prog.cbl").string());
}

TEST_F(HelpExamples, EditLineCommands) {
  kov.Start({(home / "keep.txt").string()}, 25, 80);
  RunAll("help_elcmd.txt", "edit " + (home / "prog.cbl").string(), AsTypedInThePrefixArea);
}

TEST_F(HelpExamples, FileListLineCommands) {
  kov.Start({(home / "keep.txt").string()}, 25, 80);
  RunAll("help_flcmd.txt", "edit " + (home / "src").string(), nullptr, Typed::InFrontOfEntries);
}

TEST_F(HelpExamples, GlobalCommands) {
  kov.Start({(home / "keep.txt").string()}, 25, 80);
  RunAll("help_gpcmd.txt", "edit " + (home / "prog.cbl").string());
}

TEST_F(HelpExamples, FileListCommands) {
  kov.Start({(home / "keep.txt").string()}, 25, 80);
  RunAll("help_fpcmd.txt", "edit " + (home / "src").string());
}

}  // namespace
