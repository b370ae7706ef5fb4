// Every dialog definition we deliver, run as a user meets it on a terminal of
// 80x24 and of 120x40: it shows whole (no control cut, none over another, none
// across the border, no scroll bar), no two of its controls share an access
// key, it starts on its FOCUS=YES object (else its first field), Tab visits
// every field, list, combo box, button and check box in object order and comes
// back to the first, Shift+Tab goes back, and the caret stays inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "core/frames.h"
#include "core/mainwnd.h"
#include "core/session.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "dialogs/dlgdef.h"
#include "dialogs/dlgrun.h"
#include "platform/backend/headless.h"
#include "platform/menu.h"

namespace fs = std::filesystem;

namespace {

using T = DlgObjType;

struct Size {
  int rows, cols;
};

// The dialogs left out of these checks, each with the reason; none at present.
const std::map<std::string, std::string> kKnownExceptions = {};

bool IsFocusable(const DLGOBJ& o) {
  return o.type == T::Input || o.type == T::List || o.type == T::Combo || o.type == T::Button ||
         o.type == T::Checkbox;
}

// The cells a label (UTF-8) shows: '&' marks its access key.
int Shown(std::string_view text) {
  std::string plain = MenuPlainText(text);
  return static_cast<int>(std::count_if(plain.begin(), plain.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

class DeliveredDialogs : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    auto b = std::make_unique<HeadlessBackend>(GetParam().rows, GetParam().cols);
    backend = b.get();
    LayerInit(std::move(b));
    WinRegisterClass({"TestMain", WinDefaultProc, 7, false});
    WinRegisterClass({"KOVProgress", ProgressWndProc, 7, false});
    s.mainWindow = WinCreate("TestMain", "", WsScreen | WsVisible, {0, 0, GetParam().rows, GetParam().cols});
    SessionMarkWindow(s.mainWindow, &s);
    ProcessSetSession(&s);
    s.varStore = VarStoreCreate();
    VarSetValue(&s, "ZPATH.DIALOGS", KOV_SOURCE_DIR "/share/dialogs");
  }
  void TearDown() override {
    DlgCacheDestroy(&s);
    FrameClearAll(&s);
    ProcessSetSession(nullptr);
    LayerTerm();
  }

  void Press(Key key, unsigned mods = 0) {
    InputEvent ev;
    ev.kind = InputEvent::Kind::Key;
    ev.key = key;
    ev.mods = mods;
    backend->Push(ev);
    ASSERT_TRUE(backend->WaitIdle());
  }

  // The object whose control (or whose combo box's field) has the focus.
  const DLGOBJ* Focused(const DLGDEF& def) {
    for (WinId f = WinGetFocus(); f; f = WinParent(f)) {
      for (const DLGOBJ& o : def.objects)
        if (o.control == f) return &o;
    }
    return nullptr;
  }
  std::string NameOf(const DLGDEF& def, const DLGOBJ* o) {
    if (!o) return "nothing";
    return "object " + std::to_string(o - def.objects.data() + 1) + " (" + (o->text.empty() ? o->var : o->text) + ")";
  }

  void CaretInside(WinId dlg, const std::string& where) {
    CaretState caret = backend->Caret();
    EXPECT_TRUE(caret.visible) << where << ": no caret shows";
    Rect r = WinScreenClientRect(dlg);
    EXPECT_TRUE(r.Contains(caret.row, caret.col)) << where << ": the caret is at " << caret.row << "," << caret.col;
  }

  void Layout(const DLGDEF& def, WinId dlg) {
    Rect client = WinClientRect(dlg);
    Rect onScreen = WinRect(dlg);
    EXPECT_TRUE(onScreen.row >= 0 && onScreen.col >= 0 && onScreen.row + onScreen.rows <= GetParam().rows &&
                onScreen.col + onScreen.cols <= GetParam().cols)
        << "the dialog leaves the screen";
    EXPECT_GE(onScreen.cols, Shown(WinGetText(dlg)) + 4) << "the title is cut";
    for (WinId c : WinChildren(dlg)) EXPECT_FALSE(WinGetId(c) < 0 && WinIsVisible(c)) << "a scroll bar shows";
    std::vector<std::pair<const DLGOBJ*, Rect>> placed;
    for (const DLGOBJ& o : def.objects) {
      if (!o.control) continue;
      Rect r = WinRect(o.control);
      if (o.type == T::Combo) r.rows = 1;  // its list drops over what is below
      const std::string name = NameOf(def, &o);
      EXPECT_TRUE(r.row >= 0 && r.col >= 0 && r.row + r.rows <= client.rows && r.col + r.cols <= client.cols)
          << name << " crosses the border";
      const std::string& text = WinGetText(o.control);
      switch (o.type) {
        case T::Static: EXPECT_LE(Shown(text), r.cols) << name << " is cut"; break;
        case T::Checkbox: EXPECT_LE(Shown(text) + 4, r.cols) << name << " is cut"; break;
        case T::Button:
          EXPECT_LE(Shown(text) + 2, r.cols) << name << " is cut";
          // Centred between its brackets without a blank more on one side.
          EXPECT_EQ((r.cols - 2 - Shown(text)) % 2, 0) << name << " reads unevenly: " << r.cols << " cells";
          break;
        default: break;
      }
      for (const auto& [other, q] : placed) {
        if (o.type == T::Separator || other->type == T::Separator) {
          if (r.row == q.row) ADD_FAILURE() << name << " shares its row with the separator " << NameOf(def, other);
          continue;
        }
        if (!RectIntersect(r, q).Empty()) ADD_FAILURE() << name << " overlaps " << NameOf(def, other);
        // Buttons side by side keep a blank between them: "[ Cancel ][ Help ]" reads as one.
        const bool buttons = o.type == T::Button && other->type == T::Button;
        if (buttons && r.row == q.row && (r.col == q.col + q.cols || q.col == r.col + r.cols))
          ADD_FAILURE() << name << " touches " << NameOf(def, other);
      }
      placed.emplace_back(&o, r);
    }
  }

  void AccessKeys(const DLGDEF& def) {
    std::map<char, std::string> seen;
    for (const DLGOBJ& o : def.objects) {
      if (!o.control || (o.type != T::Static && o.type != T::Button && o.type != T::Checkbox)) continue;
      char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(MenuMnemonic(WinGetText(o.control)))));
      if (!std::isalnum(static_cast<unsigned char>(letter))) continue;  // Alt takes letters and digits
      auto [at, fresh] = seen.emplace(letter, NameOf(def, &o));
      if (!fresh) ADD_FAILURE() << NameOf(def, &o) << " shares " << letter << " with " << at->second;
    }
  }

