// Looking into files through hidden edit and browse tasks: the file list's
// FIND and CHANGE over the files of a list use the editor's engines, which the
// editor registers here as the program loads:
//   [[maybe_unused]] const bool kRegistered = FileTasksRegister({FileFindQuiet, FileChangeQuiet, ...});
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct Session;

// Why a CHANGE in one file changed nothing, or that it did.
enum class FileChangeOutcome {
  Done,          // changes holds the occurrences changed and saved (0: none found)
  NotWritable,   // the file could not be opened for writing
  Held,          // another editing session holds the file
  Altered,       // the load folded, truncated or padded records
  SaveFailed,    // the changed file could not be saved; nothing was written
  OperandError,  // the change operands were refused
};

struct FileChangeResult {
  int changes = 0;
  FileChangeOutcome outcome = FileChangeOutcome::Done;
};

// What a byte search must know of a file's profile to look for display text.
struct FileSearchForm {
  bool ebcdic = false;      // the file's character set is EBCDIC
  bool ibmPc = false;       // the display character set is ASCII-IBMPC (else ASCII-ISO8859)
  bool translated = false;  // the file's bytes are shown in another character set
  char recordFormat = 'V';
};

// The file profile a search over many files keeps from file to file: its
// name and its form, read again only for a file of another profile; and the
// profiles the run's hidden tasks were given (the editor's), each profile
// file read once a run.
struct FileSearchProfile {
  std::string name;
  FileSearchForm form;
  bool known = false;
  std::shared_ptr<void> read;
};

struct FileTasks {
  // -1 when the FIND operands are refused, 0 when the file has no hit or
  // cannot be opened, else the occurrences found.
  // kept (may be null) carries the file profile from file to file.
  int (*findQuiet)(Session* s, std::string_view path, std::string_view operands, FileSearchProfile* kept) = nullptr;
  // CHANGE ALL in the file, saved. kept as for findQuiet.
  FileChangeResult (*changeQuiet)(Session* s, std::string_view path, std::string_view operands,
                                  FileSearchProfile* kept) = nullptr;
  // The name of the file profile a file is edited with, and that profile's form.
  std::string (*profileName)(Session* s, std::string_view path) = nullptr;
  FileSearchForm (*searchForm)(Session* s, std::string_view profileName) = nullptr;
};

// A later registration replaces the earlier one.
bool FileTasksRegister(const FileTasks& tasks);
// The registered engines; every pointer null when none were registered.
const FileTasks& FileTasksRegistered();

// Whether the bytes hold the pattern, a byte matching where it equals the
// upper or the lower pattern at its place (both of the same length).
bool BytesHoldEitherCase(std::string_view bytes, std::string_view upper, std::string_view lower);
