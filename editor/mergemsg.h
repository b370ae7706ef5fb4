// MERGEMSG: a compiler's error messages put into the source as NOTE lines,
// each directly above the line it names.
//
// Three forms of message file are read:
//  - fixed-column listing records (a digit in column 74, a blank in column 80,
//    a digit in column 81 and ':' in column 84), whose source is the one the
//    message file is named after;
//  - a header line holding the source's full path (a drive path, or a path
//    beginning with '/'), then lines "name(line[,column]) : message", as the
//    macro error list writes them;
//  - lines "name:line[:column]: message", as GCC and GnuCOBOL write them,
//    for the edited file.
// Names are compared by their file name up to the first '.', without regard
// to case: prog.cbl, /src/PROG.CBL and prog.err all name PROG.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Task;

// One message for the source: the data line it names and the NOTE line's text.
struct MergeMsgEntry {
  int line = 0;
  std::string text;
  bool operator==(const MergeMsgEntry&) const = default;
};

struct MergeMsgScan {
  std::vector<MergeMsgEntry> entries;  // in the order of the file
  std::string error;                   // what ended the reading early; "" when it read to the end
};

// The messages of a message file for the source. operandName is the message
// file's name as given (it names the source of fixed-column records);
// editedName the edited file's name. Texts are cut at maxRecLen.
MergeMsgScan MergeMsgRead(std::string_view bytes, std::string_view operandName, std::string_view editedName,
                          int maxRecLen);

// The comparable form of a file name: the part after the last '/', '\' or ':',
// up to its first '.', in upper case.
std::string MergeMsgName(std::string_view name);

// The MERGEMSG primary command; the operand is the message file's name (a
// name without '/' is taken in the edited file's directory).
void MergeMsgCommand(Task* task, std::string_view operand);
