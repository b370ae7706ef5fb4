// The file chooser every "open", "save as", "compare" and "import" asks for a
// file name: the dialog system's OpenFileDialog hands it a request, and the
// module that browses directories registers the chooser itself here as the
// program loads:
//   [[maybe_unused]] const bool kRegistered = FileChooserRegister(RunFileChooser);
#pragma once

#include <string>
#include <vector>

struct Session;

struct FileChooserRequest {
  std::string title;
  std::string directory;            // where browsing starts
  std::string initialName;          // put into the name field first; may be a pattern
  std::vector<std::string> filters; // "description pattern" each, in the order offered
  int filterIndex = 0;              // the filter offered first, from 1; 0 the first
  bool multiple = false;            // several files may be chosen
  bool readOnlyBox = false;         // the read-only box is shown
  bool readOnly = false;            // its state at the start
};

struct FileChooserResult {
  std::vector<std::string> files;  // full paths, in the order chosen; empty when cancelled
  int filterIndex = 0;             // the filter selected at the end, from 1; 0 when the Type
                                   // was the start pattern, which no filter is
  bool readOnly = false;           // the box at the end
};

using FileChooserFunction = FileChooserResult (*)(Session* s, const FileChooserRequest& request);
// A later registration replaces the earlier one.
bool FileChooserRegister(FileChooserFunction run);
// The registered chooser, null when none (tests put it back after a fake).
FileChooserFunction FileChooserRegistered();
// Runs the registered chooser; without one the user is told that the chooser
// is not available, and nothing is chosen.
FileChooserResult FileChooserRun(Session* s, const FileChooserRequest& request);
