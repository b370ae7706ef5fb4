// The session registry shared by the processes of one program file.
#include "core/registry.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "platform/ipc.h"
#include "platform/menu.h"
#include "platform/os.h"
#include "platform/termwindows.h"

namespace {

constexpr std::string_view kVersion = "4.5";
constexpr std::string_view kBuild = "899";
constexpr std::string_view kHistoryPrimer = "pcmd history not fully primed";
constexpr int kHistoryBufferBase = static_cast<int>(offsetof(RegistryBlock, historyBuffers));
constexpr int kHistoryBufferSize = 256;
constexpr int kWindowMenuFirst = IdNumber(CommandId::SessionFirst);
constexpr int kRecentFileMenuFirst = IdNumber(CommandId::RecentFirst);
// Process ids stay below this (the system's largest pid_max).
constexpr std::int32_t kProcessIdMax = 4194304;
// Datagrams taken from the socket at one wake; more wait for the next.
constexpr int kRequestsPerWake = 64;

// Views by the descriptor of their socket, for the loop's callback. Defined
// before the process's view so that it is still there when that view goes.
std::map<int, SessionRegistry*> g_viewsBySocket;
std::unique_ptr<SessionRegistry> g_view;

// Every change of the block, and every read of more than one number, is made
// holding the lock file; the public functions take it, the helpers below
// that end in Locked expect it taken. Whatever another process left in the
// block is mended as the lock is taken.
class Locked {
 public:
  explicit Locked(const SessionRegistry* r) : r_(r) {
    if (r_->lockFd >= 0 && r_->lockDepth++ == 0) {
      LockFileAcquire(r_->lockFd);
      RegistryBlockMend(*r_->block);
    }
  }
  ~Locked() {
    if (r_->lockFd >= 0 && --r_->lockDepth == 0) LockFileRelease(r_->lockFd);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  const SessionRegistry* r_;
};

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Hex(std::uint64_t v) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<size_t>(i)] = kDigits[v & 15];
  return out;
}

int CountOf(const RegistryBlock* b) { return std::clamp(b->count, 0, kRegistrySlots); }

// Slots 0 .. count-1 hold the sessions in the order they came, without gaps.
void CompactLocked(RegistryBlock* b) {
  int to = 0;
  for (int from = 0; from < kRegistrySlots; ++from) {
    if (b->slots[from].window == 0) continue;
    if (from != to) b->slots[to] = b->slots[from];
    ++to;
  }
  for (int i = to; i < kRegistrySlots; ++i) b->slots[i] = SessionSlot{};
  b->count = to;
}

int IndexOfNumberLocked(const RegistryBlock* b, int number) {
  if (number <= 0) return -1;
  for (int i = 0; i < kRegistrySlots; ++i) {
    if (b->slots[i].window != 0 && b->slots[i].number == number) return i;
  }
  return -1;
}

// Open marks of sessions that hold no slot any more are cleared; so are the
// entries after the end of the list.
void ClearOrphanMarksLocked(RegistryBlock* b) {
  bool ended = false;
  for (RecentFileEntry& e : b->recentFiles) {
    ended = ended || e.path[0] == 0;
    if (ended) {
      e = RecentFileEntry{};
      continue;
    }
    std::int32_t mark = e.open;
    bool kept = mark > 0 ? IndexOfNumberLocked(b, mark) >= 0 : mark >= -kProcessIdMax;
    if (!kept) e.open = 0;
  }
}

// Frees the slots of processes that are gone, and the open marks they left;
// the number of slots freed.
int PurgeLocked(RegistryBlock* b) {
  int freed = 0;
  for (SessionSlot& slot : b->slots) {
    if (slot.window != 0 && !ProcessIsAlive(slot.window, slot.sessionWord)) {
      slot = SessionSlot{};
      ++freed;
    }
  }
  CompactLocked(b);
  ClearOrphanMarksLocked(b);
  for (RecentFileEntry& e : b->recentFiles) {
    std::int32_t mark = e.open;
    if (mark < 0 && mark >= -kProcessIdMax && !ProcessIsAlive(-mark, 0)) e.open = 0;
  }
  return freed;
}

// The number after the last one given out; past kSessionNumberMax the count
// begins again at 1, passing over the numbers registered sessions hold.
int NextNumberLocked(RegistryBlock* b) {
  int n = b->lastNumber;
  do {
    n = n < 0 || n >= kSessionNumberMax ? 1 : n + 1;
  } while (IndexOfNumberLocked(b, n) >= 0);
  b->lastNumber = n;
  return n;
}

void PrimeHistoryLocked(RegistryBlock* b) {
  for (int k = 0; k < kHistoryEntries; ++k) {
    b->historyRing[k] = kHistoryBufferBase + kHistoryBufferSize * k;
    CopyToField(b->historyBuffers[k], kHistoryPrimer);
  }
}

using HistoryText = char[kHistoryBufferSize];
static_assert(sizeof(HistoryText) == sizeof(RegistryBlock::historyBuffers[0]));
static_assert(kHistoryBufferSize - 1 == kHistoryTextMax);

