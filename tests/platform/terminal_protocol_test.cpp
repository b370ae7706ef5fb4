// The fuller keyboards some terminals offer: kitty's keyboard protocol and
// xterm's modifyOtherKeys, as sequences of input and the events they become,
// and the answers that tell which one a terminal has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/terminalinput.h"

namespace {

using Kind = InputEvent::Kind;

struct Event {
  Kind kind;
  Key key;
  char32_t ch;
  unsigned mods;
};

std::string Describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events) {
    out += "{kind " + std::to_string(static_cast<int>(e.kind)) + " key " + std::to_string(static_cast<int>(e.key)) +
           " ch " + std::to_string(static_cast<int>(e.ch)) + " mods " + std::to_string(e.mods) + "} ";
  }
  return out;
}

void Check(const char* seq, const std::vector<Event>& want) {
  std::vector<InputEvent> got = TerminalSequenceEvents(seq);
  ASSERT_EQ(got.size(), want.size()) << seq << ": " << Describe(got);
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].kind, want[i].kind) << seq << " #" << i;
    EXPECT_EQ(got[i].key, want[i].key) << seq << " #" << i;
    EXPECT_EQ(got[i].ch, want[i].ch) << seq << " #" << i;
    EXPECT_EQ(got[i].mods, want[i].mods) << seq << " #" << i;
  }
}

constexpr unsigned kRight = ModCtrl | ModRightCtrl;
constexpr Key F(int n) { return static_cast<Key>(static_cast<int>(Key::F1) + n - 1); }

TEST(TerminalKittyKeyboard, KeysThatPlainTerminalsCannotTell) {
  struct Case {
    const char* seq;
    std::vector<Event> events;
  } cases[] = {
      {"[13u", {{Kind::Key, Key::Enter, 0, 0}}},
      {"[13;5u", {{Kind::Key, Key::Enter, 0, ModCtrl}}},
      {"[13;2u", {{Kind::Key, Key::Enter, 0, ModShift}}},
      {"[57414u", {{Kind::Key, Key::KeypadEnter, 0, 0}}},
      {"[57414;5u", {{Kind::Key, Key::KeypadEnter, 0, ModCtrl}}},
      {"[57414;129u", {{Kind::Key, Key::KeypadEnter, 0, 0}}},  // Num Lock is no modifier of ours
      {"[57448;5u", {{Kind::Key, Key::Control, 0, kRight}}},
      {"[57448;5:2u", {{Kind::Key, Key::Control, 0, kRight}}},  // held: repeats
      {"[57448;1:3u", {{Kind::KeyUp, Key::Control, 0, kRight}}},
      {"[57442;5u", {{Kind::Key, Key::Control, 0, ModCtrl}}},
      {"[57442;1:3u", {{Kind::KeyUp, Key::Control, 0, ModCtrl}}},
      {"[9u", {{Kind::Key, Key::Tab, 0, 0}}},
      {"[9;2u", {{Kind::Key, Key::Tab, 0, ModShift}}},
      {"[27u", {{Kind::Key, Key::Escape, 0, 0}}},
      {"[127u", {{Kind::Key, Key::Backspace, 0, 0}}},
      {"[127;1:3u", {{Kind::KeyUp, Key::Backspace, 0, 0}}},
      {"[13;1:3u", {{Kind::KeyUp, Key::Enter, 0, 0}}},
      {"[57376u", {{Kind::Key, F(1), 0, ModShift}}},  // F13: Shift+F1
      {"[57417;2u", {{Kind::Key, Key::Left, 0, ModShift}}},  // the keypad's arrows without Num Lock
      {"[57426u", {{Kind::Key, Key::Delete, 0, 0}}},
      {"[57363u", {{Kind::Key, Key::Menu, 0, 0}}},
      // The other modifier keys alone, and the lock keys, are nothing to the editor.
      {"[57441;2u", {}},
      {"[57443;3u", {}},
      {"[57358u", {}},
  };
  for (const Case& c : cases) Check(c.seq, c.events);
}

TEST(TerminalKittyKeyboard, TypedKeysBecomeCharactersAsPlainTerminalsGiveThem) {
  struct Case {
    const char* seq;
    std::vector<Event> events;
  } cases[] = {
      {"[97;;97u", {{Kind::Char, Key::None, U'a', 0}}},
      {"[97:65;2;65u", {{Kind::Char, Key::None, U'A', 0}}},
      {"[49:33;2;33u", {{Kind::Char, Key::None, U'!', 0}}},
      {"[233;;233u", {{Kind::Char, Key::None, U'\u00E9', 0}}},
      {"[97;;101:769u", {{Kind::Char, Key::None, U'e', 0}, {Kind::Char, Key::None, U'\u0301', 0}}},
      {"[97;1:2;97u", {{Kind::Char, Key::None, U'a', 0}}},  // held: typed again
      {"[97;1:3u", {}},                                       // let go: typed once only
      {"[32;;32u", {{Kind::Char, Key::None, U' ', 0}}},
      // Without the text reported: the key, shifted as reported or by its case.
      {"[97u", {{Kind::Char, Key::None, U'a', 0}}},
      {"[97;2u", {{Kind::Char, Key::None, U'A', 0}}},
      {"[49:33;2u", {{Kind::Char, Key::None, U'!', 0}}},
      // Ctrl+letter is its control code, Alt+key a key, as the plain keys come.
      {"[97;5u", {{Kind::Char, Key::None, 1, ModCtrl}}},
      {"[122;6u", {{Kind::Char, Key::None, 26, ModCtrl}}},
      {"[32;5u", {{Kind::Char, Key::None, U' ', ModCtrl}}},
      {"[102;3u", {{Kind::Key, KeyLetter('F'), 0, ModAlt}}},
      {"[102;4u", {{Kind::Key, KeyLetter('F'), 0, ModAlt | ModShift}}},
      {"[97;7u", {{Kind::Key, KeyLetter('A'), 0, ModCtrl | ModAlt}}},
      {"[51;3u", {{Kind::Key, KeyLetter('3'), 0, ModAlt}}},
      {"[32;3u", {{Kind::Key, Key::Space, 0, ModAlt}}},
      {"[49;5u", {}},     // Ctrl+1 means nothing
      {"[45;3u", {}},     // nor does Alt+minus
      {"[97;;27u", {}},   // text that is no character is not typed
      {"[97;;128u", {}},
  };
  for (const Case& c : cases) Check(c.seq, c.events);
}

