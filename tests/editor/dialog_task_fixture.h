// A task fixture on a headless screen with a main window and the delivered
// dialog definitions, whose dialogs the tests run on scripted replies.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogs/dialogs.h"
#include "task_fixture.h"

class DialogTaskFixture : public ScreenTaskFixture {
 protected:
  void SetUp() override {
    ScreenTaskFixture::SetUp();
    OpenMainWindow();
    LoadSettings();
    VarSetValue(s, "ZPATH.DIALOGS", KOV_SOURCE_DIR "/share/dialogs");
  }
  // The settings the dialogs start from, loaded before the dialogs' path is
  // set: none here; a fixture loads the defaults.
  virtual void LoadSettings() {}

  void TearDown() override {
    DlgCacheDestroy(s);
    ScreenTaskFixture::TearDown();
  }

  std::string Get(std::string_view name) { return std::string(VarGetValue(s, name)); }

  // The command texts posted to the main window, oldest first.
  std::vector<std::string> Posted() {
    std::vector<std::string> out;
    for (Msg m; WinPeek(m, s->mainWindow, MsgKind::Command, true);) out.push_back(m.text);
    return out;
  }

  // Runs a show function on scripted replies, every one of them used; the
  // messages it showed.
  std::vector<std::string> RunScript(void (*show)(Session*), std::vector<DlgReply> replies) {
    ShownMessages().clear();
    DlgScriptInstall(s, std::move(replies));
    show(s);
    EXPECT_EQ(DlgScriptPending(s), 0) << "replies left unused";
    return Messages();
  }
  // The same for replies written in place: one, or a list in braces.
  std::vector<std::string> Run(void (*show)(Session*), DlgReply reply) { return RunScript(show, {std::move(reply)}); }
  std::vector<std::string> Run(void (*show)(Session*), std::initializer_list<DlgReply> replies) {
    return RunScript(show, replies);
  }
};
