// A session with a variable store and the delivered dialog definitions, whose
// dialogs the tests run through the scripted DlgShow: a reply or several, the
// message boxes that come answered, and what was shown and posted read back.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogs/dialogs.h"
#include "tests/core/session_fixture.h"

class DialogFixture : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    s.varStore = VarStoreCreate();
    LoadSettings();
    VarSetValue(&s, "ZPATH.DIALOGS", KOV_SOURCE_DIR "/share/dialogs");
  }
  // The settings the dialogs start from, loaded before the dialogs' path is
  // set: none here; a fixture loads the defaults or the profile.
  virtual void LoadSettings() {}

  void TearDown() override {
    DlgScriptRemove(&s);
    DlgCacheDestroy(&s);
    SessionFixture::TearDown();
  }

  std::string Get(std::string_view name) { return std::string(VarGetValue(&s, name)); }

  // The command texts posted to the main window, oldest first.
  std::vector<std::string> Posted() {
    std::vector<std::string> out;
    for (const Msg& m : TakePosted(MsgKind::Command)) out.push_back(m.text);
    return out;
  }

  // Runs a dialog on these replies; `boxes` message boxes are answered, and
  // every reply is used. The messages shown.
  std::vector<std::string> RunScript(void (*show)(Session*), std::vector<DlgReply> replies, int boxes = 0) {
    Shown().clear();
    DlgScriptInstall(&s, std::move(replies));
    for (int i = 0; i < boxes; ++i) AnswerNextBox();
    show(&s);
    EXPECT_FALSE(AnswerUnread()) << "fewer message boxes came than expected";
    EXPECT_EQ(DlgScriptPending(&s), 0) << "replies left unused";
    return Shown();
  }
  // The same for replies written in place: one, or a list in braces (a
  // vector would take a single reply's fields for its own arguments).
  std::vector<std::string> Run(void (*show)(Session*), DlgReply reply, int boxes = 0) {
    return RunScript(show, {std::move(reply)}, boxes);
  }
  std::vector<std::string> Run(void (*show)(Session*), std::initializer_list<DlgReply> replies, int boxes = 0) {
    return RunScript(show, replies, boxes);
  }

  // The last message shown, "" when none.
  std::string Message() { return Shown().empty() ? "" : Shown().back(); }
};
