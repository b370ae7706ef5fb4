/*
 * Sets up a local client directory whose profile points back to a server installation.
 * ClientInstall derives the server directory from where the program lies, asks for confirmation,
 * edition and path, then makes the directory tree and writes the text from ClientProfileText into
 * it. Nothing is made on disk until the questions are answered. The shell variable and the
 * shortcut are left to the user as printed instructions.
 */
#include "setup/client.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <ostream>
#include <string_view>

#include "platform/filereplace.h"
#include "platform/os.h"
#include "platform/shelltext.h"

namespace {

constexpr std::string_view kVersion = "4.5";

// One row per edition. The macros and menus flags decide both which directories are made and which
// profile lines are written, which keeps the two in step.
struct ClientEdition {
  char letter;
  std::string_view profile;   // the main profile's name, as the program reads it
  std::string_view variable;  // the environment variable naming the client directory
  std::string_view directory; // the default client directory's name
  std::string_view shortcut;
  bool macros;
  bool menus;
};

constexpr ClientEdition kClientEditions[] = {
    {'L', "kovle.prf", "KOVLE45", "kov45l", "KOV-LE 4.5 Client", true, false},
    {'H', "kovhe.prf", "KOVHE45", "kov45h", "KOV-HE 4.5 Client", true, true},
    {'M', "kovme.prf", "KOVME45", "kov45m", "KOV-ME 4.5 Client", false, true},
};

const ClientEdition* ClientEditionOf(char letter) {
  // The cast keeps the argument in the range toupper accepts, as a plain char may be negative.
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (const ClientEdition& e : kClientEditions) {
    if (e.letter == letter) return &e;
  }
  return nullptr;
}

// A value as one word of a POSIX shell, quoted only when it needs to be.
std::string ShellQuoted(std::string_view text) {
  // An empty value must be quoted, since as a bare word it would disappear. "/opt/kov" stays as it
  // is, while "/opt/my kov" is quoted for its blank.
  bool plain = !text.empty();
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view("/._-+,:@%").find(c) == std::string_view::npos) {
      plain = false;
    }
  }
  return plain ? std::string(text) : ShellQuote(text);
}

std::string DefaultClientDirectory(const ClientEdition& e) {
  std::string home = "/";
  // A HOME that is unset or relative is ignored and "/" stands in. With HOME "/home/u/" the H
  // edition gets "/home/u/.local/opt/kov45h-client".
  if (auto h = OsGetEnv("HOME"); h && h->starts_with('/')) home = NormalPath(*h);
  return JoinPath(JoinPath(home, ".local/opt"), std::string(e.directory) + "-client");
}

}  // namespace

std::string ClientProfileText(char edition, const std::string& c, const std::string& s) {
  const ClientEdition* e = ClientEditionOf(edition);
  // An unknown letter gives an empty text.
  if (!e) return {};
  const std::string user = JoinPath(c, "user");
  // Builds a search list with the client's user directory first. For client "/c" and server "/s",
  // the dialogs line is "ZPATH.DIALOGS,/c/user;/s/dialogs".
  auto line = [&](std::string_view name, std::string_view serverDir) {
    return std::string(name) + "," + user + ";" + JoinPath(s, serverDir) + "\n";
  };
  std::string out = "ZCLIENT,TRUE\n";
  out += line("ZPATH.COLORIZATION", "profiles");
  out += line("ZPATH.DIALOGS", "dialogs");
  out += line("ZPATH.FILEPROFILES", "profiles");
  if (e->macros) out += line("ZPATH.MACROS", "macros");
  if (e->menus) out += line("ZPATH.MENUS", "menus");
  out += line("ZPATH.PRINTSTYLES", "profiles");
  out += line("ZPATH.PROJECTS", "profiles");
  // Templates pair the client's own templates directory, not user, with the server's; help below
  // names the server's directory alone.
  out += "ZPATH.TEMPLATES," + JoinPath(c, "templates") + ";" + JoinPath(s, "templates") + "\n";
  out += line("ZPATH.USERCOMMANDS", "profiles");
  out += "ZPATH.HELP," + JoinPath(s, "help") + "\n";
  return out;
}