// The buffer (0 to 15) an offset of the ring names; -1 for one that names none.
int HistoryBufferIndex(std::int32_t offset) {
  std::int64_t rel = std::int64_t{offset} - kHistoryBufferBase;
  if (rel < 0 || rel % kHistoryBufferSize != 0 || rel / kHistoryBufferSize >= kHistoryEntries) return -1;
  return static_cast<int>(rel / kHistoryBufferSize);
}

HistoryText* HistoryBuffer(RegistryBlock* b, int k) {
  int j = HistoryBufferIndex(b->historyRing[k]);
  return j >= 0 ? &b->historyBuffers[j] : nullptr;
}

std::string HistoryEntryLocked(const RegistryBlock* b, int k) {
  const HistoryText* buf = HistoryBuffer(const_cast<RegistryBlock*>(b), k);
  return buf ? FieldText(*buf) : std::string();
}

void SetHistoryEntryLocked(RegistryBlock* b, int k, std::string_view text) {
  if (b->historyRing[0] == 0) PrimeHistoryLocked(b);
  if (HistoryText* buf = HistoryBuffer(b, k)) CopyToField(*buf, text);
}

// Removes the sockets of a block's sessions that hold no slot any more (they
// died without leaving); with a null block, every socket of the block.
void RemoveStaleSocketsLocked(const std::string& runtimeDir, const std::string& tag, const RegistryBlock* b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator it(runtimeDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string file = it->path().filename().string();
    if (!file.starts_with(tag + ".")) continue;
    std::string_view number = std::string_view(file).substr(tag.size() + 1);
    int n = number.empty() || number.size() > 7 ? 0 : TextLeadingNumber(number);
    if (std::to_string(n) != number) continue;  // the lock file, or not one of ours
    if (b && IndexOfNumberLocked(b, n) >= 0) continue;
    std::error_code fileError;
    if (it->is_socket(fileError)) fs::remove(it->path(), fileError);
  }
}

// Registers a session (see RegistryAttach); its number, 0 when all slots are taken.
int AttachLocked(SessionRegistry* r) {
  RegistryBlock* b = r->block;
  RegistryBlockMend(*b);
  PurgeLocked(b);
  if (!r->name.empty()) RemoveStaleSocketsLocked(r->runtimeDir, r->tag, b);
  // Nobody is left of the sessions that used the block (they died without
  // leaving): begin afresh, as a block made now would.
  if (CountOf(b) == 0) *b = RegistryBlock{};
  CopyToField(b->version, kVersion);
  CopyToField(b->build, kBuild);
  if (b->installDir[0] == 0) {
    std::string dir = InstallDirectoryFind();
    if (dir.size() < sizeof b->installDir) CopyToField(b->installDir, dir);
  }
  if (CountOf(b) >= kRegistrySlots) return 0;
  int number = NextNumberLocked(b);
  SessionSlot& slot = b->slots[CountOf(b)];
  slot = SessionSlot{};
  slot.window = ProcessId();
  slot.sessionWord = static_cast<std::uint32_t>(ProcessStartTime(ProcessId()));
  slot.number = number;
  b->count = CountOf(b) + 1;
  b->highestCount = std::max(b->highestCount, b->count);
  if (b->historyRing[0] == 0) PrimeHistoryLocked(b);
  return number;
}

std::string SocketPath(const SessionRegistry* r, int number) {
  return r->runtimeDir + "/" + r->tag + "." + std::to_string(number);
}

std::string LockPath(const SessionRegistry* r) { return r->runtimeDir + "/" + r->tag + ".lock"; }

// ---- requests ----

// Each request: the text that carries it over a socket, and the message the
// receiving session's main window gets for it.
struct RequestForm {
  RegistryRequest request;
  std::string_view text;
  MsgKind kind;
  int id;  // the command id of a command; 1 for an activation
};

constexpr RequestForm kRequestForms[] = {
    {RegistryRequest::WindowMenu, "340", MsgKind::Command, kCommandWindowMenu},
    {RegistryRequest::Retitle, "341", MsgKind::Command, kCommandRetitle},
    {RegistryRequest::Close, "CLOSE", MsgKind::Close, 0},
    {RegistryRequest::Activate, "ACTIVATE", MsgKind::Activate, 1},
};

const RequestForm& FormOf(RegistryRequest request) {
  for (const RequestForm& f : kRequestForms) {
    if (f.request == request) return f;
  }
  return kRequestForms[0];  // not reached: every request has its row
}

// A request for this view's own session: posted to its main window, so that it
// runs from the loop and never inside the code that asked.
bool PostOwn(SessionRegistry* r, RegistryRequest request) {
  if (!r->ownWindow || !WinExists(r->ownWindow)) return false;
  // A terminal has no window to restore or raise; inside tmux its tmux
  // window is selected. The main window then hears that it is active.
  if (request == RegistryRequest::Activate) TerminalWindowSelect();
  const RequestForm& f = FormOf(request);
  Msg m;
  m.kind = f.kind;
  m.id = f.id;
  WinPost(r->ownWindow, std::move(m));
  return true;
}

