// What the macro language needs of the program around it, in one interface:
// messages, commands, frames and dialogs, variables, files, time and the
// environment. The interpreter talks to nothing else, so it runs (and is
// tested) without a screen; SessionMacroHost serves a real session.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/stop.h"

struct Session;

class MacroHost {
 public:
  virtual ~MacroHost() = default;

  // Messages: a text in a message box.
  virtual void ShowMessage(std::string_view text) = 0;
  // Whether the run is to stop: ESC typed meanwhile, or the program being
  // ended. Asked every few milliseconds while a macro runs.
  virtual StopRequest StopRequested() { return StopRequest::None; }
  // A question with the buttons Yes, No and Cancel: 'Y', 'N' or 'C'.
  virtual char AskYesNoCancel(std::string_view caption, std::string_view text) = 0;

  // Commands: through the global interpreter, or through the interpreter of
  // whatever the top frame shows (an edit task's commands when a task is on top).
  virtual void RunGlobalCommand(std::string_view text) = 0;
  virtual void RunCommand(std::string_view text) = 0;

  // Frames and dialogs: the kind of the top frame ("" when there is none), and
  // a dialog run by name: how it ended (0 a reply, 1 help, 2 RETURN, 3 closed,
  // 4 failed), with the frame it pushed dropped again.
  virtual std::string TopFrameKind() = 0;
  virtual int ShowDialog(std::string_view name) = 0;
  virtual int TaskCount() = 0;
  // The service call's questions and changes of the current task: none, or
  // false, when the selector is not one that a task answers.
  virtual std::optional<std::string> TaskQuery(std::string_view selector, const std::optional<std::string>& operand) = 0;
  virtual bool TaskSet(std::string_view selector, std::string_view value) = 0;

  // Variables of the session.
  virtual std::string GetVariable(std::string_view name) = 0;
  virtual void SetVariable(std::string_view name, std::string_view value) = 0;
  virtual void DeleteVariable(std::string_view name) = 0;
  virtual void PersistVariable(std::string_view name) = 0;  // saved with the main profile
  // A command text with its variable references expanded.
  virtual std::string ExpandVariables(std::string_view text) = 0;

  // Files. Names are found without regard to case. FindInDirectory: the full
  // path of a regular file of that name in the directory, or "". FindOnMacroPath:
  // the same along ZPATH.MACROS. DefaultDirectory: where a relative directory
  // a user names is taken from (the directory of what the user works on).
  // FindMacroSource: the source NAME.C of a macro name as typed (with or
  // without a directory), or "".
  virtual std::string FindMacroSource(std::string_view name) = 0;
  virtual std::string FindInDirectory(std::string_view directory, std::string_view fileName) = 0;
  virtual std::string FindOnMacroPath(std::string_view fileName) = 0;
  virtual std::string DefaultDirectory() = 0;
  virtual std::optional<std::string> ReadFile(std::string_view path) = 0;
  // What tells one version of a source file from another: an edit changes
  // its size or its modification time.
  struct FileStamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t mtime = 0;  // seconds since 1970
    long mtimeNsec = 0;
    bool operator==(const FileStamp&) const = default;
  };
  virtual FileStamp Stamp(std::string_view path) = 0;
  // Replaces the file's contents whole; false when it cannot be written.
  virtual bool WriteFile(std::string_view path, std::string_view contents) = 0;
  // The files a macro works on itself, by path.
  virtual std::FILE* OpenFile(std::string_view path, std::string_view mode) = 0;  // null when it can't
  virtual bool DeleteFile(std::string_view path) = 0;  // true also when there was none
  virtual bool PathExists(std::string_view path) = 0;
  virtual bool IsDirectory(std::string_view path) = 0;
  virtual bool CopyFile(std::string_view from, std::string_view to) = 0;  // replacing the target
  // The files and directories of a directory, or those matching a pattern
  // ("dir/*.txt"), with their subtrees, into an existing directory.
  virtual bool CopyTree(std::string_view from, std::string_view toDirectory) = 0;
  // Prints a whole file by path, divided into records by its file profile
  // (failures are reported to the user).
  virtual void PrintFile(std::string_view path) = 0;
  // A shared library kept loaded (the program itself for its own name), and
  // an entry point of it; null when there is none.
  virtual void* LoadLibrary(std::string_view name) = 0;
  virtual void* LibraryEntryPoint(void* library, std::string_view name) = 0;
  // The user's own state directory, made when missing; "" when there is none.
  virtual std::string UserStateDirectory() = 0;

  // Time and the environment.
  virtual std::int64_t Now() = 0;  // seconds since 1970
  virtual void Sleep(int milliseconds) = 0;
  virtual std::optional<std::string> GetEnvironment(std::string_view name) = 0;
  virtual void SetEnvironment(std::string_view name, std::string_view value) = 0;  // "" removes it
};

// The host of a session of the program.
std::unique_ptr<MacroHost> SessionMacroHostCreate(Session* s);
