// The fake host and the printed forms of tokens and trees.
#include "tests/macro/macrotest.h"

#include <dlfcn.h>

#include <filesystem>

#include "core/text.h"
#include "macro/lex.h"
#include "macro/parse.h"
#include "macro/run.h"
#include "macro/source.h"

namespace {

}  // namespace

// Control characters and bytes above 0x7E as \xHH, so printed texts stay on their line.
std::string Visible(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The bytes are taken as unsigned: a plain char may be negative, and c >> 4 would then index
  // before kHex. The byte 0xFE gives \xFE.
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7E) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = TextLowerChar(c);
  return out;
}

// Adds a slash only where one is needed: "/macros" and "/macros/" give the same path, and an empty
// directory leaves the name alone.
std::string Join(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + std::string(name);
}

}  // namespace

// Compares whole paths without regard to case and gives back the spelling stored in files, so a
// search for "/macros/MYMAC.C" also finds "/Macros/mymac.c". An empty directory finds nothing.
std::string FakeMacroHost::FindInDirectory(std::string_view directory, std::string_view fileName) {
  if (directory.empty()) return {};
  const std::string wanted = Lower(Join(directory, fileName));
  for (const auto& [path, text] : files) {
    if (Lower(path) == wanted) return path;
  }
  return {};
}

// The order of macroPath decides: the first directory that has the file wins.
std::string FakeMacroHost::FindOnMacroPath(std::string_view fileName) {
  for (const std::string& directory : macroPath) {
    if (std::string path = FindInDirectory(directory, fileName); !path.empty()) return path;
  }
  return {};
}

// For "dir/tool" the file name is TOOL.C, looked for in dir and then, if it is not there, on the
// macro path. A bare name goes straight to the macro path.
std::string FakeMacroHost::FindMacroSource(std::string_view name) {
  std::size_t slash = name.rfind('/');
  const std::string fileName = TextUpper(name.substr(slash == std::string_view::npos ? 0 : slash + 1)) + ".C";
  if (slash != std::string_view::npos) {
    if (std::string path = FindInDirectory(name.substr(0, slash), fileName); !path.empty()) return path;
  }
  return FindOnMacroPath(fileName);
}

bool FakeMacroHost::WriteFile(std::string_view path, std::string_view contents) {
  // The directory is the text before the last slash and must match an entry of readOnlyDirectories
  // exactly, case included.
  std::string directory(path.substr(0, path.rfind('/')));
  if (readOnlyDirectories.contains(directory)) return false;
  files[std::string(path)] = std::string(contents);
  return true;
}

TestMacro::TestMacro(std::string_view source) {
  // The source must be in files before MacroSourceLoad asks the host for it.
  host.files["/macros/MYMAC.C"] = std::string(source);
  // ctx points at the host inside this object, so a TestMacro must stay where it was made: a
  // copy's ctx would still use the first object's host.
  ctx.host = &host;
  ctx.name = "MYMAC";
  ctx.directory = "/macros";
  MacroSourceLoad(ctx, "MYMAC.C");
}

int TestMacro::Lex() { return MacroLex(ctx); }

int TestMacro::Parse() {
  // Parse lexes by itself, so a test calls either Lex or Parse on one object. A source the lexer
  // refuses is not parsed.
  if (Lex() < 0) return -1;
  // These must be in place before the parser meets a use of argc or argv.
  MacroAddArgcArgv(ctx);
  return MacroParse(ctx);
}

