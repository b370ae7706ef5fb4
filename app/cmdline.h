// The program's command line: options and up to 32 file names.
#pragma once

#include <string>
#include <vector>

struct Session;

inline constexpr int kMaxCommandLineNames = 32;

// What the command line asks for, before anything is opened.
struct CommandLine {
  bool browse = false;           // -B
  bool browseAlone = false;      // -B with nothing after the letter: ZBROWSE becomes "TRUE"
  bool keepWindow = false;       // -H
  bool hasInitMacro = false, hasMaxRecLen = false, hasProfile = false, hasExitMacro = false;
  std::string initMacro, maxRecLen, profile, exitMacro;  // -I -M -P -X, upper-cased
  std::string mergeFile;         // -R
  int line = 0, column = 0;      // -L
  std::string startCommand;      // -S
  std::vector<std::string> names;
  std::string error;             // the message that stopped the parse; empty when none
};

// Parses the arguments (without the program name). Each argument is one token;
// an option begins with '-' and its letter is compared without regard to case;
// "--" ends the options.
CommandLine CommandLineParse(const std::vector<std::string>& args);
// Runs the command line: sets the variables of its options, opens its files and
// runs the start command. 0 on success, -1 when processing stopped on an error.
int CommandLineProcess(Session* s, const std::vector<std::string>& args);
// The text of --help.
std::string CommandLineUsage();