void OnSocketReady(int fd) {
  auto it = g_viewsBySocket.find(fd);
  if (it == g_viewsBySocket.end()) {
    LayerUnwatchFd(fd);
    return;
  }
  SessionRegistry* r = it->second;
  std::string text;
  // A flood of datagrams cannot keep the loop here: the rest wake it again.
  for (int taken = 0; taken < kRequestsPerWake; ++taken) {
    IpcRead got = IpcReceive(fd, text);
    if (got == IpcRead::Empty) return;
    if (got == IpcRead::Broken) {
      LayerUnwatchFd(fd);  // a socket in error would wake the loop for ever
      return;
    }
    // Anything that is not a request of ours is ignored.
    if (std::optional<RegistryRequest> request = RegistryRequestParse(text)) PostOwn(r, *request);
  }
}

void StartRequests(SessionRegistry* r) {
  if (r->name.empty() || r->ownNumber == 0) return;
  // Without a socket the session still shares the block; it only hears no requests.
  std::string error;
  r->socketPath = SocketPath(r, r->ownNumber);
  r->socketFd = IpcListen(r->socketPath, error);
  if (r->socketFd < 0) {
    r->socketPath.clear();
    return;
  }
  g_viewsBySocket[r->socketFd] = r;
  LayerWatchFd(r->socketFd, OnSocketReady);
}

void StopRequests(SessionRegistry* r) {
  if (r->socketFd < 0) return;
  LayerUnwatchFd(r->socketFd);
  g_viewsBySocket.erase(r->socketFd);
  IpcClose(r->socketFd, r->socketPath);
  r->socketFd = -1;
  r->socketPath.clear();
}

// The session numbers in slot order, after freeing the slots of the dead.
std::vector<int> LookLocked(SessionRegistry* r, int* freed) {
  int n = PurgeLocked(r->block);
  if (freed) *freed = n;
  std::vector<int> numbers;
  for (int i = 0; i < CountOf(r->block); ++i) numbers.push_back(r->block->slots[i].number);
  return numbers;
}

bool SendTo(SessionRegistry* r, int number, RegistryRequest request) {
  if (number == r->ownNumber && r->ownNumber != 0) return PostOwn(r, request);
  if (r->name.empty()) return false;
  return IpcSend(SocketPath(r, number), FormOf(request).text);
}

// After slots of dead sessions were freed, every session re-titles (its slot
// number may have changed) and rebuilds its Window menu.
void AnnounceFreed(SessionRegistry* r, const std::vector<int>& numbers) {
  for (int n : numbers) SendTo(r, n, RegistryRequest::Retitle);
  for (int n : numbers) SendTo(r, n, RegistryRequest::WindowMenu);
}

// Frees the slots of the dead; tells the others when it freed any.
std::vector<int> Look(SessionRegistry* r) {
  int freed = 0;
  std::vector<int> numbers;
  {
    Locked lock(r);
    numbers = LookLocked(r, &freed);
  }
  if (freed > 0) AnnounceFreed(r, numbers);
  return numbers;
}

void Broadcast(SessionRegistry* r, RegistryRequest request) {
  if (!r || !r->attached) return;
  std::vector<int> numbers = Look(r);
  for (int n : numbers) {
    if (n == r->ownNumber) {
      // The own window at once: start-up titles itself right after.
      if (r->ownWindow && WinExists(r->ownWindow)) WinSendCommand(r->ownWindow, FormOf(request).id);
    } else {
      SendTo(r, n, request);
    }
  }
}

void Say(const SessionRegistry* r, std::string_view text) { ShowMessage(r ? r->session : nullptr, text, MessageIn::Box); }

void SayNotShared(Session* s, const std::string& reason) {
  ShowMessage(s, "Unable to share the session registry, this session runs on its own: " + reason, MessageIn::Box);
}

bool Cooperating(const SessionRegistry* r) { return r && r->session && r->session->cooperation; }

// Stops using the shared block; the view keeps an empty private one so that
// late calls find nothing rather than freed memory.
void Unmap(SessionRegistry* r) {
  if (!r->name.empty()) {
    ShmClose(r->shm);
    r->local = std::make_unique<RegistryBlock>();
    r->block = r->local.get();
  }
  r->attached = false;
}

// Frees the own slot; the last session removes the block's name.
void Leave(SessionRegistry* r) {
  StopRequests(r);
  bool last = false;
  {
    Locked lock(r);
    RegistryBlock* b = r->block;
    PurgeLocked(b);
    int i = IndexOfNumberLocked(b, r->ownNumber);
    if (i >= 0) {
      b->slots[i] = SessionSlot{};
      CompactLocked(b);
      last = CountOf(b) == 0;
      if (last && !r->name.empty()) {
        ShmUnlink(r->name, r->shm);
        LockFileRemove(LockPath(r));
      }
    }
  }
  r->ownNumber = 0;
  r->ownWindow = 0;
  if (last) Unmap(r);
}

bool MapShared(SessionRegistry* r, const RegistryPlace& place, std::string& error) {
  if (!ShmOpen(place.name, sizeof(RegistryBlock), r->shm, error)) return false;
  r->block = static_cast<RegistryBlock*>(r->shm.data);
  r->local.reset();
  r->name = place.name;
  return true;
}

