// The records of a compiled macro: its source lines, tokens, node trees,
// variables and functions, all held by one MacroContext, and the session's
// MacroList of compiled macros.
#pragma once

#include <array>
#include <chrono>
#include <cstdio>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "macro/host.h"
#include "macro/vars.h"

// Where something stands in the source: file name (upper case, no directory),
// line within that file, column (both from 1).
struct SourcePos {
  std::string file;
  int line = 1;
  int column = 1;
};

// One line of source as read (with its line end); a line longer than a read
// continues in the next record under the same line number.
struct SRCREC {
  int line = 0;
  std::string file;
  std::string text;
};

enum class TokenKind {
  Operator = 1,  // operators and punctuation
  Keyword = 2,
  Identifier = 3,
  TypeKeyword = 4,   // BOOL bool BYTE char int void, once the parser has seen them
  FunctionName = 5,  // an identifier followed by '('
  VariableName = 6,  // any other identifier
  Literal = 7,
};

enum class TokenCode {
  None = 0,
  Eq = 1, Gt, Lt, Ge, Le, Ne, Assign, Plus, Minus, Star, Slash, Percent, Inc, Dec,
  PlusAssign, MinusAssign, StarAssign, SlashAssign, PercentAssign, And, Or, Not,
  LParen, RParen, Colon, LBrace, RBrace, LBracket, RBracket, Semicolon, Comma, Amp,
  Bool = 33, String = 34, Int = 35, Void = 36, Const = 37,
  Break = 39, Case, Default, Do, Else, For, If, Return, Switch, While,
};

struct TOKEN {
  TokenKind kind = TokenKind::Operator;
  TokenCode code = TokenCode::None;
  std::string text;  // identifiers and literals
  SourcePos pos;
};
using TokenList = std::list<TOKEN>;
using TokenIt = TokenList::iterator;

enum class PcodeType {
  Assign = 2, Call = 3, Add = 4, Sub = 5, Mul = 6, Div = 7, Mod = 8,
  If = 9, While = 10, Switch = 11, Case = 12, Return = 15, Exit = 16,
  Eq = 17, Ne = 18, Gt = 19, Lt = 20, Ge = 21, Le = 22, And = 23, Or = 24,
  Var = 27, Literal = 28,
};

struct Pcode;
struct MacroContext;
struct MacroFunction;

// A built-in function: reads its arguments from the call node and gives its
// value as a text.
using MacroBuiltin = std::string (*)(MacroContext& ctx, MacroFunction* fn, Pcode* call);

// A variable named by a parameter or an operand, with its subscript.
struct VarRef {
  std::string name;
  Pcode* subscript = nullptr;  // none without one (also for empty brackets)
  bool subscripted = false;    // '[' followed the name
  bool pointer = false;
};

// A statement, expression or condition node. What each field holds by type:
//   Assign: op1 the variable node, op2 the expression
//   Call: text the upper-cased name, list the arguments; valueWanted
//   Add..Mod, Eq..Le: op1 and op2 (a truth test Eq/Ne has no op2)
//   If: op1 the condition chain, list the true part, elseList the false part
//   While: op1 the condition chain, list the body
//   Switch: op1 the expression, list the CASE nodes (and what else the body holds)
//   Case: caseValues (up to 10), isDefault, list the section
//   Return: op1 the expression or none; Var: ref; Literal: text ("" is none)
// A condition chain links comparisons and connectors through next:
// comparison, connector, comparison, ... where a connector's next is the
// head of the rest of the condition, parsed as a condition of its own.
struct Pcode {
  PcodeType type = PcodeType::Exit;
  SourcePos pos;
  Pcode* op1 = nullptr;
  Pcode* op2 = nullptr;
  Pcode* next = nullptr;
  std::vector<Pcode*> list;
  std::vector<Pcode*> elseList;
  std::string text;
  VarRef* ref = nullptr;
  std::vector<std::string> caseValues;
  bool isDefault = false;
  bool valueWanted = false;
  MacroBuiltin builtin = nullptr;  // Call: the built-in found by the first call
};

