/*
 * Turns the argument list into a CommandLine, then carries it out on a session. Parsing changes
 * nothing but its own result and stops at the first error, so a bad option is reported before a
 * variable is set or a file opened. Carrying out keeps a fixed order: option values go into
 * session variables, names are resolved and opened one by one, and the start command comes last.
 * The merge file, line and column wait for the first name that opens a file and are cleared there,
 * so later names don't get them.
 */
#include "app/cmdline.h"

#include <cctype>

#include "core/interp.h"
#include "core/message.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "editor/editcmd.h"
#include "editor/fileopen.h"
#include "document/fileprofile.h"
#include "platform/os.h"

namespace {

constexpr size_t kMaxOptionValue = 255;

// "(120,5)", "120,5" or "120": the line and the column, each 0 when missing.
void ParseLineColumn(std::string_view v, int& line, int& column) {
  size_t i = 0;
  // Without a digit at i the target keeps its value, so the caller's 0 stands. The bound stops
  // after nine significant digits, which keeps the result within an int: "1234567890" gives
  // 123456789.
  auto number = [&](int& out) {
    if (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) {
      out = 0;
      while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])) && out < 100000000) {
        out = out * 10 + (v[i++] - '0');
      }
    }
  };
  if (i < v.size() && v[i] == '(') ++i;
  // Characters left after the line number are passed over up to a comma, ')' or blank: "120x,5"
  // still gives 120 and 5, while "120 5" gives no column.
  number(line);
  while (i < v.size() && v[i] != ',' && v[i] != ')' && v[i] != ' ') ++i;
  if (i < v.size() && v[i] == ',') {
    ++i;
    number(column);
  }
}

// A record length: digits only, 8 to 64,000.
bool RecordLength(std::string_view v) {
  // Five digits at most, so the sum cannot overflow. Leading zeros count: "00080" passes, "000080"
  // does not.
  if (v.empty() || v.size() > 5) return false;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return n >= kMaxRecLenMin && n <= kMaxRecLenMax;
}

// A start command in quotes ends at the same quote; otherwise it is the whole argument.
std::string StartCommand(std::string_view v) {
  if (!v.empty() && (v[0] == '"' || v[0] == '\'')) {
    char q = v[0];
    v.remove_prefix(1);
    // Without a closing quote, find gives npos and substr takes everything left. Text after the
    // closing quote is dropped.
    size_t end = v.find(q);
    return std::string(v.substr(0, end));
  }
  return std::string(v);
}

}  // namespace

