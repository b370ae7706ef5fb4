// Projects: named lists of files, each kept in a "<NAME>.prj" file along
// ZPATH.PROJECTS with an optional file-profile override. The session has at
// most one open project (Session::project); the ProjOpen dialog picks one, the
// project dialog works on its files, ProjNew makes a new one.
//
// A project file is text: an optional "FileProf=<profile>" line, then one
// "File=<path>" line per file in project order. A line without either prefix
// is taken whole as a path. Lines end with LF (a CR before it is dropped).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct Session;

inline constexpr std::size_t kProjectNameMax = 23;   // a longer new name is cut
inline constexpr std::size_t kProjectLineMax = 255;  // characters of a project-file line, its end left out

struct ProjectFile {
  int id = 0;  // tells the file apart in the project dialog's rows
  std::string path;
};

struct Project {
  std::vector<ProjectFile> files;  // in project order
  bool modified = false;           // the file is written at close only when set
  std::string name;
  std::string fileProfile;         // the override, "" for none
  int nextId = 0;
  // The rows the project dialog shows, each with the id of its file: a
  // selected row finds its file here, whatever its name holds.
  std::vector<std::pair<std::string, int>> rows;
};

// A project file's text read: the override, the paths in order, how many came
// from "File=" lines, and the number of the first line longer than
// kProjectLineMax (0 when none; the lines before it are read).
struct ProjectText {
  std::string fileProfile;
  std::vector<std::string> paths;
  int fileLines = 0;
  int longLine = 0;
};
ProjectText ProjectParse(std::string_view text);
// The text of a project file: "FileProf=" when there is an override, then a
// "File=" line per path.
std::string ProjectFormat(std::string_view fileProfile, const std::vector<std::string>& paths);

// The row of the project dialog for a path: the name after the last '/' (and
// without its extension unless withType), 50 blanks and "ID=<id>"; "" when the
// name is empty.
std::string ProjectRowText(std::string_view path, int id, bool withType);

// Closes any open project and opens the named one: the project dialog is
// posted. 0, or -1 when its file is not found or cannot be read.
int ProjectOpen(Session* s, std::string_view name);
// Writes the open project's file when it was changed, and closes it.
void ProjectClose(Session* s);
// Appends a file to the open project; with checkDuplicate a path already in it
// is refused with a message. 0, or -1.
int ProjectAddFile(Session* s, std::string_view path, bool checkDuplicate);
// The Add (browse) and AddBulk buttons of the project dialog.
void ProjectAddFiles(Session* s, bool browse);
// The path of the file on a row the project dialog showed; null when none.
const std::string* ProjectFileById(Session* s, std::string_view rowText);
// Takes the file of that path (case counts) out of the project: 0, or -1.
int ProjectRemoveFile(Session* s, std::string_view path);
// Fills the project dialog's list from the open project.
void ProjectFillList(Session* s);

void DlgProjOpenReply(Session* s);
void DlgProjectReply(Session* s);
void DlgProjNewReply(Session* s);