namespace {

int ClientInstall(const std::string& programPath, Console& con) {
  con.out << "\n*** KOV/TW " << kVersion << " Thin Client Install ***\n";
  // The server's installation directory is the parent of the bin directory the program lies in.
  const std::string bin = DirectoryOf(programPath);
  // For "/srv/kov/bin/client", bin is "/srv/kov/bin", cut is 8, last is "bin" and the server
  // directory becomes "/srv/kov". A program path without '/' gives "." and is refused.
  const size_t cut = bin.rfind('/');
  const std::string_view last = cut == std::string::npos ? std::string_view() : std::string_view(bin).substr(cut + 1);
  if (cut == std::string::npos || (last != "bin" && last != "BIN")) {
    con.out << "\a\nExecute CLIENT.EXE from server so we can derive KOV/TW server path.\n";
    return -1;
  }
  // With the program in "/bin" the text before the cut is empty, so the root has to be named
  // explicitly.
  const std::string server = cut == 0 ? "/" : bin.substr(0, cut);
  con.out << "\nKOV/TW home directory on server is '" << server << "'\n\n"
          << "Press 'Enter' to confirm or any other character to abort\n";
  // The end of input passes here like a bare Enter, but the edition question then ends the run
  // before anything is made.
  if (auto answer = ReadAnswer(con); answer && !answer->empty()) {
    con.out << "\a\nInstall aborted\n";
    return -1;
  }
  const ClientEdition* e = nullptr;
  while (!e) {
    con.out << "\nSpecify Edition:\n"
            << "\n    l - Lantern Edition"
            << "\n    h - Harbor Edition"
            << "\n    m - Meadow Edition"
            << "\n";
    auto line = ReadAnswer(con);
    if (!line) return -1;  // no answer will come
    // Only the first character counts, in either case; an empty line or an unknown letter asks
    // again.
    if (!line->empty()) e = ClientEditionOf((*line)[0]);
  }
  const std::string target = JoinPath(JoinPath(server, "bin"), "kov45l");
  std::string c = DefaultClientDirectory(*e);
  // A path typed here is shown again until a bare Enter, or the end of input, confirms it; its
  // form is checked after that.
  for (;;) {
    con.out << "\nInstalling KOV/TW client in '" << c << "'\n\n"
            << "Press 'Enter' to confirm or supply new path\n\n";
    auto line = ReadAnswer(con);
    if (!line || line->empty()) break;
    c = *line;
  }
  // Must come before NormalPath, which would turn "kov" into "/kov" and hide that the path was
  // relative.
  if (c.empty() || c.front() != '/') {
    con.out << "\a\nPath must be in form: /...\n";
    return -1;
  }
  c = NormalPath(c);
  // MakeDirectory is also false when something other than a directory has this name. That case
  // goes on, so that the S_ISDIR test below can report it.
  if (bool made = false; !MakeDirectory(c, made) && !OsStat(c).exists) {
    con.out << "\a\nUnable to create " << c << "\n";
    return -1;
  }
  if (access(c.c_str(), R_OK | W_OK | X_OK) != 0) {
    con.out << "\a\nUnable to access " << c << "\n";
    return -1;
  }
  struct stat st;
  if (stat(c.c_str(), &st) != 0) {
    con.out << "\a\nUnable to get status for " << c << "\n";
    return -1;
  }
  if (!S_ISDIR(st.st_mode)) {
    con.out << "\a\n" << c << " is not a directory\n";
    return -1;
  }
  for (std::string_view d : InstallationTree(e->macros, e->menus)) {
    bool made = false;
    // Directories that exist already are accepted, so a client directory can be installed over
    // again.
    if (!MakeDirectory(JoinPath(c, d), made)) {
      con.out << "Unable to create directory '" << JoinPath(c, d) << "'"
              << "\a\nUnable to create KOV/TW client directory tree.\n";
      return -1;
    }
  }
  con.out << "\nCreated KOV/TW client directory tree.\n";
  const std::string profile = JoinPath(JoinPath(c, "profiles"), e->profile);
  // Comes after the tree, because the profile lies in the client's profiles directory.
  if (!ReplaceFileContents(profile, ClientProfileText(e->letter, c, server))) {
    con.out << "\a\nUnable to open " << profile << " for write\n";
    return -1;
  }
  con.out << "\nCreated " << profile << "\n"
          << "\n*** KOV/TW client install complete ***\n\n";
  con.out << "1) Add this statement to your shell profile (~/.profile):\n\n   export " << e->variable << "="
          << ShellQuoted(c) << "\n\n"
          << "   Make sure you log in again BEFORE you try to run KOV/TW.\n\n"
          << "2) Create shortcut for:\n\n   " << target << "\n\n"
          << "3) Drag shortcut to desktop\n\n"
          << "4) Rename shortcut to:\n\n   '" << e->shortcut << "'\n";
  return 0;
}

}  // namespace

int ClientInstallMain(const std::string& programPath, Console& con) {
  const int result = ClientInstall(programPath, con);
  // Shown after success and failure alike, so that a console window that closes with the program
  // keeps the outcome readable.
  con.out << "\nPress 'Enter' to exit\n";
  WaitEnter(con);
  return result;
}