std::string DoubledAmpersands(std::string_view text, size_t max) {
  std::string out;
  for (char c : text) {
    if (out.size() + (c == '&' ? 2 : 1) > max) break;
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

template <size_t N>
void EndText(char (&field)[N]) {
  field[N - 1] = 0;
}

// Not set up (all 0), or each of the 16 buffers named once: offsets that name
// no buffer, or one named before, get the buffers nobody names.
void MendHistoryRing(RegistryBlock& b) {
  if (b.historyRing[0] == 0) {
    std::fill(std::begin(b.historyRing), std::end(b.historyRing), 0);
    return;
  }
  bool named[kHistoryEntries] = {};
  bool lost[kHistoryEntries] = {};
  for (int k = 0; k < kHistoryEntries; ++k) {
    int j = HistoryBufferIndex(b.historyRing[k]);
    lost[k] = j < 0 || named[j];
    if (!lost[k]) named[j] = true;
  }
  int free = 0;
  for (int k = 0; k < kHistoryEntries; ++k) {
    if (!lost[k]) continue;
    while (named[free]) ++free;
    named[free] = true;
    b.historyRing[k] = kHistoryBufferBase + kHistoryBufferSize * free;
  }
}

}  // namespace

// ---- reading the block ----

void RegistryBlockMend(RegistryBlock& b) {
  for (int i = 0; i < kRegistrySlots; ++i) {
    SessionSlot& slot = b.slots[i];
    if (slot.window == 0) continue;
    // A number given to an earlier slot too would let one session act on the other's slot.
    bool valid = slot.window > 0 && slot.window < kProcessIdMax && slot.number > 0 &&
                 slot.number <= kSessionNumberMax && IndexOfNumberLocked(&b, slot.number) == i;
    if (!valid) {
      slot = SessionSlot{};
      continue;
    }
    slot.minimized = slot.minimized != 0;
    slot.maximized = slot.maximized != 0;
    EndText(slot.title);
  }
  CompactLocked(&b);
  if (b.lastNumber < 0 || b.lastNumber > kSessionNumberMax) {
    b.lastNumber = 0;
    for (int i = 0; i < b.count; ++i) b.lastNumber = std::max(b.lastNumber, b.slots[i].number);
  }
  b.highestCount = std::clamp(b.highestCount, b.count, kRegistrySlots);
  MendHistoryRing(b);
  for (auto& text : b.historyBuffers) EndText(text);
  for (RecentFileEntry& e : b.recentFiles) EndText(e.path);
  ClearOrphanMarksLocked(&b);
  b.placementX = std::clamp(b.placementX, -kPlacementMax, kPlacementMax);
  b.placementY = std::clamp(b.placementY, -kPlacementMax, kPlacementMax);
  b.placementWidth = std::clamp(b.placementWidth, 0, kPlacementMax);
  b.placementHeight = std::clamp(b.placementHeight, 0, kPlacementMax);
  b.placementMaximized = b.placementMaximized != 0;
  b.placementValid = b.placementValid != 0;
  EndText(b.version);
  EndText(b.build);
  EndText(b.installDir);
  // Profiles and macros are read from under it: only a full path will do.
  if (b.installDir[0] != '/') CopyToField(b.installDir, "");
  EndText(b.lastListSearch);
}

std::optional<RegistryRequest> RegistryRequestParse(std::string_view datagram) {
  for (const RequestForm& f : kRequestForms) {
    if (datagram == f.text) return f.request;
  }
  return std::nullopt;
}

// ---- the view ----

SessionRegistry::SessionRegistry() : local(std::make_unique<RegistryBlock>()) { block = local.get(); }

SessionRegistry::~SessionRegistry() {
  if (ownNumber != 0) Leave(this);
  StopRequests(this);
  if (!name.empty()) ShmClose(shm);
  LockFileClose(lockFd);
}

// ---- names and places ----

std::string RegistryBlockName(std::string_view programPath, unsigned uid, std::string_view installKey) {
  std::string mangled(programPath);
  for (char& c : mangled) {
    if (c == '/' || c == '\\' || c == ':' || c == '.' || c == ' ') c = '_';
  }
  std::string prefix = "/kov45l-" + std::to_string(uid);
  std::string suffix = installKey.empty() ? "" : "-" + Hex(Fnv1a(installKey));
  // A name is one file name of at most 255 characters after its '/'.
  constexpr size_t kNameMax = 255;
  if (prefix.size() + mangled.size() + suffix.size() - 1 > kNameMax) {
    prefix += "-" + Hex(Fnv1a(programPath));
    mangled = mangled.substr(mangled.size() - 150);
  }
  return prefix + mangled + suffix;
}

RegistryPlace RegistryDefaultPlace(std::string& error) {
  RegistryPlace place;
  place.runtimeDir = IpcRuntimeDirectory(error);
  if (place.runtimeDir.empty()) return place;
  std::string installKey;
  if (auto env = OsGetEnv("KOVLE45"); env && !env->empty()) installKey = *env;
  place.name = RegistryBlockName(OsProgramPath(), ProcessUserId(), installKey);
  return place;
}

std::string InstallDirectoryFind() {
  if (auto env = OsGetEnv("KOVLE45"); env && !env->empty()) {
    std::string dir = *env;
    while (dir.size() > 1 && dir.ends_with('/')) dir.pop_back();
    return dir;
  }
  std::string prog = OsProgramPath();
  size_t cut = prog.rfind('/');
  if (cut != std::string::npos && cut > 0) {
    size_t up = prog.rfind('/', cut - 1);
    if (up != std::string::npos) return up == 0 ? "/" : prog.substr(0, up);
  }
  return "/opt/kov45l";
}

// ---- attaching and leaving ----

std::unique_ptr<SessionRegistry> RegistryAttachAt(Session* s, const RegistryPlace& place) {
  auto r = std::make_unique<SessionRegistry>();
  r->session = s;
  std::string error;
  bool shared = false;
  if (!place.name.empty()) {
    r->runtimeDir = place.runtimeDir;
    r->tag = Hex(Fnv1a(place.name));
    r->lockFd = LockFileOpenHeld(LockPath(r.get()), error);
  }
  if (r->lockFd >= 0) {
    // One lock from opening to registering: the last session to leave removes
    // the block and the lock file under the same lock, so nobody registers in
    // a removed block.
    shared = MapShared(r.get(), place, error);
    if (shared) {
      r->lockDepth = 1;
      r->ownNumber = AttachLocked(r.get());
      StartRequests(r.get());
      r->lockDepth = 0;
    }
    LockFileRelease(r->lockFd);
  }
  if (!shared) {
    LockFileClose(r->lockFd);
    r->lockFd = -1;
    if (!place.name.empty()) SayNotShared(s, error);
    r->ownNumber = AttachLocked(r.get());
  }
  r->attached = true;
  if (r->ownNumber == 0) {
    Say(r.get(), "Can not register any more KOV sessions, max = " + std::to_string(kRegistrySlots));
  }
  return r;
}

int RegistryAttach(Session* s) {
  g_view.reset();
  std::string error;
  RegistryPlace place = RegistryDefaultPlace(error);
  if (place.name.empty()) SayNotShared(s, error);
  g_view = RegistryAttachAt(s, place);
  // Sessions that were killed leave their blocks behind, those of other
  // installations too: the next session to start removes them.
  if (!place.runtimeDir.empty()) {
    RegistryClearAbandoned(place.runtimeDir, "/kov45l-" + std::to_string(ProcessUserId()));
  }
  return g_view->ownNumber;
}

SessionRegistry* RegistryCurrentView() { return g_view && g_view->attached ? g_view.get() : nullptr; }

int SlotSetWindow(SessionRegistry* r, WinId window, int number) {
  if (!r || number == 0 || number != r->ownNumber) return -1;
  r->ownWindow = window;
  Locked lock(r);
  return IndexOfNumberLocked(r->block, number);
}

namespace {

// The tags of the blocks whose names begin with the prefix.
std::set<std::string> BlockTags(std::string_view namePrefix) {
  std::set<std::string> tags;
  for (const std::string& name : ShmList(namePrefix)) tags.insert(Hex(Fnv1a(name)));
  return tags;
}

}  // namespace

void RegistryClearAbandoned(const std::string& runtimeDir, std::string_view namePrefix) {
  for (const std::string& name : ShmList(namePrefix)) {
    std::string tag = Hex(Fnv1a(name));
    std::string lockPath = runtimeDir + "/" + tag + ".lock";
    std::string error;
    int lockFd = LockFileOpenHeld(lockPath, error, LockWait::No);
    if (lockFd < 0) continue;
    ShmMapping shm;
    if (ShmOpen(name, sizeof(RegistryBlock), shm, error)) {
      auto* b = static_cast<RegistryBlock*>(shm.data);
      RegistryBlockMend(*b);
      PurgeLocked(b);
      if (CountOf(b) == 0) {
        ShmUnlink(name, shm);
        RemoveStaleSocketsLocked(runtimeDir, tag, nullptr);
        LockFileRemove(lockPath);
      }
      ShmClose(shm);
    }
    LockFileClose(lockFd);
  }
  // The lock files (and sockets) of blocks that are gone: a block can go
  // without its lock file (one the system dropped, or another version's
  // that the look above could not open). Each is judged under its lock,
  // against the blocks there are then: a session may be making its block.
  const std::set<std::string> blocks = BlockTags(namePrefix);
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> orphans;
  for (fs::directory_iterator it(runtimeDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    const std::string tag = file.substr(0, file.find('.'));
    if (file != tag + ".lock" || tag.size() != 16 || tag.find_first_not_of("0123456789abcdef") != std::string::npos ||
        blocks.contains(tag))
      continue;
    orphans.push_back(tag);
  }
  for (const std::string& tag : orphans) {
    const std::string lockPath = runtimeDir + "/" + tag + ".lock";
    std::string error;
    int lockFd = LockFileOpenHeld(lockPath, error, LockWait::No);
    if (lockFd < 0) continue;
    if (!BlockTags(namePrefix).contains(tag)) {
      RemoveStaleSocketsLocked(runtimeDir, tag, nullptr);
      LockFileRemove(lockPath);
    }
    LockFileClose(lockFd);
  }
}

void RegistryDetach(SessionRegistry* r, WinId window) {
  if (!r || !r->attached) return;
  // A session without a slot, or whose main window never came, has no front to hand on.
  int i = r->ownWindow && window == r->ownWindow ? SlotIndexOfWindow(r, window) : -1;
  if (i >= 0 && RegistrySessionCount(r) > 1) {
    if (i == 0) {
      SessionSwapNext(r, window);
    } else {
      SessionSwapPrev(r, window);
    }
  }
  if (r->ownNumber != 0) Leave(r);
}

// ---- slots ----

int SlotIndexOfWindow(const SessionRegistry* r, WinId window) {
  if (!r || window == 0 || window != r->ownWindow) return -1;
  return SlotIndexOfNumber(r, r->ownNumber);
}

int SlotIndexOfNumber(const SessionRegistry* r, int number) {
  if (!r) return -1;
  Locked lock(r);
  return IndexOfNumberLocked(r->block, number);
}

Session* SlotSessionOfWindow(const SessionRegistry* r, WinId window) {
  return SlotIndexOfWindow(r, window) >= 0 ? r->session : nullptr;
}

int SlotWindow(const SessionRegistry* r, int index) {
  if (!r) return 0;
  Locked lock(r);
  return index >= 0 && index < CountOf(r->block) ? r->block->slots[index].window : 0;
}

int RegistrySessionCount(const SessionRegistry* r) {
  if (!r) return 0;
  Locked lock(r);
  return CountOf(r->block);
}

bool SlotSetTitle(SessionRegistry* r, WinId window, std::string_view title) {
  if (!r) return false;
  Locked lock(r);
  int i = SlotIndexOfWindow(r, window);
  if (i < 0) return false;
  auto& field = r->block->slots[i].title;
  const std::string before(field);
  CopyToField(field, title);
  return before != field;
}

int SlotSetMinimized(SessionRegistry* r, WinId window, bool flag) {
  if (!r) return -1;
  Locked lock(r);
  int i = SlotIndexOfWindow(r, window);
  if (i >= 0) r->block->slots[i].minimized = flag;
  return i;
}

int SlotSetMaximized(SessionRegistry* r, WinId window, bool flag) {
  if (!r) return -1;
  Locked lock(r);
  int i = SlotIndexOfWindow(r, window);
  if (i >= 0) r->block->slots[i].maximized = flag;
  return i;
}

// ---- requests ----

bool SlotPostRequest(SessionRegistry* r, int index, RegistryRequest request) {
  if (!r) return false;
  int number;
  {
    Locked lock(r);
    if (index < 0 || index >= CountOf(r->block)) return false;
    number = r->block->slots[index].number;
  }
  if (SendTo(r, number, request)) return true;
  // Nobody listens there: perhaps the session died; free its slot.
  Look(r);
  return false;
}

void RegistryBroadcastRetitle(SessionRegistry* r) { Broadcast(r, RegistryRequest::Retitle); }
void RegistryBroadcastWindowMenu(SessionRegistry* r) { Broadcast(r, RegistryRequest::WindowMenu); }

void RegistryCloseAll(SessionRegistry* r) {
  if (!r || !r->attached) return;
  for (int n : Look(r)) SendTo(r, n, RegistryRequest::Close);
}

namespace {

void Swap(SessionRegistry* r, WinId window, int step) {
  if (RegistrySessionCount(r) <= 1 || !Cooperating(r)) return;
  int i = SlotIndexOfWindow(r, window);
  if (i < 0) {
    Say(r, "Unable to get window index for session swap.");
    return;
  }
  int count = RegistrySessionCount(r);
  SessionActivateSlot(r, ((i + step) % count + count) % count);
}

}  // namespace

void SessionSwapNext(SessionRegistry* r, WinId window) { Swap(r, window, 1); }
void SessionSwapPrev(SessionRegistry* r, WinId window) { Swap(r, window, -1); }

void SessionActivateSlot(SessionRegistry* r, int index) {
  if (!r) return;
  if (index < 0 || index >= RegistrySessionCount(r)) {
    Say(r, "Session swap index out of range.");
    return;
  }
  if (index == SlotIndexOfNumber(r, r->ownNumber)) {
    // Already in front: nothing to raise.
    if (r->ownWindow && WinExists(r->ownWindow)) WinSendCommand(r->ownWindow, kCommandWindowMenu);
    return;
  }
  if (SlotPostRequest(r, index, RegistryRequest::Activate)) SlotPostRequest(r, index, RegistryRequest::WindowMenu);
}

void WindowMenuBuild(SessionRegistry* r, WinId ownWindow) {
  if (!Cooperating(r) || SlotIndexOfWindow(r, ownWindow) < 0) return;
  Menu* windowMenu = MenuGetSubmenu(WinGetMenu(ownWindow), 5);
  if (!windowMenu) return;
  Look(r);
  std::vector<std::string> titles;
  int own;
  {
    Locked lock(r);
    own = IndexOfNumberLocked(r->block, r->ownNumber);
    for (int i = 0; i < CountOf(r->block); ++i) titles.push_back(FieldText(r->block->slots[i].title));
  }
  if (!r->windowMenuSeparator) {
    MenuAppendSeparator(windowMenu);
    r->windowMenuSeparator = true;
  }
  // Every session id goes, not only those up to the highest count: a block
  // begun afresh counts from 0 again while this menu still lists the old ones.
  for (int i = 0; i < kRegistrySlots; ++i) MenuRemove(windowMenu, kWindowMenuFirst + i);
  for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
    if (titles[i].empty()) break;
    MenuAppend(windowMenu, kWindowMenuFirst + i, DoubledAmpersands(titles[i], 255));
    MenuEnable(windowMenu, kWindowMenuFirst + i, i != own);
  }
}

// ---- command history ----

void RegistryHistoryAdd(SessionRegistry* r, std::string_view text) {
  if (!r || text.size() < 2) return;
  r->historyPosition = kHistoryEntries;
  // What is kept is the first 255 characters: a long text given twice is the same entry.
  text = text.substr(0, kHistoryTextMax);
  Locked lock(r);
  RegistryBlock* b = r->block;
  if (b->historyRing[0] == 0) PrimeHistoryLocked(b);
  if (HistoryEntryLocked(b, 0) == text) return;
  std::int32_t oldest = b->historyRing[kHistoryEntries - 1];
  for (int k = kHistoryEntries - 1; k > 0; --k) b->historyRing[k] = b->historyRing[k - 1];
  b->historyRing[0] = oldest;
  SetHistoryEntryLocked(b, 0, text);
}

std::string RegistryHistoryOlder(SessionRegistry* r) {
  if (!r) return {};
  r->historyPosition = r->historyPosition < kHistoryEntries - 1 ? r->historyPosition + 1 : 0;
  return HistoryEntry(r, r->historyPosition);
}

std::string RegistryHistoryNewer(SessionRegistry* r) {
  if (!r) return {};
  r->historyPosition = r->historyPosition != 0 ? r->historyPosition - 1 : kHistoryEntries - 1;
  return HistoryEntry(r, r->historyPosition);
}

std::string HistoryEntry(const SessionRegistry* r, int k) {
  if (!r || k < 0 || k >= kHistoryEntries) return {};
  Locked lock(r);
  return HistoryEntryLocked(r->block, k);
}

void HistorySetEntry(SessionRegistry* r, int k, std::string_view text) {
  if (!r || k < 0 || k >= kHistoryEntries) return;
  Locked lock(r);
  SetHistoryEntryLocked(r->block, k, text);
}

int HistoryPosition(const SessionRegistry* r) { return r ? r->historyPosition : kHistoryEntries; }
int HistoryCapacity(const SessionRegistry*) { return kHistoryEntries; }

// ---- recent files ----

namespace {

bool FitsRecentEntry(std::string_view path) { return !path.empty() && path.size() < sizeof(RecentFileEntry::path); }

// The entries up to the first empty one.
int RecentCountLocked(const RegistryBlock* b) {
  int n = 0;
  while (n < kRecentFiles && b->recentFiles[n].path[0] != 0) ++n;
  return n;
}

}  // namespace

void RecentFileAdd(SessionRegistry* r, std::string_view path) {
  if (!r || !FitsRecentEntry(path)) return;
  Locked lock(r);
  RegistryBlock* b = r->block;
  int n = RecentCountLocked(b);
  std::vector<RecentFileEntry> list(b->recentFiles, b->recentFiles + n);
  auto found =
      std::find_if(list.begin(), list.end(), [&](const RecentFileEntry& e) { return FieldText(e.path) == path; });
  if (found == list.begin() && !list.empty()) {
    list.front().open = 0;
  } else {
    if (found != list.end()) list.erase(found);
    RecentFileEntry entry{};
    CopyToField(entry.path, path);
    list.insert(list.begin(), entry);
    if (static_cast<int>(list.size()) > kRecentFiles) list.resize(kRecentFiles);
  }
  for (int k = 0; k < kRecentFiles; ++k) {
    b->recentFiles[k] = k < static_cast<int>(list.size()) ? list[static_cast<size_t>(k)] : RecentFileEntry{};
  }
}

void RecentFileSetOpen(SessionRegistry* r, std::string_view path, bool flag) {
  if (!r) return;
  Locked lock(r);
  RegistryBlock* b = r->block;
  for (int k = 0, n = RecentCountLocked(b); k < n; ++k) {
    if (FieldText(b->recentFiles[k].path) == path) {
      b->recentFiles[k].open = !flag ? 0 : r->ownNumber != 0 ? r->ownNumber : -ProcessId();
      return;
    }
  }
}

void RecentFileSet(SessionRegistry* r, std::string_view path, int index) {
  if (!r || index < 0 || index >= kRecentFiles || (!path.empty() && !FitsRecentEntry(path))) return;
  Locked lock(r);
  RecentFileEntry& e = r->block->recentFiles[index];
  e.open = 0;
  CopyToField(e.path, path);
}

std::string RecentFileGet(const SessionRegistry* r, int index) {
  if (!r || index < 0 || index >= kRecentFiles) return {};
  Locked lock(r);
  return FieldText(r->block->recentFiles[index].path);
}

bool RecentFileIsOpen(const SessionRegistry* r, int index) {
  if (!r || index < 0 || index >= kRecentFiles) return false;
  Locked lock(r);
  return r->block->recentFiles[index].open != 0;
}

int RecentFileCapacity(const SessionRegistry*) { return kRecentFiles; }

void RecentFileMenuBuild(SessionRegistry* r, Menu* mainMenu) {
  Menu* file = MenuGetSubmenu(mainMenu, 0);
  if (!r || !file) return;
  std::vector<RecentFileEntry> entries;
  {
    Locked lock(r);
    int n = std::min(RecentCountLocked(r->block), kRecentFileMenuItems);
    entries.assign(r->block->recentFiles, r->block->recentFiles + n);
  }
  if (!r->fileMenuSeparator) {
    MenuAppendSeparator(file);
    r->fileMenuSeparator = true;
  }
  for (int k = 0; k < kRecentFileMenuItems; ++k) MenuRemove(file, kRecentFileMenuFirst + k);
  for (int k = 0; k < static_cast<int>(entries.size()); ++k) {
    std::string text = "&" + std::to_string(k + 1) + "  " + DoubledAmpersands(FieldText(entries[k].path), 4096);
    MenuAppend(file, kRecentFileMenuFirst + k, text);
    MenuEnable(file, kRecentFileMenuFirst + k, entries[k].open == 0);
  }
}

void RecentFileMenuBuild(Session* s) {
  if (s) RecentFileMenuBuild(s->registry, SessionGetMenu(s));
}

// ---- placement, version, directories ----

namespace {

void SetNumber(SessionRegistry* r, std::int32_t RegistryBlock::*field, int v) {
  if (!r) return;
  Locked lock(r);
  r->block->*field = v;
}

int GetNumber(const SessionRegistry* r, std::int32_t RegistryBlock::*field) {
  if (!r) return 0;
  Locked lock(r);
  return r->block->*field;
}

template <size_t N>
std::string GetText(const SessionRegistry* r, char (RegistryBlock::*field)[N]) {
  if (!r) return {};
  Locked lock(r);
  return FieldText(r->block->*field);
}

}  // namespace

bool PlacementIsValid(const SessionRegistry* r) { return GetNumber(r, &RegistryBlock::placementValid) != 0; }
void PlacementSetValid(SessionRegistry* r) { SetNumber(r, &RegistryBlock::placementValid, 1); }
void PlacementSetX(SessionRegistry* r, int v) { SetNumber(r, &RegistryBlock::placementX, v); }
void PlacementSetY(SessionRegistry* r, int v) { SetNumber(r, &RegistryBlock::placementY, v); }
void PlacementSetWidth(SessionRegistry* r, int v) { SetNumber(r, &RegistryBlock::placementWidth, v); }
void PlacementSetHeight(SessionRegistry* r, int v) { SetNumber(r, &RegistryBlock::placementHeight, v); }
void PlacementSetMaximized(SessionRegistry* r, bool v) { SetNumber(r, &RegistryBlock::placementMaximized, v); }
// Clamped again where they are read: a process that writes without the lock
// may have changed them since the block was mended.
int PlacementGetX(const SessionRegistry* r) {
  return std::clamp(GetNumber(r, &RegistryBlock::placementX), -kPlacementMax, kPlacementMax);
}
int PlacementGetY(const SessionRegistry* r) {
  return std::clamp(GetNumber(r, &RegistryBlock::placementY), -kPlacementMax, kPlacementMax);
}
int PlacementGetWidth(const SessionRegistry* r) {
  return std::clamp(GetNumber(r, &RegistryBlock::placementWidth), 0, kPlacementMax);
}
int PlacementGetHeight(const SessionRegistry* r) {
  return std::clamp(GetNumber(r, &RegistryBlock::placementHeight), 0, kPlacementMax);
}
bool PlacementGetMaximized(const SessionRegistry* r) { return GetNumber(r, &RegistryBlock::placementMaximized) != 0; }

std::string RegistryGetVersion(const SessionRegistry* r) { return GetText(r, &RegistryBlock::version); }
std::string RegistryGetBuild(const SessionRegistry* r) { return GetText(r, &RegistryBlock::build); }
std::string RegistryGetInstallDir(const SessionRegistry* r) { return GetText(r, &RegistryBlock::installDir); }
std::string RegistryGetLastListSearch(const SessionRegistry* r) { return GetText(r, &RegistryBlock::lastListSearch); }

void RegistrySetLastListSearch(SessionRegistry* r, std::string_view text) {
  if (!r) return;
  if (text.size() >= sizeof(RegistryBlock::lastListSearch)) text = {};
  Locked lock(r);
  CopyToField(r->block->lastListSearch, text);
}