CommandLine CommandLineParse(const std::vector<std::string>& args) {
  CommandLine cl;
  bool optionsEnded = false;
  // A copy, because restIsNextToken inserts into the list while it is being walked.
  std::vector<std::string> tokens(args.begin(), args.end());
  for (size_t i = 0; i < tokens.size() && cl.error.empty(); ++i) {
    // Held by value: an insert into tokens may move the strings and leave a reference dangling.
    const std::string tok = tokens[i];
    if (!optionsEnded && tok == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" and an empty argument count as names, and so does a second "--".
    if (optionsEnded || tok.size() < 2 || tok[0] != '-') {
      if (cl.names.size() >= kMaxCommandLineNames) {
        cl.error = "Max number of file names is limited to " + std::to_string(kMaxCommandLineNames) + "'";
      } else if (tok.size() > kMaxPath) {
        cl.error = "Drive+Path+Filename too long '" + tok + "'";
      } else {
        cl.names.push_back(tok);
      }
      continue;
    }
    const char letter = TextUpperChar(tok[1]);
    std::string rest = tok.substr(2);
    // Options with a value take the rest of their argument, or the next argument.
    auto value = [&]() -> std::string {
      // The next argument is taken even when it begins with '-': "-P -B" sets the profile to "-B".
      // As the last argument, an option gets an empty value.
      if (!rest.empty()) return rest;
      if (i + 1 < tokens.size()) return tokens[++i];
      return "";
    };
    // Options without a value read text written right after the letter as the next token.
    auto restIsNextToken = [&] {
      // "-Bprog.c" becomes "-B" and the name "prog.c"; "-BH" gives a file named "H", but "-B-H"
      // gives both options.
      if (!rest.empty()) tokens.insert(tokens.begin() + static_cast<long>(i) + 1, rest);
    };
    std::string v;
    switch (letter) {
      case 'B':
        cl.browse = true;
        if (rest.empty()) cl.browseAlone = true;
        restIsNextToken();
        break;
      // Accepted without setting anything; attached text is still parsed.
      case 'E':
      case 'Z': restIsNextToken(); break;
      case 'H':
        cl.keepWindow = true;
        restIsNextToken();
        break;
      case 'I': v = value(); cl.hasInitMacro = true; cl.initMacro = TextUpper(v); break;
      case 'M':
        v = value();
        cl.hasMaxRecLen = true;
        cl.maxRecLen = TextUpper(v);
        if (!RecordLength(v)) {
          cl.error = "Command option 'M' value must be a record length from " + std::to_string(kMaxRecLenMin) +
                     " to " + std::to_string(kMaxRecLenMax) + ".";
        }
        break;
      case 'P': v = value(); cl.hasProfile = true; cl.profile = TextUpper(v); break;
      case 'X': v = value(); cl.hasExitMacro = true; cl.exitMacro = TextUpper(v); break;
      case 'R': v = value(); cl.mergeFile = v; break;
      case 'L': v = value(); ParseLineColumn(v, cl.line, cl.column); break;
      case 'S': v = value(); cl.startCommand = StartCommand(v); break;
      default: cl.error = std::string("Invalid command option '") + letter + "'."; break;
    }
    // v stays empty for options without a value. For an overlong -M this message replaces the one
    // set above.
    if (v.size() > kMaxOptionValue) cl.error = std::string("Command option '") + letter + "' value too long.";
  }
  return cl;
}

int CommandLineProcess(Session* s, const std::vector<std::string>& args) {
  CommandLine cl = CommandLineParse(args);
  if (!cl.error.empty()) {
    ShowMessage(s, cl.error, MessageIn::Box);
    return -1;
  }
  if (cl.browseAlone) VarSetValue(s, "ZBROWSE", "TRUE");
  if (cl.hasInitMacro) VarSetValue(s, "ZIMACRO", cl.initMacro);
  if (cl.hasMaxRecLen) VarSetValue(s, "ZMAXRECLEN", cl.maxRecLen);
  if (cl.hasProfile) VarSetValue(s, "ZPROFILE", cl.profile);
  if (cl.hasExitMacro) VarSetValue(s, "ZXMACRO", cl.exitMacro);
  if (cl.keepWindow) s->keepWindow = true;

  std::string cwd = OsCurrentDirectory();
  for (const std::string& name : cl.names) {
    std::string path = PathResolve(s, cwd, name);
    // Checked again because resolving a relative name can lengthen it beyond what the parse
    // measured.
    if (path.size() > kMaxPath) {
      ShowMessage(s, "Drive+Path+Filename too long '" + path + "'", MessageIn::Box);
      return -1;
    }
    int rc = OpenPath(s, path, cl.browse);
    // Files opened so far stay open, but the remaining names and the start command are skipped.
    if (rc < 0) return -1;
    // A name that lists opens no file, and gets none of what follows.
    if (rc > 0 || !SessionGetCurrentTask(s)) continue;
    // The merge file, the line and the column apply to the first file opened.
    if (!cl.mergeFile.empty()) {
      // The name is one operand: quoted, so that a ';' in it cannot start another command.
      std::string_view quote = cl.mergeFile.find('"') == std::string::npos ? "\"" : "'";
      // A name holding a double quote is wrapped in single ones; finding the chosen quote too
      // means it holds both kinds.
      if (cl.mergeFile.find(quote) == std::string::npos) {
        ExecuteEditCommand(s, "MERGEMSG " + std::string(quote) + cl.mergeFile + std::string(quote));
      } else {
        ShowMessage(s, "Merge file name '" + cl.mergeFile + "' holds both kinds of quote, not merged.", MessageIn::Box);
      }
      // Cleared even when not merged, so the next file neither tries it nor repeats the message.
      cl.mergeFile.clear();
    }
    if (cl.line > 0) {
      ExecuteEditCommand(s, "LOCATE " + std::to_string(cl.line));
      cl.line = 0;
    }
    if (cl.column > 0) {
      EditPlaceCursorAtColumn(s, cl.column);
      cl.column = 0;
    }
  }
  if (!cl.startCommand.empty()) {
    // With no file open, as when there were no names or only lists, the main window's interpreter
    // takes the command.
    if (SessionGetCurrentTask(s)) {
      ExecuteEditCommand(s, cl.startCommand);
    } else {
      ExecPrimaryCommand(s->mainWindow, cl.startCommand);
    }
  }
  return 0;
}

std::string CommandLineUsage() {
  // The 32 is plain text and must be changed together with kMaxCommandLineNames.
  return "Usage: kov45l [options] [--] [file ...]\n"
         "\n"
         "Opens each file for edit (up to 32); a directory or a name with * or ?\n"
         "opens a file list.\n"
         "\n"
         "Options (the letter in either case):\n"
         "  -B            browse the files instead of editing them\n"
         "  -H            keep the window open when the files opened here are closed\n"
         "  -I macro      initial macro for the files (ZIMACRO)\n"
         "  -L line[,col] start at this line (and data column) of the first file\n"
         "  -M length     maximum record length (ZMAXRECLEN)\n"
         "  -P profile    file profile for the files (ZPROFILE)\n"
         "  -R file       compiler messages to merge into the first file\n"
         "  -S command    command to run after the files are opened\n"
         "  -X macro      exit macro for the files (ZXMACRO)\n"
         "  --            end of options: every argument after it is a file name\n"
         "  --help        show this text\n"
         "  --version     show the version\n"
         "\n"
         "Environment: KOVLE45 names the installation directory.\n";
}
