/*
 * Checks how the text of a dialog definition becomes a DLGDEF, how faulty text is reported, and
 * where the layout puts the objects. The parsing tests go through Parse, which hands the text and
 * a variable lookup over g_vars to DlgDefParse and gets back a definition or a list of faults. The
 * loading tests write real files into a temporary directory, set a session's dialog path to it and
 * collect the message boxes through an observer. The layout tests parse a definition first and
 * then let DlgLayout write ids, positions and sizes into it. g_vars and g_boxes are shared by the
 * tests, so a test sets or empties them before it depends on what they hold.
 */
#include "dialogs/dlgdef.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "dialogs/dlglayout.h"
#include "tests/support/tempdir.h"

namespace {

// Stands in for the session's variables in the parsing tests. The map compares names exactly, so
// "MyColors" is found only if the parser asks for the name as it was written, not in upper case.
std::map<std::string, std::string> g_vars;

// The default name is in mixed case on purpose: the expected names and messages say ADDPATH, so
// the upper-casing is tested along the way. The path is never opened here; it only has to turn up
// in the messages that name the file.
DlgDefResult Parse(std::string_view text, std::string_view name = "AddPath") {
  return DlgDefParse(name, text, "/dlg/addpath.dlg", [](std::string_view var) {
    // A name that is not in the map gives an empty string, the same as a variable that is set but
    // empty.
    auto found = g_vars.find(std::string(var));
    return found == g_vars.end() ? std::string() : found->second;
  });
}

// Drops the line numbers, for tests that care only about the wording and order of the faults.
std::vector<std::string> Messages(const DlgDefResult& r) {
  std::vector<std::string> out;
  for (const DlgDefFault& f : r.faults) out.push_back(f.message);
  return out;
}

// The one object of a definition that must parse.
DLGOBJ Only(std::string_view objectLine) {
  DlgDefResult r = Parse("DIALOG { }\n" + std::string(objectLine) + "\n");
  EXPECT_TRUE(r.faults.empty()) << objectLine << ": " << (r.faults.empty() ? "" : r.faults[0].message);
  // A gtest ASSERT cannot be used in a function that returns a value, so the failure is recorded
  // by hand and a default object returned. The caller's comparisons then run on that object
  // instead of on a missing definition.
  if (!r.def || r.def->objects.size() != 1) {
    ADD_FAILURE() << objectLine;
    return {};
  }
  return r.def->objects[0];
}

TEST(DlgDefParse, OneLineAndSpreadOutGiveTheSameDefinition) {
  const char* oneLine =
      "DIALOG { TITLE='Find' }\n"
      "OBJ { TYPE=STATIC ROW=1 COL=1 TEXT='Find:' }\n";
  // Varies what must not matter: comments, blank lines, braces on their own lines, a doubled
  // opening brace, the case of keywords and values, blanks around '=', and double quotes in place
  // of single ones.
  const char* spread =
      "// the find dialog\n"
      "DIALOG\n"
      "{\n"
      "   TITLE = 'Find'   // its caption\n"
      "}\n"
      "\n"
      "OBJ\n"
      "{{\n"
      "  type=static\n"
      "  Row=1 COL=1\n"
      "  TEXT=\"Find:\"\n"
      "}\n";
  for (const char* text : {oneLine, spread}) {
    DlgDefResult r = Parse(text, "find");
    // This message is built when the assertion fails, and faults[0] may only be read when there is
    // a fault, hence the test for an empty list.
    ASSERT_TRUE(r.def) << text << (r.faults.empty() ? "" : r.faults[0].message);
    EXPECT_TRUE(r.faults.empty());
    EXPECT_EQ(r.def->name, "FIND");
    EXPECT_EQ(r.def->title, "Find");
    ASSERT_EQ(r.def->objects.size(), 1u);
    const DLGOBJ& o = r.def->objects[0];
    EXPECT_EQ(o.type, DlgObjType::Static);
    EXPECT_EQ(o.row, 1);
    EXPECT_EQ(o.col, 1);
    EXPECT_EQ(o.text, "Find:");
    // No WIDTH is given, so the width comes from the text: "Find:" has 5 characters.
    EXPECT_EQ(o.width, 5);
    EXPECT_EQ(o.depth, 1);
  }
}

TEST(DlgDefParse, EveryPropertyReachesItsField) {
  g_vars = {{"MyColors", "4,14"}};
  DlgDefResult r = Parse(
      "DIALOG { TITLE='Add a path' }\n"
      "OBJ { TYPE=STATIC ROW=1 COL=2 TEXT='&Path:' COLOR=12,0 }\n"
      "OBJ { TYPE=OUTPUT ROW=2 COL=3 WIDTH=20 VAR=Shown COLOR=MyColors }\n"
      "OBJ { TYPE=INPUT ROW=3 COL=4 WIDTH=30 VAR=NewPath FOCUS=YES PASSWORD=yes HSCROLL=YES UPCASE=YES\n"
      "      LOWCASE=YES NUMBER=YES HALIGN=center VSCROLL=YES }\n"
      "OBJ { TYPE=LIST ROW=4 COL=5 WIDTH=40 DEPTH=10 VAR=Paths MULTISELECT=YES SORT=YES COMMIT=YES\n"
      "      MULTICOL=YES COLWIDTH='10,20' POPUP=Menu }\n"
      "OBJ { TYPE=COMBO ROW=5 COL=6 WIDTH=8 VAR=ZFLIST.SORT MODIFIABLE=YES }\n"
      "OBJ { TYPE=LIST ROW=6 COL=7 WIDTH=9 VAR=Cols MULTICOL=WantCols COLWIDTH=5 HALIGN=RIGHT }\n"
      "OBJ { TYPE=BUTTON ROW=7 COL=8 TEXT='&OK' DEFAULT=YES CANCEL=NO DEPTH=2 }\n"
      "OBJ { TYPE=BUTTON ROW=7 COL=20 TEXT='&Cancel' CANCEL=YES DEFAULT=NO }\n"
      "OBJ { TYPE=CHECKBOX ROW=8 COL=9 TEXT='Wrap' VAR=Wrap TEXTSIDE=LEFT }\n"
      "OBJ { TYPE=SEPARATOR ROW=9 }\n");
  // gtest evaluates the streamed part only when the assertion fails, so faults[0] is not touched
  // for a definition that parsed without faults.
  ASSERT_TRUE(r.def) << r.faults[0].message;
  const DLGDEF& d = *r.def;
  EXPECT_EQ(d.name, "ADDPATH");
  EXPECT_EQ(d.title, "Add a path");
  // Has to be an ASSERT: the checks below index the objects up to 9, and a shorter list would be
  // read past its end.
  ASSERT_EQ(d.objects.size(), 10u);

  const DLGOBJ& label = d.objects[0];
  EXPECT_EQ(label.text, "&Path:");
  // The '&' that marks the access key counts towards the width: "&Path:" is 6 characters, as "&OK"
  // further down is 3.
  EXPECT_EQ(label.width, 6);
  EXPECT_TRUE(label.colorGiven);
  EXPECT_EQ(label.foreground, 12);
  EXPECT_EQ(label.background, 0);

  const DLGOBJ& output = d.objects[1];
  EXPECT_EQ(output.type, DlgObjType::Output);
  // A plain variable name is upper-cased and put under the dialog's own name, so Shown becomes
  // ADDPATH.SHOWN. The combo below shows the exception: ZFLIST.SORT stays as it is.
  EXPECT_EQ(output.var, "ADDPATH.SHOWN");
  EXPECT_TRUE(output.colorGiven);
  // COLOR=MyColors has no number in it, so the pair comes from the variable, "4,14".
  EXPECT_EQ(output.foreground, 4);
  EXPECT_EQ(output.background, 14);

  const DLGOBJ& input = d.objects[2];
  EXPECT_EQ(input.type, DlgObjType::Input);
  EXPECT_EQ(input.row, 3);
  EXPECT_EQ(input.col, 4);
  EXPECT_EQ(input.width, 30);
  EXPECT_EQ(input.depth, 1);
  EXPECT_EQ(input.var, "ADDPATH.NEWPATH");
  EXPECT_TRUE(input.focus && input.password && input.hscroll && input.upcase && input.lowcase && input.number &&
              input.vscroll);
  EXPECT_EQ(input.halign, DlgHAlign::Center);
  EXPECT_EQ(input.textSide, DlgTextSide::Right);
  // Properties that were not given must stay off; this catches a property stored in its
  // neighbour's field.
  EXPECT_FALSE(input.colorGiven || input.commit || input.sort || input.multiselect || input.modifiable);

  const DLGOBJ& list = d.objects[3];
  EXPECT_EQ(list.depth, 10);
  EXPECT_TRUE(list.multiselect && list.sort && list.commit);
  // multicol is a string because it can hold either a fixed answer or a variable's name: YES is
  // kept as "TRUE" and NO as "FALSE", while WantCols below is kept as WANTCOLS, without the
  // dialog's prefix.
  EXPECT_EQ(list.multicol, "TRUE");
  EXPECT_EQ(list.colwidth, "10,20");
  EXPECT_EQ(list.popup, "ADDPATH.MENU");
  EXPECT_EQ(list.halign, DlgHAlign::Left);

  const DLGOBJ& combo = d.objects[4];
  EXPECT_TRUE(combo.modifiable);
  EXPECT_EQ(combo.var, "ZFLIST.SORT");
  // A COMBO without DEPTH gets 8 rows.
  EXPECT_EQ(combo.depth, 8);

  const DLGOBJ& cols = d.objects[5];
  EXPECT_EQ(cols.multicol, "WANTCOLS");
  EXPECT_EQ(cols.colwidth, "5");
  EXPECT_EQ(cols.halign, DlgHAlign::Right);

  const DLGOBJ& ok = d.objects[6];
  EXPECT_TRUE(ok.isDefault);
  EXPECT_FALSE(ok.cancel);
  EXPECT_EQ(ok.width, 3);
  EXPECT_EQ(ok.depth, 2);
  const DLGOBJ& cancel = d.objects[7];
  EXPECT_TRUE(cancel.cancel);
  EXPECT_FALSE(cancel.isDefault);

  const DLGOBJ& check = d.objects[8];
  // A CHECKBOX is 3 wider than its text: "Wrap" is 4, so 7.
  EXPECT_EQ(check.width, 7);
  EXPECT_EQ(check.textSide, DlgTextSide::Left);

  const DLGOBJ& separator = d.objects[9];
  EXPECT_EQ(separator.type, DlgObjType::Separator);
  // A SEPARATOR needs only a ROW; its column, width and depth are all 1 until the layout stretches
  // it across the dialog.
  EXPECT_EQ(separator.col, 1);
  EXPECT_EQ(separator.width, 1);
  EXPECT_EQ(separator.depth, 1);
  // Keeps these variables from resolving names in the tests that run afterwards.
  g_vars.clear();
}

TEST(DlgDefParse, ValuesAndDefaults) {
  // The pointer to member lets one table check different string fields: each row says which field
  // of the parsed object to compare.
  struct Case {
    const char* object;
    std::string DLGOBJ::*field;
    const char* expected;
  };
  const Case texts[] = {
      {"OBJ { TYPE=STATIC ROW=1 COL=1 TEXT='a } b' }", &DLGOBJ::text, "a } b"},
      {"OBJ { TYPE=STATIC ROW=1 COL=1 TEXT=\"it's\" }", &DLGOBJ::text, "it's"},
      {"OBJ { TYPE=STATIC ROW=1 COL=1 TEXT='say \"hi\"' }", &DLGOBJ::text, "say \"hi\""},
      {"OBJ { TYPE=STATIC ROW=1 COL=1 TEXT=bare}", &DLGOBJ::text, "bare"},
      {"OBJ { TYPE=STATIC ROW=1 COL=1 TEXT=  spaced }", &DLGOBJ::text, "spaced"},
      // A missing closing quote lets the value run to the line end; the '}'
      // on the next line closes the object.
      {"OBJ { TYPE=STATIC ROW=1 COL=1 TEXT='open to the end }\n}", &DLGOBJ::text, "open to the end }"},
      {"OBJ { TYPE=STATIC ROW=1 COL=1 TEXT='// not a comment' // a comment }\n}", &DLGOBJ::text,
       "// not a comment"},
      {"OBJ { TYPE=INPUT ROW=1 COL=1 WIDTH=2 VAR=NewPath }", &DLGOBJ::var, "ADDPATH.NEWPATH"},
      {"OBJ { TYPE=INPUT ROW=1 COL=1 WIDTH=2 VAR=zflist.sort }", &DLGOBJ::var, "ZFLIST.SORT"},
      {"OBJ { TYPE=LIST ROW=1 COL=1 WIDTH=2 VAR=L POPUP=Menu }", &DLGOBJ::popup, "ADDPATH.MENU"},
      {"OBJ { TYPE=LIST ROW=1 COL=1 WIDTH=2 VAR=L POPUP=ZPOP }", &DLGOBJ::popup, "ZPOP"},
      {"OBJ { TYPE=LIST ROW=1 COL=1 WIDTH=2 VAR=L MULTICOL=no }", &DLGOBJ::multicol, "FALSE"},
      {"OBJ { TYPE=LIST ROW=1 COL=1 WIDTH=2 VAR=L MULTICOL= }", &DLGOBJ::multicol, ""},
      {"OBJ { TYPE=LIST ROW=1 COL=1 WIDTH=2 VAR=L COLWIDTH= }", &DLGOBJ::colwidth, ""},
      {"OBJ { TYPE=LIST ROW=1 COL=1 WIDTH=2 VAR=L COLWIDTH=8 }", &DLGOBJ::colwidth, "8"},
  };
  // Only returns a temporary, which lives until the end of this statement, long enough for the
  // field picked by .* to be compared.
  for (const Case& c : texts) EXPECT_EQ(Only(c.object).*c.field, c.expected) << c.object;

  struct Size {
    const char* object;
    int width, depth;
  };
  // The less obvious rows: a LIST with DEPTH=1 gets 8 rows like one without DEPTH, while DEPTH=2
  // is kept. Digits are read up to the first other character, so 12abc is 12. WIDTH=5 before
  // TYPE=SEPARATOR passes because the type is not yet known when WIDTH is read, and the type then
  // sets the width to 1; after the type, the same property is a fault.
  const Size sizes[] = {
      {"OBJ { TYPE=STATIC ROW=1 COL=1 TEXT='Name:' }", 5, 1},
      {"OBJ { TYPE=CHECKBOX ROW=1 COL=1 TEXT=Wrap VAR=W }", 7, 1},
      {"OBJ { TYPE=BUTTON ROW=1 COL=1 TEXT=Go }", 2, 1},
      {"OBJ { TYPE=BUTTON ROW=1 COL=1 TEXT=Go WIDTH=9 DEPTH=3 }", 9, 3},
      {"OBJ { TYPE=LIST ROW=1 COL=1 WIDTH=4 VAR=L }", 4, 8},
      {"OBJ { TYPE=LIST ROW=1 COL=1 WIDTH=4 VAR=L DEPTH=1 }", 4, 8},
      {"OBJ { TYPE=LIST ROW=1 COL=1 WIDTH=4 VAR=L DEPTH=2 }", 4, 2},
      {"OBJ { TYPE=COMBO ROW=1 COL=1 WIDTH=4 VAR=C }", 4, 8},
      {"OBJ { TYPE=INPUT ROW=1 COL=1 WIDTH=12abc VAR=I }", 12, 1},
      {"OBJ { WIDTH=5 TYPE=SEPARATOR ROW=2 }", 1, 1},
  };
  for (const Size& c : sizes) {
    DLGOBJ o = Only(c.object);
    EXPECT_EQ(o.width, c.width) << c.object;
    EXPECT_EQ(o.depth, c.depth) << c.object;
  }
  // The same order of events for the column: COL=7 is read first, then TYPE=SEPARATOR puts it back
  // to 1.
  EXPECT_EQ(Only("OBJ { COL=7 TYPE=SEPARATOR ROW=2 }").col, 1);
}

TEST(DlgDefParse, ColorFromAVariable) {
  // Holds both kinds of variable, one with a pair and one that is set but empty.
  g_vars = {{"MyColors", "3,9"}, {"Empty", ""}};
  DLGOBJ o = Only("OBJ { TYPE=STATIC ROW=1 COL=1 TEXT=T COLOR=MyColors }");
  EXPECT_TRUE(o.colorGiven);
  EXPECT_EQ(o.foreground, 3);
  EXPECT_EQ(o.background, 9);
  // An empty variable leaves the object uncoloured, and so does an empty value.
  EXPECT_FALSE(Only("OBJ { TYPE=STATIC ROW=1 COL=1 TEXT=T COLOR=Empty }").colorGiven);
  EXPECT_FALSE(Only("OBJ { TYPE=STATIC ROW=1 COL=1 TEXT=T COLOR= }").colorGiven);
  // No ',' leaves the background 0.
  o = Only("OBJ { TYPE=OUTPUT ROW=1 COL=1 WIDTH=1 VAR=O COLOR=7 }");
  // COLOR=7 is accepted because 7 differs from the background of 0. COLOR=0 is refused in
  // ReadingFaults, since both colours would then be 0.
  EXPECT_EQ(o.foreground, 7);
  EXPECT_EQ(o.background, 0);
  g_vars.clear();
}

TEST(DlgDefParse, LineEndsBlanksAndComments) {
  // The last line has no line end, so the closing brace on it must still be read, or the object
  // would never be finished.
  const char* text =
      "DIALOG {\r\n"
      "\tTITLE='Tabs'\t\r\n"
      "}   \r\n"
      "// OBJ { TYPE=STATIC }\r\n"
      "   \r\n"
      "obj {\r\n"
      "\tTYPE=STATIC ROW=1 COL=1 TEXT=End\r\n"
      "} // done";
  DlgDefResult r = Parse(text);
  ASSERT_TRUE(r.def) << r.faults[0].message;
  EXPECT_EQ(r.def->title, "Tabs");
  ASSERT_EQ(r.def->objects.size(), 1u);
  EXPECT_EQ(r.def->objects[0].text, "End");  // no CR left on the value
}

TEST(DlgDefParse, NamesAndTitlesAreCutToTheirFields) {
  // Longer than the 95 characters a title keeps, as the name of 40 is longer than its 31.
  const std::string title(120, 't');
  DlgDefResult r = Parse("DIALOG { TITLE='" + title + "' }\nOBJ { TYPE=STATIC ROW=1 COL=1 TEXT=T VAR=V }\n",
                         std::string(40, 'n'));
  // The fault names the dialog by its name as kept.
  EXPECT_EQ(Messages(r), std::vector<std::string>{"Dialog " + std::string(31, 'N') + ": OBJECT 1 must not have VAR"});

  r = Parse("DIALOG { TITLE='" + title + "' }\nOBJ { TYPE=INPUT ROW=1 COL=1 WIDTH=1 VAR=V }\n",
            std::string(40, 'n'));
  ASSERT_TRUE(r.def);
  EXPECT_EQ(r.def->name, std::string(31, 'N'));
  EXPECT_EQ(r.def->title, std::string(95, 't'));
  // The variable gets the name as cut, 31 characters, as its prefix, so it matches the name the
  // dialog is known by.
  EXPECT_EQ(r.def->objects[0].var, std::string(31, 'N') + ".V");
}

// Lines are read whole: a long line is refused as such, never read as two.
TEST(DlgDefParse, LongLines) {
  // The line around the text is 39 characters, so fits is 216 long and the whole line exactly 255,
  // the longest allowed. The 40 blanks and the CR added after it show that blanks at the end of a
  // line do not count.
  const std::string fits(255 - std::string("OBJ { TYPE=STATIC ROW=1 COL=1 TEXT='' }").size(), 'x');
  DlgDefResult r = Parse("DIALOG { }\nOBJ { TYPE=STATIC ROW=1 COL=1 TEXT='" + fits + "' }" + std::string(40, ' ') +
                         "\r\n");
  ASSERT_TRUE(r.def);
  EXPECT_EQ(r.def->objects[0].text, fits);

  r = Parse("DIALOG { }\n\nOBJ { TYPE=STATIC ROW=1 COL=1 TEXT='" + fits + "x' }\nOBJ { TYPE=BOGUS }\n");
  EXPECT_EQ(r.faults, (std::vector<DlgDefFault>{
                          {"Dialog ADDPATH: line 3 of /dlg/addpath.dlg is longer than 255 characters", 3}}));
  // Comments are lines too.
  r = Parse("// " + std::string(300, '-') + "\nDIALOG { }\n");
  EXPECT_EQ(r.faults, (std::vector<DlgDefFault>{
                          {"Dialog ADDPATH: line 1 of /dlg/addpath.dlg is longer than 255 characters", 1}}));
}

// Faults found while reading: the first stops the reading. Each case is the
// definition after "DIALOG { }\n" unless it begins with '!', and the message
// after "Dialog ADDPATH: ".
TEST(DlgDefParse, ReadingFaults) {
  struct Case {
    const char* text;
    const char* message;
    int line;
  };
  // Properties are judged in the order they are read. CANCEL=YES before TYPE=BUTTON is refused
  // because the object has no type at that point, and MODIFIABLE=NO is refused on a BUTTON
  // although it asks for nothing. "OBJECT {" fails because only OBJ is the keyword and the rest,
  // ECT, is read as a property. Values appear in messages in upper case, so maybe is reported as
  // MAYBE.
  const Case cases[] = {
      {"!Dialog { }", "expected DIALOG, got Dialog { }", 1},
      {"!\n  TITLE='x'", "expected DIALOG, got   TITLE='x'", 2},
      {"!DIALOG { TYPE=STATIC }", "unknown property TYPE", 1},
      {"!DIALOG { TITLE 'x' }", "expected equal sign after TITLE, got ", 1},
      {"OBJECT {", "unknown property ECT", 2},
      {"DIALOG { }", "expected OBJECT, got DIALOG { }", 2},
      {"}", "expected OBJECT, got }", 2},
      {"OBJ { bogus=1 }", "unknown property BOGUS", 2},
      {"OBJ { type STATIC }", "expected equal sign after TYPE, got ", 2},
      {"OBJ { CANCEL=YES TYPE=BUTTON }", "only valid for BUTTON", 2},
      {"OBJ { TYPE=INPUT DEFAULT=YES }", "only valid for BUTTON", 2},
      {"OBJ { TYPE=INPUT COMMIT=YES }", "only valid for LIST, COMBO, BUTTON, or CHECKBOX", 2},
      {"OBJ { TYPE=STATIC FOCUS=YES }", "only valid for INPUT, LIST, COMBO, BUTTON, or CHECKBOX", 2},
      {"OBJ { TYPE=LIST MODIFIABLE=YES }", "MODIFIABLE only valid for COMBO", 2},
      {"OBJ { TYPE=COMBO MULTISELECT=YES }", "MULTISELECT only allowed on object type LIST", 2},
      {"OBJ { TYPE=INPUT MULTICOL=YES }", "MULTICOL only allowed on object type LIST", 2},
      {"OBJ { TYPE=INPUT COLWIDTH=5 }", "COLWIDTH only allowed on object type LIST", 2},
      {"OBJ { TYPE=INPUT DEPTH=2 }", "DEPTH only valid for BUTTON, COMBO, or LIST", 2},
      {"OBJ { TYPE=STATIC WIDTH=2 }", "WIDTH not allowed on object type STATIC, CHECKBOX, or SEPARATOR", 2},
      {"OBJ { TYPE=CHECKBOX WIDTH=2 }", "WIDTH not allowed on object type STATIC, CHECKBOX, or SEPARATOR", 2},
      {"OBJ { TYPE=SEPARATOR WIDTH=2 }", "WIDTH not allowed on object type STATIC, CHECKBOX, or SEPARATOR", 2},
      {"OBJ { TYPE=BUTTON CANCEL=maybe }", "invalid value, CANCEL=MAYBE", 2},
      {"OBJ { TYPE=BUTTON COMMIT=1 }", "invalid value, COMMIT=1", 2},
      {"OBJ { TYPE=BUTTON DEFAULT= }", "invalid value, DEFAULT=", 2},
      {"OBJ { TYPE=BUTTON FOCUS=y }", "invalid value, FOCUS=Y", 2},
      {"OBJ { HSCROLL=on }", "invalid value, HSCROLL=ON", 2},
      {"OBJ { LOWCASE=true }", "invalid value, LOWCASE=TRUE", 2},
      {"OBJ { TYPE=COMBO MODIFIABLE=x }", "invalid value, MODIFIABLE=X", 2},
      {"OBJ { NUMBER=x }", "invalid value, NUMBER=X", 2},
      {"OBJ { PASSWORD=x }", "invalid value, PASSWORD=X", 2},
      {"OBJ { SORT=x }", "invalid value, SORT=X", 2},
      {"OBJ { UPCASE=x }", "invalid value, UPCASE=X", 2},
      {"OBJ { VSCROLL=x }", "invalid value, VSCROLL=X", 2},
      {"OBJ { TYPE=LIST MULTISELECT=x }", "MULTISELECT must be YES or NO", 2},
      {"OBJ { HALIGN=middle }", "invalid value, HALIGN=MIDDLE", 2},
      {"OBJ { TEXTSIDE=top }", "invalid value, TEXTSIDE=TOP", 2},
      {"OBJ { TYPE=radio }", "invalid value, TYPE=RADIO", 2},
      {"OBJ { TEXT='' }", "TEXT keyword specified with no value", 2},
      {"OBJ { VAR= }", "VAR keyword specified with no value", 2},
      {"OBJ { POPUP=}", "POPUP keyword specified with no value", 2},
      {"OBJ { COLOR=16,1 }", "COLOR, foreground must be in range 0..15", 2},
      {"OBJ { COLOR=1,16 }", "COLOR, background must be in range 0..15", 2},
      {"OBJ { COLOR=3,3 }", "COLOR, FG must be different than BG", 2},
      {"OBJ { COLOR=0 }", "COLOR, FG must be different than BG", 2},
      // The fault gives the line it was found on.
      {"OBJ {\n TYPE=BUTTON ROW=1\n\n COL=1 TEXT=A MODIFIABLE=NO }", "MODIFIABLE only valid for COMBO", 5},
      // The first fault stops the reading: the second object is never looked at.
      {"OBJ { TYPE=x }\nOBJ { TYPE=y }", "invalid value, TYPE=X", 2},
  };
  for (const Case& c : cases) {
    std::string text = c.text[0] == '!' ? std::string(c.text + 1) : "DIALOG { }\n" + std::string(c.text);
    DlgDefResult r = Parse(text);
    EXPECT_FALSE(r.def) << c.text;
    // Comparing the whole list also proves that there is exactly one fault.
    EXPECT_EQ(r.faults, (std::vector<DlgDefFault>{{"Dialog ADDPATH: " + std::string(c.message), c.line}})) << c.text;
  }
}

// Faults of whole objects, found after the last line: every fault of the first
// faulty object, and nothing of the objects after it.
TEST(DlgDefParse, ObjectChecks) {
  struct Case {
    const char* objects;
    std::vector<std::string> messages;
  };
  // The messages must come in this order: type, VAR, column, row, width, text, then properties the
  // type can not have. A missing TEXT also shows up as width 0, because the width is taken from
  // the text; a CHECKBOX does not get its extra 3 in that case. In the last row the COLOR brings
  // no message, since a STATIC may have one, and the empty second object is not reported.
  const Case cases[] = {
      {"", {"has no OBJECTS"}},
      {"OBJ { TYPE=STATIC ROW=1 COL=1 TEXT=A", {"has no OBJECTS"}},  // never closed
      {"OBJ { ROW=1 COL=1 WIDTH=1 }", {"OBJECT 1 has no TYPE", "OBJECT 1 must have VAR"}},
      {"OBJ { TYPE=STATIC ROW=1 COL=1 TEXT=A VAR=X }", {"OBJECT 1 must not have VAR"}},
      {"OBJ { TYPE=SEPARATOR ROW=1 VAR=X }", {"OBJECT 1 must not have VAR"}},
      {"OBJ { TYPE=BUTTON ROW=1 COL=1 TEXT=A VAR=X }", {"OBJECT 1 must not have VAR"}},
      {"OBJ { TYPE=OUTPUT ROW=1 COL=1 WIDTH=1 }", {"OBJECT 1 must have VAR"}},
      {"OBJ { TYPE=LIST ROW=1 COL=1 WIDTH=1 VAR=L MULTICOL=YES }",
       {"OBJECT 1 if MULTICOL=YES, COLWIDTH must be specified"}},
      {"OBJ { TYPE=LIST ROW=1 COL=1 WIDTH=1 VAR=L MULTICOL=Wanted }",
       {"OBJECT 1 if MULTICOL=YES, COLWIDTH must be specified"}},
      {"OBJ { TYPE=LIST ROW=1 COL=1 WIDTH=1 VAR=L MULTICOL=NO }\nOBJ { TYPE=INPUT VAR=I }",
       {"OBJECT 2 column invalid, 0", "OBJECT 2 row invalid, 0", "OBJECT 2 width invalid, 0"}},
      // Below 1 is refused like 0: a sign is not a digit.
      {"OBJ { TYPE=INPUT ROW=-3 COL=+2 WIDTH=0 VAR=I }",
       {"OBJECT 1 column invalid, 0", "OBJECT 1 row invalid, 0", "OBJECT 1 width invalid, 0"}},
      {"OBJ { TYPE=BUTTON ROW=1 COL=1 DEPTH=0 WIDTH=0 }",
       {"OBJECT 1 width invalid, 0", "OBJECT 1 must have TEXT or ZVAR"}},
      {"OBJ { TYPE=STATIC ROW=1 COL=1 }", {"OBJECT 1 width invalid, 0", "OBJECT 1 must have TEXT"}},
      {"OBJ { TYPE=CHECKBOX ROW=1 COL=1 VAR=C }", {"OBJECT 1 width invalid, 0", "OBJECT 1 must have TEXT"}},
      {"OBJ { TYPE=INPUT ROW=1 COL=1 WIDTH=1 VAR=I SORT=YES }", {"OBJECT 1 can not have SORT"}},
      {"OBJ { TYPE=INPUT ROW=1 COL=1 WIDTH=1 VAR=I COLOR=1,2 }", {"OBJECT 1 can not have COLOR"}},
      // SORT=NO and a colour from an empty variable are as good as none.
      {"OBJ { TYPE=INPUT ROW=1 COL=1 WIDTH=1 VAR=I SORT=NO COLOR=Nothing }\nOBJ { TYPE=STATIC }",
       {"OBJECT 2 column invalid, 0", "OBJECT 2 row invalid, 0", "OBJECT 2 width invalid, 0",
        "OBJECT 2 must have TEXT"}},
      {"OBJ { TYPE=STATIC ROW=1 COL=1 VAR=A SORT=YES COLOR=1,2 }\nOBJ { }",
       {"OBJECT 1 must not have VAR", "OBJECT 1 width invalid, 0", "OBJECT 1 must have TEXT",
        "OBJECT 1 can not have SORT"}},
  };
  for (const Case& c : cases) {
    DlgDefResult r = Parse("DIALOG { }\n" + std::string(c.objects));
    EXPECT_FALSE(r.def) << c.objects;
    std::vector<std::string> expected;
    // The table leaves out the prefix that the messages share; it is added here.
    for (const std::string& m : c.messages) expected.push_back("Dialog ADDPATH: " + m);
    EXPECT_EQ(Messages(r), expected) << c.objects;
  }
  // The checks give the line of the faulty object's OBJ; a missing object no line.
  DlgDefResult r = Parse("DIALOG { }\nOBJ { TYPE=INPUT ROW=1 COL=1 WIDTH=1 VAR=I }\n\nOBJ\n{ TYPE=INPUT }\n");
  ASSERT_FALSE(r.faults.empty());
  EXPECT_EQ(r.faults[0].line, 4);
  EXPECT_EQ(Parse("").faults, (std::vector<DlgDefFault>{{"Dialog ADDPATH: has no OBJECTS", 0}}));
}

// ---------------------------------------------------------------------------
// Reading a definition file from the dialog path

std::vector<std::string> g_boxes;
// Keeps only the texts shown in a box; those with popup 0 are dropped. The texts go to a global
// because a plain function is installed as the observer and has no test object to write to.
void Record(std::string_view text, int popup) {
  if (popup) g_boxes.emplace_back(text);
}

// Gives each test its own session, variables and directory. The observer and g_boxes are global,
// so SetUp installs the one and empties the other, and TearDown takes the observer out again.
class DlgDefLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes.clear();
    MessageSetObserver(Record);
    s->varStore = VarStoreCreate();
    dir = MakeTempDir("kovdlg");
    // The first directory on the path does not exist, so the search has to pass over it and go on
    // to the one after the ';'.
    VarSetValue(s, "ZPATH.DIALOGS", (dir / "none").string() + ";" + dir.string());
  }
  void TearDown() override {
    MessageSetObserver(nullptr);
    delete s;
    std::filesystem::remove_all(dir);
  }
  // Binary mode writes "\r\n" exactly as given on every platform. The temporary stream is closed
  // at the end of the statement, so the file is complete before a test loads it.
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file, std::ios::binary) << text; }

  Session* s = new Session{};
  std::filesystem::path dir;
};