  void TabOrder(const DLGDEF& def, WinId dlg) {
    std::vector<const DLGOBJ*> fields;
    const DLGOBJ* start = nullptr;
    for (const DLGOBJ& o : def.objects) {
      if (!IsFocusable(o) || !o.control) continue;
      fields.push_back(&o);
      if (o.focus) start = &o;
    }
    if (fields.empty()) return;
    if (!start) start = fields.front();
    ASSERT_EQ(NameOf(def, Focused(def)), NameOf(def, start)) << "where the dialog starts";
    CaretInside(dlg, "at the start");
    std::size_t at = static_cast<std::size_t>(std::find(fields.begin(), fields.end(), start) - fields.begin());
    for (std::size_t i = 1; i <= fields.size(); ++i) {
      Press(Key::Tab);
      const DLGOBJ* want = fields[(at + i) % fields.size()];
      ASSERT_EQ(NameOf(def, Focused(def)), NameOf(def, want)) << "Tab " << i;
      CaretInside(dlg, "after Tab " + std::to_string(i));
    }
    Press(Key::Tab, ModShift);
    EXPECT_EQ(NameOf(def, Focused(def)), NameOf(def, fields[(at + fields.size() - 1) % fields.size()]))
        << "Shift+Tab";
  }

  HeadlessBackend* backend = nullptr;
  Session s;
};

TEST_P(DeliveredDialogs, ShowWholeWithTheirOwnKeysAndEveryFieldInTabOrder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(KOV_SOURCE_DIR "/share/dialogs"))
    if (entry.path().extension() == ".dlg") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  ASSERT_GT(names.size(), 50u);
  for (const std::string& name : names) {
    if (kKnownExceptions.contains(name)) continue;
    SCOPED_TRACE(name + " at " + std::to_string(GetParam().cols) + "x" + std::to_string(GetParam().rows));
    std::thread program([&] { DlgShow(&s, name); });
    ASSERT_TRUE(backend->WaitIdle());
    DLGCACHE* cache = DlgCacheOf(&s);
    DLGDEF* def = cache && !cache->running.empty() ? cache->running.back() : nullptr;
    if (!def || !def->window) {
      ADD_FAILURE() << "the dialog did not show";
    } else {
      Layout(*def, def->window);
      AccessKeys(*def);
      TabOrder(*def, def->window);
    }
    // Esc closes it (or the message box that came instead).
    InputEvent esc;
    esc.kind = InputEvent::Kind::Key;
    esc.key = Key::Escape;
    backend->Push(esc);
    program.join();
    FrameClearAll(&s);
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, DeliveredDialogs, ::testing::Values(Size{24, 80}, Size{40, 120}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.cols) + "x" + std::to_string(info.param.rows);
                         });

}  // namespace