TEST(TerminalKittyKeyboard, CursorAndFunctionKeysWithEventTypes) {
  struct Case {
    const char* seq;
    std::vector<Event> events;
  } cases[] = {
      {"[1;1:3A", {{Kind::KeyUp, Key::Up, 0, 0}}},
      {"[1;5:2C", {{Kind::Key, Key::Right, 0, ModCtrl}}},
      {"[5;1:3~", {{Kind::KeyUp, Key::PageUp, 0, 0}}},
      {"[3;5~", {{Kind::Key, Key::Delete, 0, ModCtrl}}},
      {"[13~", {{Kind::Key, F(3), 0, 0}}},
      {"[13;2~", {{Kind::Key, F(3), 0, ModShift}}},
      {"[1;5P", {{Kind::Key, F(1), 0, ModCtrl}}},
      {"[1;1:3P", {{Kind::KeyUp, F(1), 0, 0}}},
      {"[24;1:3~", {{Kind::KeyUp, F(12), 0, 0}}},
  };
  for (const Case& c : cases) Check(c.seq, c.events);
}

TEST(TerminalModifyOtherKeys, Reports) {
  struct Case {
    const char* seq;
    std::vector<Event> events;
  } cases[] = {
      {"[27;5;13~", {{Kind::Key, Key::Enter, 0, ModCtrl}}},
      {"[27;2;13~", {{Kind::Key, Key::Enter, 0, ModShift}}},
      {"[27;5;9~", {{Kind::Key, Key::Tab, 0, ModCtrl}}},
      {"[27;3;127~", {{Kind::Key, Key::Backspace, 0, ModAlt}}},
      {"[27;5;97~", {{Kind::Char, Key::None, 1, ModCtrl}}},
      {"[27;2;33~", {{Kind::Char, Key::None, U'!', 0}}},
      {"[27;3;120~", {{Kind::Key, KeyLetter('X'), 0, ModAlt}}},
      {"[27;5;49~", {}},
      // The other report form of the same.
      {"[13;5u", {{Kind::Key, Key::Enter, 0, ModCtrl}}},
  };
  for (const Case& c : cases) Check(c.seq, c.events);
}

TEST(TerminalSequences, MalformedAndForeignSequencesAreDropped) {
  const char* dropped[] = {
      "[u",               // restore cursor, not a key
      "[1;2;3;4;5u",      // too many fields
      "[97:65:97:1u",     // too many parts of the key
      "[13:1;5u:",        // not a sequence that ends in a key
      "[1;1:3:4A",        // too many parts of the modifiers
      "[5:1~",            // parts where there are none
      "[27;5~",           // modifyOtherKeys without its code
      "[99999999999u",
      "[-1u",
      "[?1u",             // answers are no keys
      "[>1u",
      "[1;5;7A",
  };
  for (const char* seq : dropped) EXPECT_TRUE(TerminalSequenceEvents(seq).empty()) << seq;
}

TEST(TerminalReplies, WhichKeyboardTheTerminalHas) {
  struct Case {
    const char* seq;
    TerminalReply reply;
  } cases[] = {
      {"[?0u", TerminalReply::KeyboardFlags},
      {"[?31u", TerminalReply::KeyboardFlags},
      {"[?62;22c", TerminalReply::DeviceAttributes},
      {"[?6c", TerminalReply::DeviceAttributes},
      {"[?64;1;2;6;9;15;16;17;18;21;22;28c", TerminalReply::DeviceAttributes},
      {"[?1;2u", TerminalReply::None},
      {"[0u", TerminalReply::None},
      {"[62;22c", TerminalReply::None},
      {"[13;5u", TerminalReply::None},
      {"[?1;2c", TerminalReply::DeviceAttributes},
      {"[?1x2c", TerminalReply::None},
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalParseReply(c.seq), c.reply) << c.seq;
}

// Which keyboard report a key needs before it can be a setting's key.
TEST(TerminalReplies, WhatAKeyNeedsToBeReported) {
  struct Case {
    Key key;
    unsigned mods;
    KeyReport needed;
  } cases[] = {
      {Key::Enter, 0, KeyReport::Plain},
      {Key::KeypadEnter, 0, KeyReport::Plain},
      {Key::Enter, ModCtrl, KeyReport::OtherKeys},
      {Key::KeypadEnter, ModCtrl, KeyReport::OtherKeys},
      {Key::Control, ModCtrl | ModRightCtrl, KeyReport::Kitty},
      {Key::F1, ModCtrl, KeyReport::Plain},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyReportNeeded(c.key, c.mods), c.needed) << static_cast<int>(c.key);
}

}  // namespace
