// TEMPLATE: ready-made lines (a program skeleton, a paragraph, a job step)
// inserted above the cursor line, indented to the cursor's column, with the
// cursor put where the template marks it with "%cursor%".
//
// Templates are kept per file type: the file profile's Template value names a
// subdirectory, looked for in each directory of ZPATH.TEMPLATES, which holds
// the templates as NAME.tpl.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Session;
struct Task;

// The longest template line read as one line; a longer one is read in pieces
// of this length, each a line.
inline constexpr std::size_t kTemplateLineMax = 255;

// A template's lines, and where its first marker was (it is taken out of
// the text; later markers stay as text).
struct TemplateText {
  std::vector<std::string> lines;
  int markerLine = -1;   // 0-based; -1 when there is no marker
  int markerColumn = 0;  // characters before the marker in its line
};
TemplateText TemplateParse(std::string_view bytes);

// The TEMPLATE primary command: with a name that template, without one the
// dialog that lists the templates of the file type.
void TemplateCommand(Task* task, std::string_view operand);
// Inserts the template of that name (as typed) for the task's file type.
void TemplateInsert(Task* task, std::string_view name);
// The dialog "template" for the current task; also DIALOG TEMPLATE.
void DlgTemplateShow(Session* s);
