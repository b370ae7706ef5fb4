// A headless screen with a host window that logs what its controls tell it,
// and helpers that type keys and use the mouse as a person would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/headless.h"
#include "platform/controls.h"
#include "platform/window.h"

class ControlTest : public ::testing::Test {
 public:
  static inline std::vector<std::string> log;
  static inline HeadlessBackend* screen = nullptr;

 protected:
  WinId host = 0;

  // The host logs commands ("cmd <id> <code>"), scroll messages ("scroll <code>
  // <pos>"), and keys that reach it ("key <n>", "key <n> char <c>" for a key
  // that types a character, "keyup <n>").
  static long HostProc(WinId win, Msg& m) {
    switch (m.kind) {
      case MsgKind::Command: log.push_back("cmd " + std::to_string(m.id) + " " + std::to_string(m.param)); return 0;
      case MsgKind::Scroll: log.push_back("scroll " + std::to_string(m.id) + " " + std::to_string(m.param)); return 0;
      case MsgKind::KeyDown:
        log.push_back("key " + std::to_string(static_cast<int>(m.key)) +
                      (m.ch ? " char " + std::to_string(m.ch) : std::string()));
        return 0;
      case MsgKind::KeyUp: log.push_back("keyup " + std::to_string(static_cast<int>(m.key))); return 0;
      default: return WinDefaultProc(win, m);
    }
  }

  void SetUp() override {
    auto b = std::make_unique<HeadlessBackend>(24, 80);
    screen = b.get();
    LayerInit(std::move(b));
    log.clear();
    WinRegisterClass({"Host", HostProc, ClrLightGrey, false});
    host = WinCreate("Host", "", WsScreen | WsVisible, {0, 0, 24, 80});
  }
  void TearDown() override {
    LayerTerm();
    screen = nullptr;
  }

  static void Press(Key k, unsigned mods = 0) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = k;
    e.mods = mods;
    screen->Push(e);
  }
  // A key let go, where the terminal reports it.
  static void Release(Key k, unsigned mods = 0) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyUp;
    e.key = k;
    e.mods = mods;
    screen->Push(e);
  }
  static void Type(std::u32string_view text) {
    for (char32_t c : text) {
      InputEvent e;
      e.kind = InputEvent::Kind::Char;
      e.ch = c;
      screen->Push(e);
    }
  }
  static void Mouse(InputEvent::Kind kind, int row, int col, unsigned mods = 0, int button = 1) {
    InputEvent e;
    e.kind = kind;
    e.row = row;
    e.col = col;
    e.button = button;
    e.mods = mods;
    screen->Push(e);
  }
  static void Click(int row, int col, unsigned mods = 0) {
    Mouse(InputEvent::Kind::MouseDown, row, col, mods);
    Mouse(InputEvent::Kind::MouseUp, row, col, mods);
  }
  static void Run() { MsgLoopDrain(); }
  // A screen row, or the cells [col, col + n) of it, as UTF-8.
  static std::string Row(int row) { return screen->ScreenLines()[row]; }
  static std::string Cells(int row, int col, int n) {
    std::u32string cells;
    for (int c = col; c < col + n; ++c) cells += screen->CellAt(row, c).ch;
    std::string out;
    for (char32_t ch : cells) Utf8Append(out, ch);
    return out;
  }
  static int Count(std::string_view entry) {
    int n = 0;
    for (const std::string& l : log) n += l == entry;
    return n;
  }
};
