// A backend that passes everything to a headless backend the caller keeps:
// the layer owns the backend it is given, and the caller goes on pushing
// input to the screen and reading it after the program ended.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/backend/headless.h"

class SharedBackend : public Backend {
 public:
  explicit SharedBackend(std::shared_ptr<HeadlessBackend> b) : b_(std::move(b)) {}
  int Rows() const override { return b_->Rows(); }
  int Cols() const override { return b_->Cols(); }
  void Present(const CellGrid& g, const std::array<Rgb, 16>& p, bool changed, const CaretState& c) override {
    b_->Present(g, p, changed, c);
  }
  bool WaitEvent(InputEvent& ev, int timeoutMs) override { return b_->WaitEvent(ev, timeoutMs); }
  void Beep() override { b_->Beep(); }
  void SetTitle(std::string_view t) override { b_->SetTitle(t); }
  void SetWatchFds(const std::vector<int>& fds) override { b_->SetWatchFds(fds); }

 protected:
  HeadlessBackend& Shared() { return *b_; }

 private:
  std::shared_ptr<HeadlessBackend> b_;
};
