/*
 * Stands in for a terminal by keeping the screen, input queue, title and clipboard in memory, all
 * guarded by mu_. The program's thread draws through Present and takes events through WaitEvent,
 * while another thread queues events with Push and reads copies of the state. The two meet through
 * idle_ and cv_: WaitEvent raises idle_ before it sleeps, Push lowers it, and WaitIdle waits until
 * it is set and the queue is empty.
 */
#include "platform/backend/headless.h"

#include <poll.h>

#include <chrono>

#include "platform/backend/terminalinput.h"

HeadlessBackend::HeadlessBackend(int rows, int cols) : rows_(rows), cols_(cols) { screen_.Resize(rows, cols); }

int HeadlessBackend::Rows() const {
  std::lock_guard lk(mu_);
  return rows_;
}

int HeadlessBackend::Cols() const {
  std::lock_guard lk(mu_);
  return cols_;
}

void HeadlessBackend::Present(const CellGrid& grid, const std::array<Rgb, 16>& palette, bool, const CaretState& caret) {
  std::lock_guard lk(mu_);
  // The whole grid is copied whatever its dirty flags say, so readers see a complete frame.
  screen_ = grid;
  palette_ = palette;
  caret_ = caret;
}

namespace {

bool AnyReadable(const std::vector<int>& fds) {
  std::vector<pollfd> polled;
  for (int fd : fds) polled.push_back({fd, POLLIN, 0});
  // A zero timeout keeps poll from blocking, which matters because WaitEvent calls this with mu_
  // held. Errors and hang-ups count as readable too.
  return !polled.empty() && poll(polled.data(), polled.size(), 0) > 0;
}

}  // namespace

bool HeadlessBackend::WaitEvent(InputEvent& ev, int timeoutMs) {
  std::unique_lock lk(mu_);
  // A call with timeout 0 neither marks the program idle nor looks at the watched descriptors.
  if (input_.empty() && timeoutMs != 0) {
    idle_ = true;
    cv_.notify_all();
    auto ready = [&] { return !input_.empty(); };
    // For a negative timeout this lies in the past, but that branch below never consults it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Watched descriptors are looked at every few milliseconds: the test's
    // screen has no descriptor of its own to wait on beside them.
    constexpr auto kSlice = std::chrono::milliseconds(5);
    while (!ready()) {
      if (AnyReadable(watchFds_)) {
        idle_ = false;
        ev = InputEvent{};
        ev.kind = InputEvent::Kind::Wake;
        return true;
      }
      if (timeoutMs < 0) {
        if (watchFds_.empty()) {
          // Waiting releases mu_, which lets Push in to queue the event that ends the wait.
          cv_.wait(lk, ready);
        } else {
          cv_.wait_for(lk, kSlice, ready);
        }
      } else {
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        // With descriptors watched, a timeout of 12 ms sleeps in steps to about 5, 10 and 12 ms,
        // checking them before each sleep.
        cv_.wait_until(lk, watchFds_.empty() ? deadline : std::min(deadline, now + kSlice), ready);
      }
    }
  }
  if (input_.empty()) return false;
  idle_ = false;
  ev = input_.front();
  input_.pop_front();
  // The size changes only when the event is taken, so Rows and Cols keep the old values while
  // earlier input is handled. The stored screen keeps its size until the next Present.
  if (ev.kind == InputEvent::Kind::Resize) {
    rows_ = ev.row;
    cols_ = ev.col;
  }
  return true;
}

void HeadlessBackend::SetWatchFds(const std::vector<int>& fds) {
  std::lock_guard lk(mu_);
  watchFds_ = fds;
}

void HeadlessBackend::Beep() {
  std::lock_guard lk(mu_);
  ++beeps_;
}

void HeadlessBackend::SetTitle(std::string_view utf8) {
  std::lock_guard lk(mu_);
  title_ = std::string(utf8);
}

bool HeadlessBackend::ClipboardStore(std::string_view utf8) {
  std::lock_guard lk(mu_);
  if (clipboardRefuses_) return false;
  clipboard_ = std::string(utf8);
  return true;
}

std::optional<std::string> HeadlessBackend::ClipboardLoad() {
  std::lock_guard lk(mu_);
  return clipboard_;
}

void HeadlessBackend::SetClipboardRefuses(bool refuses) {
  std::lock_guard lk(mu_);
  clipboardRefuses_ = refuses;
}

void HeadlessBackend::SetPlainKeyboard(bool plain) {
  std::lock_guard lk(mu_);
  plainKeyboard_ = plain;
}

bool HeadlessBackend::ReportsKey(Key key, unsigned mods) const {
  std::lock_guard lk(mu_);
  return !plainKeyboard_ || KeyReportNeeded(key, mods) == KeyReport::Plain;
}

void HeadlessBackend::Push(const InputEvent& ev) {
  std::lock_guard lk(mu_);
  input_.push_back(ev);
  // Lowered under the same lock that queues the event, so a WaitIdle called right after Push
  // cannot succeed on the earlier idle state.
  idle_ = false;
  cv_.notify_all();
}

void HeadlessBackend::Push(const std::vector<InputEvent>& events) {
  std::lock_guard lk(mu_);
  input_.insert(input_.end(), events.begin(), events.end());
  idle_ = false;
  cv_.notify_all();
}

void HeadlessBackend::Resize(int rows, int cols) {
  InputEvent ev;
  ev.kind = InputEvent::Kind::Resize;
  ev.row = rows;
  ev.col = cols;
  Push(ev);
}

void HeadlessBackend::Finish() {
  std::lock_guard lk(mu_);
  idle_ = true;
  // WaitIdle needs an empty queue as well as idle_, so input left unread would keep it waiting.
  input_.clear();
  cv_.notify_all();
}

bool HeadlessBackend::WaitIdle(int timeoutMs) {
  std::unique_lock lk(mu_);
  return cv_.wait_for(lk, std::chrono::milliseconds(timeoutMs), [&] { return idle_ && input_.empty(); });
}

std::vector<std::string> HeadlessBackend::ScreenLines() const {
  std::lock_guard lk(mu_);
  std::vector<std::string> lines;
  for (int r = 0; r < screen_.rows; ++r) {
    std::string line;
    for (int c = 0; c < screen_.cols; ++c) Utf8Append(line, screen_.At(r, c).ch);
    lines.push_back(std::move(line));
  }
  return lines;
}

Cell HeadlessBackend::CellAt(int row, int col) const {
  std::lock_guard lk(mu_);
  // Checked against the last frame shown, not rows_ and cols_, which may already have changed.
  // Outside it the answer is a default blank cell.
  if (row < 0 || col < 0 || row >= screen_.rows || col >= screen_.cols) return Cell{};
  return screen_.At(row, col);
}

CaretState HeadlessBackend::Caret() const {
  std::lock_guard lk(mu_);
  return caret_;
}

std::string HeadlessBackend::Title() const {
  std::lock_guard lk(mu_);
  return title_;
}

int HeadlessBackend::BeepCount() const {
  std::lock_guard lk(mu_);
  return beeps_;
}

Rgb HeadlessBackend::PaletteColor(int index) const {
  std::lock_guard lk(mu_);
  return index >= 0 && index < 16 ? palette_[index] : Rgb{};
}