TEST_F(DlgDefLoadTest, ReadsTheFileFoundOnThePath) {
  // The file name is in lower case although the dialog is asked for as ADDPATH, while the other
  // tests write upper-case names; the search has to find both.
  Write("addpath.dlg", "DIALOG { TITLE=Add }\r\nOBJ { TYPE=STATIC ROW=1 COL=1 TEXT=Hi COLOR=Pair }\r\n");
  // The definition says Pair and the variable is set as PAIR, so the session lookup must not
  // depend on case, unlike the map used by Parse.
  VarSetValue(s, "PAIR", "2,5");
  std::unique_ptr<DLGDEF> def = DlgDefLoad(s, "ADDPATH");
  ASSERT_TRUE(def);
  EXPECT_EQ(def->name, "ADDPATH");
  EXPECT_EQ(def->title, "Add");
  ASSERT_EQ(def->objects.size(), 1u);
  EXPECT_EQ(def->objects[0].foreground, 2);
  EXPECT_EQ(def->objects[0].background, 5);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(DlgDefLoadTest, ShowsEveryFaultInAMessageBox) {
  EXPECT_FALSE(DlgDefLoad(s, "MISSING"));
  EXPECT_EQ(g_boxes, std::vector<std::string>{"Dialog definition 'MISSING.dlg' not found."});

  // Emptied between the cases so that each comparison sees only the boxes of its own load.
  g_boxes.clear();
  Write("BAD.dlg", "DIALOG {}\nOBJ { TYPE=STATIC }\n");
  EXPECT_FALSE(DlgDefLoad(s, "BAD"));
  // One box for each fault, in the order the parser lists them, not one box with all of them.
  EXPECT_EQ(g_boxes, (std::vector<std::string>{"Dialog BAD: OBJECT 1 column invalid, 0",
                                               "Dialog BAD: OBJECT 1 row invalid, 0",
                                               "Dialog BAD: OBJECT 1 width invalid, 0",
                                               "Dialog BAD: OBJECT 1 must have TEXT"}));

  g_boxes.clear();
  Write("LONG.dlg", "DIALOG { TITLE='" + std::string(300, 'x') + "' }\n");
  EXPECT_FALSE(DlgDefLoad(s, "LONG"));
  // The message gives the full path of the file that was found, which tells the user which
  // directory on the path it came from.
  EXPECT_EQ(g_boxes, std::vector<std::string>{"Dialog LONG: line 1 of " + (dir / "LONG.dlg").string() +
                                              " is longer than 255 characters"});
}

TEST_F(DlgDefLoadTest, FreeingTheCurrentDefinitionClearsTheCache) {
  Write("ONE.dlg", "DIALOG {}\nOBJ { TYPE=STATIC ROW=1 COL=1 TEXT=A }\n");
  DLGCACHE cache;
  s->dialog = &cache;
  // release() takes the definition away from the unique_ptr, which would otherwise delete it a
  // second time after DlgFree.
  DLGDEF* def = DlgDefLoad(s, "ONE").release();
  ASSERT_TRUE(def);
  cache.current = def;
  DlgFree(s, def);
  // A pointer left in current would refer to a freed definition.
  EXPECT_EQ(cache.current, nullptr);
  // The cache is a local variable and is gone before TearDown deletes the session, so the session
  // must not keep pointing to it.
  s->dialog = nullptr;
}

// ---------------------------------------------------------------------------
// Layout in dialog units

TEST(DlgLayout, PlacesObjectsInDialogUnits) {
  DlgDefResult r = Parse(
      "DIALOG }\n"
      "OBJ { TYPE=INPUT ROW=1 COL=1 WIDTH=10 VAR=I }\n"
      "OBJ { TYPE=STATIC ROW=1 COL=1 TEXT=Label }\n"
      "OBJ { TYPE=LIST ROW=2 COL=1 WIDTH=10 DEPTH=8 VAR=L }\n"
      "OBJ { TYPE=COMBO ROW=3 COL=1 WIDTH=10 DEPTH=5 VAR=C }\n"
      "OBJ { TYPE=BUTTON ROW=4 COL=51 WIDTH=10 TEXT=Go DEPTH=2 }\n"
      "OBJ { TYPE=SEPARATOR ROW=5 }\n");
  ASSERT_TRUE(r.def);
  // DlgLayout writes its results into this one definition, which is laid out again and again
  // below, so each call must work from rows and columns and not from the results of the call
  // before.
  DLGDEF& d = *r.def;
  // Every font gives the same units: try a cell and a font of 7 by 13 pixels.
  for (auto [cw, ch] : {std::pair{1, 1}, std::pair{7, 13}}) {
    DlgLayout(d, cw, ch);
    struct Expect {
      int id, x, y, cx, cy;
    };
    // The numbers follow from the cells. Ids count from 32. Column 51 starts at 4 * 51 - 1 = 203
    // and row 4 at 16 * 4 - 12 = 52. A width of 10 is 40 units. The LIST is 16 * 8 - 4 = 124 high,
    // but a BUTTON of depth 2 is 2 * 12 = 24.
    const Expect expected[] = {
        {32, 3, 4, 40, 12},    // INPUT at row 1, column 1
        {33, 3, 6, 20, 12},    // a STATIC there sits 2 lower
        {34, 3, 20, 40, 124},  // a LIST of 8 rows
        {35, 3, 36, 40, 12},   // a COMBO takes one row
        {36, 203, 52, 40, 24},
        {37, 0, 68, 249, 12},  // a SEPARATOR spans the dialog
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
      const DLGOBJ& o = d.objects[i];
      const Expect& e = expected[i];
      // Compared as vectors so that a failure prints all five numbers of the object together.
      EXPECT_EQ((std::vector<int>{o.id, o.x, o.y, o.cx, o.cy}), (std::vector<int>{e.id, e.x, e.y, e.cx, e.cy}))
          << "object " << i + 1 << " font " << cw << "x" << ch;
    }
    // The last column is 60: 4 * 60 + 9. The LIST's bottom edge is 143.
    EXPECT_EQ(d.width, 249);
    // The LIST sets the height, not the last row: 143 + 8 = 151.
    EXPECT_EQ(d.height, 151);
  }
  // A dialog that must fill a larger area grows, its separators with it.
  DlgLayout(d, 1, 1, 300, 50);
  // The last two arguments are a least width and height, each applied on its own: 300 is more than
  // 249 and wins, while 50 is less than 151 and changes nothing.
  EXPECT_EQ(d.width, 300);
  EXPECT_EQ(d.height, 151);
  EXPECT_EQ(d.objects[5].cx, 300);
  DlgLayout(d, 1, 1, 0, 200);
  // Back to 249 after the 300 of the call before, so a layout does not build on an earlier, larger
  // size.
  EXPECT_EQ(d.width, 249);
  EXPECT_EQ(d.height, 200);
}

// A cell is 4 units wide and 8 high. Adding half the cell size before dividing rounds to the
// nearest unit: 5 pixels of a 13 high cell are 40 / 13, a little over 3, and give 3.
TEST(DlgUnits, FromCells) {
  EXPECT_EQ(DlgCellsToUnitsX(8, 8), 4);
  EXPECT_EQ(DlgCellsToUnitsY(16, 16), 8);
  EXPECT_EQ(DlgCellsToUnitsX(3, 7), 2);   // 12 + 3 = 15, / 7
  EXPECT_EQ(DlgCellsToUnitsY(5, 13), 3);  // 40 + 6 = 46, / 13
  EXPECT_EQ(DlgCellsToUnitsX(0, 1), 0);
}

}  // namespace