inline constexpr std::size_t kCaseValuesMax = 10;
inline constexpr std::size_t kLocalFramesMax = 16;

struct MacroFunction {
  std::string name;  // upper case, at most 31 characters
  // The variable lists of the active calls, the current one first. Before any
  // call, frame 0 holds the declared parameters and locals, in order.
  std::array<VarList, kLocalFramesMax> frames;
  std::vector<VarRef*> params;  // in order
  std::vector<Pcode*> localInitialisers;
  std::vector<Pcode*> statements;  // ends with an Exit node
  bool returnsValue = false;
  bool hasReturn = false;
  bool returned = false;  // a return ran: every block of the call ends
  // The step trace: on, counting down, and the statements left to show.
  bool traceOn = false;
  bool traceCounting = false;
  int traceCount = 0;
};

struct MacroList;

enum class ParseState { GlobalDeclarations = 1, GlobalStatements = 2, Function = 3 };

struct MacroContext {
  MacroHost* host = nullptr;
  MacroList* list = nullptr;

  std::string name;         // as typed, without directory and extension
  std::string arguments;    // of the current run
  std::string directory;    // of the source loaded; the error list goes there
  std::string sourcePath;   // full name of the source file
  std::string errorListPath;
  std::string lastMessage;
  bool busy = false;        // a run of this context is in progress

  // Source.
  std::vector<SRCREC> sources;
  std::map<std::string, std::string> sourceFiles;  // file name -> full path it was read from
  // Each file read (the source and its includes) as it was when read: the
  // compiled macro is used again only while every one is unchanged.
  std::vector<std::pair<std::string, MacroHost::FileStamp>> sourceStamps;
  // Lexer cursor: record and offset; at the end record == sources.size().
  std::size_t record = 0;
  std::size_t offset = 0;
  int column = 1;

  TokenList tokens;

  // What the parser builds.
  VarList globals;  // argc, argv, then the declared globals
  std::unique_ptr<CTVAR> result;
  std::vector<Pcode*> globalInitialisers;
  std::vector<std::unique_ptr<MacroFunction>> functions;  // the first is the entry function
  std::deque<Pcode> nodes;
  std::deque<VarRef> refs;

  // Parser state.
  ParseState parseState = ParseState::GlobalDeclarations;
  MacroFunction* currentFunction = nullptr;
  int braceDepth = 0;
  int pendingCases = 0;
  int parenDepth = 0;
  int switchDepth = 0;  // SWITCH bodies being parsed
  int nesting = 0;      // statements, expressions and conditions being parsed inside each other

  // Running.
  bool endMacro = false;  // the run ends at the next statement, without error
  long stepsLeft = -1;    // statements a run may still take; -1 for no limit
  int stepsSinceStopLook = 0;  // the host is asked whether to stop now and then
  std::chrono::steady_clock::time_point nextStopLook{};
  std::string traceLine;  // the statement being traced, and the variables it uses
  std::string traceVars;

  // Entry points of shared libraries the macro registered; a handle is the index + 1.
  struct DllEntry {
    void* address = nullptr;
    int parameters = 0;
    bool returnsText = false;
    std::string library;
    std::string name;
  };
  std::vector<DllEntry> dllEntries;

  bool error = false;  // set by the first error reported; every phase stops at it
  bool errorListOpen = false;
  std::string errorListText;
};

// The compiled macros of a session, with the host they all use.
struct MacroList {
  std::unique_ptr<MacroHost> host;
  std::vector<std::unique_ptr<MacroContext>> contexts;  // in order of first compilation
  // Macros whose error lists are being merged or shown: the commands that do
  // it may open a task whose initial macro is the one that failed.
  std::vector<std::string> merging;
  int runs = 0;  // runs in progress (they nest)
  int blocks = 0;  // statement blocks active in every run, nested runs included
  int depth = 0;   // runs in progress, counted by the runs themselves
  // Files that macros opened, by handle - 1; each records the run that opened it.
  struct OpenFile {
    std::FILE* file = nullptr;
    int run = 0;
  };
  std::array<OpenFile, 32> files{};
};