std::string TestMacro::ErrorList() const {
  std::string text = ctx.errorListText;
  // Drops the heading line. With no line end in the text, find gives npos, adding 1 wraps it to 0,
  // and nothing is erased.
  text.erase(0, std::min(text.find('\n') + 1, text.size()));
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The prefix tells the kind apart where the text alone would not: int gives kw:int, but Int gives
// id:Int.
std::string TokensText(const TokenList& tokens) {
  std::string out;
  for (const TOKEN& t : tokens) {
    if (!out.empty()) out += ' ';
    switch (t.kind) {
      case TokenKind::Operator: out += "op:" + std::string(TokenCodeText(t.code)); break;
      case TokenKind::Keyword: out += "kw:" + std::string(TokenCodeText(t.code)); break;
      case TokenKind::TypeKeyword: out += "type:" + std::string(TokenCodeText(t.code)); break;
      case TokenKind::Identifier: out += "id:" + t.text; break;
      case TokenKind::FunctionName: out += "fn:" + t.text; break;
      case TokenKind::VariableName: out += "var:" + t.text; break;
      case TokenKind::Literal: out += "lit:'" + Visible(t.text) + "'"; break;
    }
  }
  return out;
}

namespace {

// Declared ahead because ListText and ChainText call it, and it calls both of them for nested
// statements.
std::string NodeText(const Pcode* node);

std::string ListText(const std::vector<Pcode*>& list) {
  std::string out = "{";
  for (const Pcode* n : list) out += " " + NodeText(n) + ";";
  return out + " }";
}

// A condition is a flat chain through next, not a tree: the comparisons stand with && and || nodes
// between them, in source order. a == 1 && b == 2 || c == 3 prints as (== a '1') && (== b '2') ||
// (== c '3').
std::string ChainText(const Pcode* node) {
  std::string out;
  for (; node; node = node->next) {
    if (!out.empty()) out += ' ';
    out += NodeText(node);
  }
  return out;
}

// Prints a tree in prefix form, so that grouping can be seen: x = 2 + 3 * 4, taken from left to
// right, is (= x (* (+ '2' '3') '4')). A missing operand prints as _, as in "return _".
std::string NodeText(const Pcode* node) {
  if (!node) return "_";
  auto binary = [node](std::string_view op) {
    return "(" + std::string(op) + " " + NodeText(node->op1) + " " + NodeText(node->op2) + ")";
  };
  switch (node->type) {
    case PcodeType::Assign: return binary("=");
    case PcodeType::Call: {
      std::string out = node->text + "(";
      for (std::size_t i = 0; i < node->list.size(); ++i) out += (i ? ", " : "") + NodeText(node->list[i]);
      return out + ")";
    }
    case PcodeType::Add: return binary("+");
    case PcodeType::Sub: return binary("-");
    case PcodeType::Mul: return binary("*");
    case PcodeType::Div: return binary("/");
    case PcodeType::Mod: return binary("%");
    // A comparison without a second operand is a truth test: if (a) prints (true a), and the Ne
    // form for if (!a) prints (false a).
    case PcodeType::Eq: return node->op2 ? binary("==") : "(true " + NodeText(node->op1) + ")";
    case PcodeType::Ne: return node->op2 ? binary("!=") : "(false " + NodeText(node->op1) + ")";
    case PcodeType::Gt: return binary(">");
    case PcodeType::Lt: return binary("<");
    case PcodeType::Ge: return binary(">=");
    case PcodeType::Le: return binary("<=");
    case PcodeType::And: return "&&";
    case PcodeType::Or: return "||";
    case PcodeType::If:
      // An empty else list prints nothing, so "else ;" looks the same as no else at all.
      return "if [" + ChainText(node->op1) + "] " + ListText(node->list) +
             (node->elseList.empty() ? "" : " else " + ListText(node->elseList));
    case PcodeType::While: return "while [" + ChainText(node->op1) + "] " + ListText(node->list);
    case PcodeType::Switch: return "switch " + NodeText(node->op1) + " " + ListText(node->list);
    case PcodeType::Case: {
      std::string out = node->isDefault ? "default" : "case";
      for (const std::string& v : node->caseValues) out += " '" + Visible(v) + "'";
      return out + " " + ListText(node->list);
    }
    case PcodeType::Return: return "return " + NodeText(node->op1);
    case PcodeType::Exit: return "exit";
    case PcodeType::Var: {
      std::string out = node->ref->name;
      // A reference marked as subscripted but with no index expression prints as a bare [].
      if (node->ref->subscripted) out += "[" + (node->ref->subscript ? NodeText(node->ref->subscript) : "") + "]";
      return out;
    }
    case PcodeType::Literal: return "'" + Visible(node->text) + "'";
  }
  // Reached only by a node type that the switch does not name.
  return "?";
}

std::string VarText(const CTVAR& var) {
  // Indexed by the number of the type, so the order here must follow the order of that
  // enumeration.
  static const char* const kTypes[] = {"BOOL", "string", "INT"};
  std::string out = std::string(kTypes[static_cast<int>(var.type)]) + " " + (var.pointer ? "*" : "") + var.name;
  if (var.array) out += "[]";
  if (var.isConst) out += " const";
  // A variable with no value prints no = part, which sets it apart from one that holds the empty
  // text.
  if (var.value) out += " = '" + Visible(*var.value) + "'";
  return out;
}

}  // namespace

std::string ProgramText(const MacroContext& ctx) {
  std::string out;
  for (const auto& var : ctx.globals) out += "global " + VarText(*var) + "\n";
  for (const Pcode* n : ctx.globalInitialisers) out += "init " + NodeText(n) + "\n";
  for (const auto& f : ctx.functions) {
    out += "function " + f->name + (f->returnsValue ? " value" : "") + "\n";
    // Reads the first frame only, and relies on a function having one even when it declares no
    // locals.
    for (const auto& var : f->frames[0]) out += "  local " + VarText(*var) + "\n";
    for (const Pcode* n : f->localInitialisers) out += "  init " + NodeText(n) + "\n";
    for (const Pcode* n : f->statements) out += "  " + NodeText(n) + "\n";
  }
  return out;
}

// This and the file methods below work on the real disk, not on files, so they do not see what
// WriteFile stored.
std::FILE* FakeMacroHost::OpenFile(std::string_view path, std::string_view mode) {
  return std::fopen(std::string(path).c_str(), std::string(mode).c_str());
}
bool FakeMacroHost::DeleteFile(std::string_view path) {
  std::error_code ec;
  std::filesystem::remove(std::string(path), ec);
  // Removing a file that does not exist sets no error, so that also counts as success.
  return !ec;
}
bool FakeMacroHost::PathExists(std::string_view path) {
  std::error_code ec;
  // The error code form gives false instead of throwing when the path can not be examined.
  return std::filesystem::exists(std::string(path), ec);
}
bool FakeMacroHost::IsDirectory(std::string_view path) {
  std::error_code ec;
  return std::filesystem::is_directory(std::string(path), ec);
}
bool FakeMacroHost::CopyFile(std::string_view from, std::string_view to) {
  std::error_code ec;
  // An existing target is replaced; without that option the copy would fail.
  std::filesystem::copy_file(std::string(from), std::string(to), std::filesystem::copy_options::overwrite_existing, ec);
  return !ec;
}
void* FakeMacroHost::LoadLibrary(std::string_view name) {
  // dlopen with a null name gives the running program itself, so the entry points of kov45l are
  // looked up in the test binary. RTLD_NOW makes a library with unresolved symbols fail here, not
  // at its first call.
  return name == "kov45l" ? dlopen(nullptr, RTLD_NOW) : dlopen(std::string(name).c_str(), RTLD_NOW);
}
void* FakeMacroHost::LibraryEntryPoint(void* library, std::string_view name) {
  return dlsym(library, std::string(name).c_str());
}

MacroRunner::MacroRunner() {
  auto fake = std::make_unique<FakeMacroHost>();
  // The list takes over the host below, so this plain pointer is taken first. It is good for as
  // long as the list lives.
  host = fake.get();
  host->variables["ZNEWEDITS"] = "KeepInCurrentSession";  // an error list is merged without a message
  list = MacroListCreate(std::move(fake));
}

int MacroRunner::Run(std::string_view source, std::string_view arguments) {
  std::string& file = host->files["/macros/MYMAC.C"];
  // An unchanged source keeps its compiled contexts, and with them the values of its globals,
  // which the tests of repeated runs depend on.
  if (file != source) {
    // A changed source is compiled again.
    for (auto& ctx : list->contexts) MacroContextDestroy(std::move(ctx));
    list->contexts.clear();
    file = std::string(source);
  }
  // An error list left by an earlier run would otherwise be reported again by Errors after a run
  // without errors.
  host->files.erase("/macros/errmsg.txt");
  return MacroRunIn(*list, "MYMAC " + std::string(arguments));
}

// Unlike TestMacro::ErrorList this keeps the last line end, so that Outcome can put the rc line
// straight after it.
std::string MacroRunner::Errors() const {
  auto it = host->files.find("/macros/errmsg.txt");
  if (it == host->files.end()) return {};
  std::string text = it->second;
  text.erase(0, std::min(text.find('\n') + 1, text.size()));
  return text;
}

// The messages come first and the errors after them, whatever their order during the run: a macro
// that shows 1 and ends well gives "1\nrc 0\n".
std::string MacroRunner::Outcome(std::string_view source, std::string_view arguments) {
  host->messages.clear();
  const int rc = Run(source, arguments);
  std::string out;
  for (const std::string& m : host->messages) out += Visible(m) + "\n";
  return out + Errors() + "rc " + std::to_string(rc) + "\n";
}
