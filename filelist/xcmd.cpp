// External commands: SYSTEM, the XCMD dialog, and what user commands of mode
// External end in.
//
// A command runs one of three ways. Without Interpret and Batch it is split
// into words as the shell would split it and started from that argument
// vector, beside the editor, without a shell. Otherwise /bin/sh runs it in
// the terminal while the editor's screen is put away: directly, or, with
// Stop, through a script of its own that shows the command first and waits
// for Enter afterwards (inside tmux, when the session's setting says so, in a
// new tmux window of its own, beside the editor). File names substituted into the command are quoted
// for the place they land in (outside quotes, in '...', in "..."), so a name
// holding ';', '$(...)', quotes or '|' stays one name and runs nothing.
#include "filelist/xcmd.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "platform/backend/backend.h"
#include "platform/ipc.h"
#include "platform/process.h"
#include "platform/shelltext.h"
#include "platform/termwindows.h"
#include "platform/window.h"

namespace {

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

struct SwitchWord {
  std::string_view lower, upper;
  bool XcmdSwitches::*field;
  bool on;
};
constexpr SwitchWord kSwitchWords[] = {
    {"interp ", "INTERP ", &XcmdSwitches::interpret, true}, {"nointerp ", "NOINTERP ", &XcmdSwitches::interpret, false},
    {"stop ", "STOP ", &XcmdSwitches::stop, true},          {"nostop ", "NOSTOP ", &XcmdSwitches::stop, false},
    {"batch ", "BATCH ", &XcmdSwitches::batch, true},       {"nobatch ", "NOBATCH ", &XcmdSwitches::batch, false},
};

// Writes the script into a new file of its own in the private runtime
// directory: its path, or "" after the message.
std::string WriteScript(Session* s, std::string_view script) {
  std::string error;
  const std::string directory = IpcRuntimeDirectory(error);
  if (directory.empty()) {
    Box(s, "Need directory '" + error + "' for temporary work file, it does not exist.");
    return "";
  }
  std::string path = directory + "/kovtemp-XXXXXX.sh";
  const int fd = mkstemps(path.data(), 3);
  bool written = fd >= 0;
  for (std::size_t done = 0; written && done < script.size();) {
    const ssize_t n = write(fd, script.data() + done, script.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<std::size_t>(n);
  }
  if (fd >= 0 && close(fd) != 0) written = false;
  if (!written) {
    if (fd >= 0) unlink(path.c_str());
    Box(s, "Unable to create kovtemp.sh work file.");
    return "";
  }
  return path;
}

}  // namespace

XcmdRequest XcmdParse(std::string_view operand) {
  XcmdRequest r;
  std::size_t i = 0;
  for (;;) {
    while (i < operand.size() && operand[i] == ' ') ++i;
    const std::string_view rest = operand.substr(i);
    const SwitchWord* word = nullptr;
    for (const SwitchWord& w : kSwitchWords) {
      if (rest.starts_with(w.lower) || rest.starts_with(w.upper)) word = &w;
    }
    if (!word) break;
    r.switches.*(word->field) = word->on;
    i += word->lower.size();
  }
  r.command = operand.substr(i);
  return r;
}

std::optional<std::vector<std::string>> XcmdSplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == '\\') {
      if (++i >= line.size()) break;  // a backslash at the end stands for nothing
      if (line[i] != '\n') word += line[i];
    } else if (c == '\'') {
      const std::size_t close = line.find('\'', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      word.append(line.substr(i + 1, close - i - 1));
      i = close;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i >= line.size()) return std::nullopt;
        if (line[i] == '"') break;
        if (line[i] == '\\' && i + 1 < line.size() && std::string_view("$`\"\\\n").find(line[i + 1]) != std::string_view::npos) {
          if (line[++i] != '\n') word += line[i];
        } else {
          word += line[i];
        }
      }
    } else {
      word += c;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::string XcmdScript(std::string_view command, bool batch) {
  std::string script = "printf '%s\\n' " + ShellQuote(command) + "\n";
  script += batch ? "/bin/sh " : "";
  script += command;
  script += "\nprintf '%s' 'Press Enter to continue'\nread reply\n";
  return script;
}

void XcmdRun(Session* s, std::string_view command, std::string_view interpret, std::string_view stop,
             std::string_view batch) {
  // Without Interpret and Batch no shell reads the command: only its words count.
  const bool shell = interpret == "TRUE" || batch == "TRUE";
  const std::string expanded = VarExpandDsnForShell(s, command, shell);
  if (expanded.size() > kXcmdCommandMax) {
    Box(s, "External command longer than " + std::to_string(kXcmdCommandMax) +
               " characters after substitution, not run.");
    return;
  }
  if (!shell) {
    const auto words = XcmdSplitWords(expanded);
    if (!words || words->empty() || !ProcessStartDetached(*words))
      Box(s, "Unable to create process for external command.");
    return;
  }
  if (stop == "TRUE") {
    // In a tmux window of its own the script runs beside the editor, which
    // does not wait for it: the script removes itself when it is done.
    const bool ownWindow = VarIsTrue(s, kXcmdTmuxWindowVar) && SessionWindowHostFind() == SessionWindowHost::Tmux;
    std::string text = XcmdScript(expanded, batch == "TRUE");
    if (ownWindow) text += "rm -f -- \"$0\"\n";
    const std::string script = WriteScript(s, text);
    if (script.empty()) return;
    if (ownWindow && SessionWindowStart({"/bin/sh", script}, NewSessionPlace::OwnWindow)) return;
    LayerRunInTerminal({"/bin/sh", script});
    unlink(script.c_str());
  } else {
    LayerRunInTerminal({"/bin/sh", "-c", expanded});
  }
}

void XcmdCommand(Session* s, std::string_view operands) {
  const XcmdRequest r = XcmdParse(operands);
  if (r.command.find_first_not_of(' ') == std::string::npos) {
    WinPostCommand(s->mainWindow, 0, "DIALOG XCMD");
    return;
  }
  auto text = [](bool on) { return on ? "TRUE" : "FALSE"; };
  XcmdRun(s, r.command, text(r.switches.interpret), text(r.switches.stop), text(r.switches.batch));
}

void DlgXcmdShow(Session* s) {
  VarSetValue(s, "Xcmd.Interpret", "TRUE");
  VarSetValue(s, "Xcmd.Stop", "TRUE");
  VarSetValue(s, "Xcmd.Batch", "FALSE");
  VarSetValue(s, "Xcmd.TmuxWindow", VarIsTrue(s, kXcmdTmuxWindowVar) ? "TRUE" : "FALSE");
  if (DlgReplied(s, DlgShow(s, "xcmd"))) DlgXcmdReply(s);
}

void DlgXcmdReply(Session* s) {
  const std::string command(VarGetValue(s, "Xcmd.Command"));
  if (command.empty()) {
    Box(s, "COMMAND must be specified.");
    FrameDrop(s);
    WinPostCommand(s->mainWindow, 0, "DIALOG XCMD");
    return;
  }
  // Where Stop runs is a setting of the session, kept in the main profile.
  VarSetValue(s, kXcmdTmuxWindowVar, VarIsTrue(s, "Xcmd.TmuxWindow") ? "TRUE" : "FALSE");
  VarSetPersist(s, kXcmdTmuxWindowVar, true);
  XcmdRun(s, command, VarGetValue(s, "Xcmd.Interpret"), VarGetValue(s, "Xcmd.Stop"), VarGetValue(s, "Xcmd.Batch"));
  FramePop(s);
}

namespace {

[[maybe_unused]] const bool kRegistered = DialogRegister({"XCMD", DlgXcmdShow});

}  // namespace
