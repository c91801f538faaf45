/*
 * Plays a written script of timed input into the game. A regular file is parsed whole into a list
 * of steps before the run, while a named pipe is read a little on each frame and its lines are
 * inserted as they arrive. Each frame, Feed takes new pipe lines, sends the parts of a running
 * drag that are due, and then runs the due steps in order, pushing pointer, key and text events
 * into the input. A wait holds back the steps behind it and shifts their times by its delay. The
 * first error is kept and ends the playing for good.
 */
#include "app/script_player.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/graphic.h"
#include "platform/render/renderer.h"

namespace app {

using platform::Element;
using platform::Vec2;

namespace {
// Times are fed against game time in microseconds: a time past what that can count is refused
// (the fuzzer found that it overflowed).
constexpr int64_t MAX_MS = std::numeric_limits<int64_t>::max() / 1000 - 1;
// The screen size that script coordinates are written for, with y counted down from the top.
constexpr Vec2 REFERENCE{1080, 1920};

std::string Lower(std::string_view s) {
  std::string out(s);
  // Goes through unsigned char because tolower is undefined for negative values, which bytes above
  // 127 may be as plain char.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Returns a view into the caller's text, so that text must outlive it. The carriage return of a
// CRLF line goes too.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The steps that look an element up; FeedTo holds them until a frame has been drawn.
bool ByPath(ScriptPlayer::Step::Kind kind) {
  using Step = ScriptPlayer::Step;
  return kind == Step::Tap || kind == Step::Drag || kind == Step::Wait || kind == Step::Locate;
}

/// "UI/EndPanel/Dim" for an element, to say what a press would land on.
std::string PathOf(const Element& e) {
  std::string path = e.Name();
  for (const Element* p = e.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

/// A path as a step names it: "UI/EndPanel/Dim", or with a point of the element's rectangle
/// as fractions across and down from its top-left, "UI/EndPanel/Dim@0.5,0.95".
struct Target {
  std::string path;
  std::optional<Vec2> at;
};

std::optional<Target> ParseTarget(const std::string& text) {
  Target t;
  // The last '@' is the mark, so "a@b@0,1" names the path "a@b". Without one, mark is npos and the
  // path is the whole text.
  const size_t mark = text.rfind('@');
  t.path = text.substr(0, mark);
  if (t.path.empty()) return std::nullopt;
  if (mark == std::string::npos) return t;
  Vec2 at;
  char comma = 0, extra = 0;
  std::istringstream in(text.substr(mark + 1));
  // Reading one more character catches leftovers: "0.5,0.95,1" is refused rather than cut short.
  if (!(in >> at.x >> comma >> at.y) || comma != ',' || (in >> extra)) return std::nullopt;
  if (at.x < 0 || at.x > 1 || at.y < 0 || at.y > 1) return std::nullopt;
  t.at = at;
  return t;
}

// The current screen is searched first, so its element wins over a persistent one at the same
// path. Null when neither has it.
Element* FindElement(platform::Engine& engine, const std::string& path) {
  if (Element* e = engine.Screens().Find(path)) return e;
  return engine.Screens().Persistent().Find(path);
}

/// Where a press on the target lands, in screen pixels: its centre unless a point is given.
Vec2 PointOf(const Element& e, const Target& t) {
  if (!t.at) return platform::ScreenCenter(e);
  const platform::Rect r = e.LocalRect();
  // The fraction counts down from the top while the rectangle's y grows upwards, hence 1 - y. With
  // r.y = -100 and a height of 200, "@0.5,0.95" gives y = -100 + 0.05 * 200 = -90, just above the
  // bottom edge.
  return platform::ElementToScreen(e).Apply({r.x + t.at->x * r.w, r.y + (1 - t.at->y) * r.h});
}

bool OnScreen(platform::Engine& engine, Vec2 p) {
  const Vec2 size = engine.GetBackend().ScreenSize();
  return p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y;
}

/// Shown to a player: active, its point on the screen, and when it takes presses, a press
/// there would reach it in the last frame drawn (it is drawn, and nothing that takes presses
/// lies over it).
bool Shows(platform::Engine& engine, const Target& t) {
  const Element* e = FindElement(engine, t.path);
  if (!e || !e->ActiveInHierarchy() || !OnScreen(engine, PointOf(*e, t))) return false;
  const auto graphics = e->GetComponentsInChildren<platform::Graphic>();
  // An element without an enabled graphic that takes presses, such as a plain label, cannot be
  // hit-tested, so being active and on the screen is enough for it.
  const bool takesPresses =
      std::any_of(graphics.begin(), graphics.end(),
                  [](const platform::Graphic* g) { return g->raycastTarget && g->Enabled(); });
  if (!takesPresses) return true;
  const Element* hit = engine.GetRenderer().Raycast(PointOf(*e, t));
  return hit && hit->IsDescendantOf(e);
}

// The default clock for the limits of waits. It is steady, so setting the system's time neither
// shortens nor stretches a limit.
int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

/// A named pipe being followed: read without blocking, whole lines at a time.
struct ScriptPlayer::Pipe {
  int fd = -1;
  std::string pending;  ///< bytes of a line not yet ended
  // Counts blank and comment lines too, so that a message names the line as it was written.
  int lines = 0;
  // The pipe owns its descriptor. The player holds it by pointer, so moving a player hands the
  // descriptor over without closing it.
  ~Pipe() {
    if (fd >= 0) ::close(fd);
  }
};

ScriptPlayer::ScriptPlayer() : clock_(SteadyMs) {}
// Defaulted here and not in the header, since destroying or moving the player needs the complete
// Pipe.
ScriptPlayer::~ScriptPlayer() = default;
ScriptPlayer::ScriptPlayer(ScriptPlayer&&) noexcept = default;
ScriptPlayer& ScriptPlayer::operator=(ScriptPlayer&&) noexcept = default;

// Names match in any letter case, and a single ASCII character stands for its lower-case code: "A"
// gives 97. Anything else gives -1, which ParseLine reports as an unknown key.
int ScriptPlayer::KeyByName(std::string_view name) {
  const std::string n = Lower(name);
  namespace keys = platform::keys;
  if (n == "backspace") return keys::Backspace;
  if (n == "tab") return keys::Tab;
  if (n == "return" || n == "enter") return keys::Return;
  if (n == "escape" || n == "esc") return keys::Escape;
  if (n == "delete" || n == "del") return keys::Delete;
  if (n == "left") return keys::Left;
  if (n == "right") return keys::Right;
  if (n == "up") return keys::Up;
  if (n == "down") return keys::DownArrow;
  // Needs a name because steps are split at blanks, so a space could not be written as itself.
  if (n == "space") return ' ';
  if (name.size() == 1 && static_cast<unsigned char>(name[0]) < 128)
    return static_cast<unsigned char>(n[0]);
  return -1;
}

// Scales each axis on its own and turns y over, as the viewport counts it from the bottom. On a
// 540 by 960 screen, the reference point (540, 480) becomes x = 540 * 540 / 1080 = 270 and y =
// (1920 - 480) * 960 / 1920 = 720.
Vec2 ScriptPlayer::ToViewport(Vec2 reference, Vec2 screen) {
  return {reference.x * screen.x / REFERENCE.x,
          (REFERENCE.y - reference.y) * screen.y / REFERENCE.y};
}

// The inverse of ToViewport: on the same 540 by 960 screen, (270, 720) goes back to (540, 480).
Vec2 ScriptPlayer::ToReference(Vec2 viewport, Vec2 screen) {
  return {viewport.x * REFERENCE.x / screen.x, REFERENCE.y - viewport.y * REFERENCE.y / screen.y};
}

std::optional<ScriptPlayer> ScriptPlayer::Load(const std::filesystem::path& file,
                                               std::string& error) {
  std::error_code ec;
  // A missing file is not an error here: its type is simply not fifo, and the attempt to open it
  // below reports it.
  if (std::filesystem::status(file, ec).type() == std::filesystem::file_type::fifo) {
    // Opened without blocking: a pipe nobody writes to yet is simply empty.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      error = "cannot read " + file.string() + ": " + std::strerror(errno);
      return std::nullopt;
    }
    ScriptPlayer player;
    player.name_ = file.string();
    player.pipe_ = std::make_unique<Pipe>();
    player.pipe_->fd = fd;
    return player;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  // Refuses an oversized file before reading any of it. When the size cannot be told, the count
  // kept in Read still applies the limit.
  if (const auto size = std::filesystem::file_size(file, ec); !ec && size > MAX_BYTES) {
    error = fmt::format("{}: {} bytes, longer than the {} MB a script may have", file.string(),
                        size, MAX_BYTES >> 20);
    return std::nullopt;
  }
  auto player = Read(in, error);
  if (!player) {
    // Read's message begins with the line number, so the two join as "file:12: reason".
    error = file.string() + ":" + error;
    return std::nullopt;
  }
  player->name_ = file.string();
  return player;
}

// Reads "time verb arguments" into step. False means a mistake, explained in why; true with empty
// set means a blank line or a comment, and step is then left untouched.
bool ScriptPlayer::ParseLine(std::string_view raw, Step& step, bool& empty, std::string& why) {
  const std::string_view line = Trim(raw);
  empty = line.empty() || line.front() == '#';
  if (empty) return true;
  auto fail = [&](const std::string& reason) {
    why = reason + " in \"" + std::string(line) + "\"";
    return false;
  };
  std::istringstream words{std::string(line)};
  std::string verb;
  // The upper bound lets FeedTo multiply the time by 1000 without overflow.
  if (!(words >> step.ms) || step.ms < 0 || step.ms > MAX_MS)
    return fail("expected a time in milliseconds");
  if (!(words >> verb))
    return fail("expected press, move, release, tap, drag, wait, locate, key or text");
  verb = Lower(verb);
  if (verb == "press" || verb == "move" || verb == "release") {
    step.kind = verb == "press" ? Step::Press : verb == "move" ? Step::Move : Step::Release;
    if (!(words >> step.reference.x >> step.reference.y)) return fail("expected x and y");
  } else if (verb == "tap" || verb == "locate") {
    step.kind = verb == "tap" ? Step::Tap : Step::Locate;
    if (!(words >> step.path)) return fail("expected an element path");
  } else if (verb == "drag") {
    step.kind = Step::Drag;
    if (!(words >> step.path >> step.target)) return fail("expected two element paths");
  } else if (verb == "wait") {
    step.kind = Step::Wait;
    step.limitMs = DEFAULT_WAIT_LIMIT_MS;
    if (!(words >> step.path)) return fail("expected an element path");
    std::string limit;
    if (words >> limit) {
      size_t used = 0;
      // stoll stops quietly at the first character that is no digit: "500ms" gives 500 with used =
      // 3, and 3 is not the word's length of 5, so it is refused. A word that makes stoll throw
      // leaves used at 0, which no word's length equals.
      try {
        step.limitMs = std::stoll(limit, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != limit.size() || step.limitMs <= 0)
        return fail("expected a limit in milliseconds, not \"" + limit + "\"");
    }
  } else if (verb == "key") {
    std::string name;
    if (!(words >> name)) return fail("expected a key");
    step.kind = Step::Key;
    step.key = KeyByName(name);
    if (step.key < 0) return fail("unknown key \"" + name + "\"");
  } else if (verb == "text") {
    step.kind = Step::Text;
    // Everything after the verb and one separating space; spaces inside are kept.
    const auto at = words.tellg();
    // The stream was made from line, so its position is also an offset into line. It is -1 when
    // the verb ended the line. In "500 text  a b" one of the two spaces is dropped and " a b" is
    // typed; blanks at the end were already trimmed.
    std::string_view rest = at < 0 ? std::string_view{} : line.substr(static_cast<size_t>(at));
    if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (rest.empty()) return fail("expected text");
    step.text = std::string(rest);
  } else {
    return fail("unknown step \"" + verb + "\"");
  }
  std::string extra;
  // A text step is left out because its stream still stands right after the verb, with the text
  // unread.
  if (step.kind != Step::Text && (words >> extra)) return fail("unexpected \"" + extra + "\"");
  // Checking the targets now is what allows Pressable and FeedTo to dereference ParseTarget's
  // result without a test.
  for (const std::string* path : {&step.path, &step.target})
    if (!path->empty() && !ParseTarget(*path))
      return fail("expected a path, or a path@x,y with x and y from 0 to 1, not \"" + *path + "\"");
  return true;
}

std::optional<ScriptPlayer> ScriptPlayer::Parse(std::string_view text, std::string& error) {
  std::istringstream in{std::string(text)};
  return Read(in, error);
}

std::optional<ScriptPlayer> ScriptPlayer::Read(std::istream& in, std::string& error) {
  ScriptPlayer player;
  int lineNo = 0;
  size_t bytes = 0;
  std::string raw;
  // A line at a time, so that a huge file is refused at the limit, never held whole.
  while (std::getline(in, raw)) {
    ++lineNo;
    // The added byte is the newline that getline removed. A last line may have none, so the test
    // below allows one byte over the limit.
    bytes += raw.size() + 1;
    if (bytes > MAX_BYTES + 1) {
      error = fmt::format("{}: the script is longer than the {} MB a script may have", lineNo,
                          MAX_BYTES >> 20);
      return std::nullopt;
    }
    Step step;
    bool empty = false;
    std::string why;
    if (!ParseLine(raw, step, empty, why)) {
      error = std::to_string(lineNo) + ": " + why;
      return std::nullopt;
    }
    if (empty) continue;
    // Steps run in the order of their times; one written out of that order is a mistake
    // (sorting it in would run the script in another order than it reads).
    if (!player.steps_.empty() && step.ms < player.steps_.back().ms) {
      error = fmt::format("{}: the time {} comes before the time {} of the step on line {}", lineNo,
                          step.ms, player.steps_.back().ms, player.steps_.back().line);
      return std::nullopt;
    }
    step.line = lineNo;
    player.steps_.push_back(std::move(step));
  }
  // getline stops in the same way at the end and on a read error; without this test a script read
  // halfway would run as if it were complete.
  if (in.bad()) {
    error = std::to_string(lineNo + 1) + ": cannot be read";
    return std::nullopt;
  }
  return player;
}

// Needs the steps from next_ on to be in order of time, and keeps them so. Steps before next_ have
// run and are not searched, so a new step never lands behind the playing position. With 100, 200
// and 200 waiting, another 200 goes after both.
void ScriptPlayer::Insert(Step step) {
  // After every step due at the same time: steps run in the order they were written.
  const auto at =
      std::upper_bound(steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end(), step.ms,
                       [](int64_t ms, const Step& s) { return ms < s.ms; });
  steps_.insert(at, std::move(step));
}

// A followed pipe is never done, since a writer may still send more.
bool ScriptPlayer::Done() const { return !pipe_ && next_ >= steps_.size() && gesture_.empty(); }

// Tells what a run that ended left undone: first a drag in progress, then the next step. Null when
// nothing is left, or when an error has already stopped the script.
std::optional<std::string> ScriptPlayer::Unfinished() const {
  if (!error_.empty()) return std::nullopt;
  if (!gesture_.empty()) return AtLine(gestureLine_, "the run ended during this drag");
  if (next_ >= steps_.size()) return std::nullopt;
  const Step& step = steps_[next_];
  // waitingSinceMs_ is set only once the wait has come due and been looked at; before that, the
  // step counts as one whose time never came.
  if (step.kind == Step::Wait && waitingSinceMs_)
    return AtLine(step.line, step.path + " had not shown when the run ended");
  return AtLine(step.line, fmt::format("the run ended before this step's time ({} ms) came",
                                       step.ms + shiftUs_ / 1000));
}

std::string ScriptPlayer::AtLine(int line, const std::string& why) const {
  return name_.empty() ? "line " + std::to_string(line) + ": " + why
                       : name_ + ":" + std::to_string(line) + ": " + why;
}

// Always returns false, so that callers can record the error and leave in one statement. Once
// error_ is set, FeedTo refuses every later call.
bool ScriptPlayer::Fail(const Step& step, const std::string& why) {
  error_ = AtLine(step.line, why);
  return false;
}

bool ScriptPlayer::ReadPipe(int64_t timeUs) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipe_->fd, buffer, sizeof buffer);
    if (n > 0) {
      pipe_->pending.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // nothing more for now (EAGAIN), or no writer at the moment (0)
  }
  // A line's time counts from its arrival, in the script's own (wait-shifted) time.
  const int64_t nowMs = (timeUs - shiftUs_) / 1000;
  // Only ended lines are taken; the start of an unfinished one stays in pending until a later
  // frame brings the rest.
  size_t end;
  while ((end = pipe_->pending.find('\n')) != std::string::npos) {
    const std::string line = pipe_->pending.substr(0, end);
    pipe_->pending.erase(0, end + 1);
    Step step;
    step.line = ++pipe_->lines;
    bool empty = false;
    std::string why;
    if (!ParseLine(line, step, empty, why)) return Fail(step, why);
    if (empty) continue;
    // Compared by subtraction because the sum itself could overflow.
    if (step.ms > MAX_MS - nowMs) return Fail(step, "expected a time in milliseconds");
    // A line "200 key a" read at timeUs 5000000 with a shift of 3000000 finds nowMs = 2000 and
    // gets the time 2200, so it runs 200 ms later, at 5200000.
    step.ms += nowMs;
    Insert(std::move(step));
  }
  return true;
}

// Gives the screen point for a step's target, or nullopt after recording through Fail why a player
// could not press there. With checkHit off, as for the end of a drag, the point must be on the
// screen but something else may cover it.
std::optional<Vec2> ScriptPlayer::Pressable(platform::Engine* engine, const Step& step,
                                            const std::string& text, bool checkHit) {
  const Target t = *ParseTarget(text);  // checked when the step was read
  if (!engine) {
    Fail(step, "no screen to find " + t.path + " on");
    return std::nullopt;
  }
  Element* e = FindElement(*engine, t.path);
  if (!e) {
    Fail(step, "no element at " + t.path);
    return std::nullopt;
  }
  if (!e->ActiveInHierarchy()) {
    Fail(step, t.path + " is hidden");
    return std::nullopt;
  }
  const Vec2 at = PointOf(*e, t);
  if (!OnScreen(*engine, at)) {
    Fail(step, "a press on " + text + " would be off the screen");
    return std::nullopt;
  }
  if (checkHit) {
    // Hits are tested against the last frame drawn, as for a player's press.
    Element* hit = engine->GetRenderer().Raycast(at);
    if (!hit || !hit->IsDescendantOf(e)) {
      Fail(step, "a press on " + text + " would land on " + (hit ? PathOf(*hit) : "nothing"));
      return std::nullopt;
    }
  }
  return at;
}

bool ScriptPlayer::Run(platform::Engine* engine, platform::Input& input, Vec2 screen, const Step& s,
                       int64_t timeUs) {
  using platform::PointerInput;
  auto onScreen = [&](const Step& step) { return ToViewport(step.reference, screen); };
  switch (s.kind) {
    case Step::Press:
      input.PushPointer({PointerInput::Down, 0, onScreen(s)});
      break;
    case Step::Move:
      input.PushPointer({PointerInput::Move, 0, onScreen(s)});
      break;
    case Step::Release:
      input.PushPointer({PointerInput::Up, 0, onScreen(s)});
      break;
    case Step::Key:
      input.PushKeyDown(s.key);
      break;
    case Step::Text:
      input.PushText(s.text);
      break;
    case Step::Tap: {
      // Both events go in at once, so a tap is pressed and released within one frame's input.
      const auto at = Pressable(engine, s, s.path, true);
      if (!at) return false;
      input.PushPointer({PointerInput::Down, 0, *at});
      input.PushPointer({PointerInput::Up, 0, *at});
      break;
    }
    case Step::Drag: {
      const auto a = Pressable(engine, s, s.path, true);
      if (!a) return false;
      // Both ends are checked before the press is sent, so a drag that cannot be done never leaves
      // the pointer down.
      const auto b = Pressable(engine, s, s.target, false);
      if (!b) return false;
      input.PushPointer({PointerInput::Down, 0, *a});
      gestureLine_ = s.line;
      // The moves reach the end point at k = DRAG_MOVES, and the release follows one step later at
      // the same place. With 4 moves, they would stand at 1/4, 2/4, 3/4 and 4/4 of the way, and
      // the fifth part would be the release.
      for (int k = 1; k <= DRAG_MOVES + 1; ++k) {
        const bool last = k > DRAG_MOVES;
        const int64_t afterUs = k * DRAG_STEP_MS * 1000;
        // Where adding the delay would overflow, the part is due at timeUs itself.
        gesture_.push_back(
            {timeUs > std::numeric_limits<int64_t>::max() - afterUs ? timeUs : timeUs + afterUs,
             last ? PointerInput::Up : PointerInput::Move,
             last ? *b : platform::Lerp(*a, *b, static_cast<float>(k) / DRAG_MOVES)});
      }
      break;
    }
    case Step::Locate: {
      const auto at = Pressable(engine, s, s.path, true);
      if (!at) return false;
      // Logged in reference coordinates, so the numbers can be used directly in a press, move or
      // release step.
      const Vec2 p = ToReference(*at, screen);
      platform::log::InfoF("Element {} at {} {}", s.path, std::lround(p.x), std::lround(p.y));
      break;
    }
    case Step::Wait:
      break;  // held in Feed
  }
  return true;
}

// The parts lie in order of time, so the first one not yet due ends the loop. After a long frame
// several are sent together, still in order.
void ScriptPlayer::RunGesture(platform::Input& input, int64_t timeUs) {
  size_t done = 0;
  while (done < gesture_.size() && gesture_[done].dueUs <= timeUs) {
    const GesturePart& part = gesture_[done++];
    input.PushPointer({static_cast<platform::PointerInput::Kind>(part.kind), 0, part.position});
  }
  gesture_.erase(gesture_.begin(), gesture_.begin() + static_cast<std::ptrdiff_t>(done));
}

bool ScriptPlayer::Feed(platform::Engine& engine, int64_t timeUs) {
  return FeedTo(&engine, engine.GetInput(), timeUs, engine.GetBackend().ScreenSize());
}

// Without an engine there are no elements: press, move, release, key and text work, while a step
// that names a path fails.
bool ScriptPlayer::Feed(platform::Input& input, int64_t timeUs, Vec2 screen) {
  return FeedTo(nullptr, input, timeUs, screen);
}

bool ScriptPlayer::FeedTo(platform::Engine* engine, platform::Input& input, int64_t timeUs,
                          Vec2 screen) {
  if (!error_.empty()) return false;
  if (pipe_ && !ReadPipe(timeUs)) return false;
  RunGesture(input, timeUs);
  // A drag holds back the steps behind it until its release has been sent, even when their times
  // have come.
  while (next_ < steps_.size() && gesture_.empty()) {
    const Step& due = steps_[next_];
    if (due.ms * 1000 > timeUs - shiftUs_) break;
    // Elements are found and hit-tested in the last frame drawn: there is none before the
    // first frame.
    if (ByPath(due.kind) && engine && engine->FrameCount() == 0) break;
    if (due.kind == Step::Wait) {
      if (!engine) return Fail(due, "no screen to wait for " + due.path + " on");
      if (!Shows(*engine, *ParseTarget(due.path))) {
        // The limit runs on clock_, not on game time, and counts from the first look that found
        // the element not showing.
        const int64_t now = clock_();
        if (!waitingSinceMs_) waitingSinceMs_ = now;
        if (now - *waitingSinceMs_ > due.limitMs)
          return Fail(due, fmt::format("{} did not show within {} ms", due.path, due.limitMs));
        // next_ stays where it is, so the same wait is looked at again on the next frame.
        break;
      }
      waitingSinceMs_.reset();
      // A wait at 1000 ms that ends at timeUs 3400000 makes the shift 2400000, so a step written
      // at 1500 runs at 3900000, still 500 ms after it. The shift is replaced, not added to, as it
      // spans the whole delay so far.
      shiftUs_ = timeUs - due.ms * 1000;  // later steps keep their distance from the wait
    }
    const Step step = steps_[next_++];
    if (!Run(engine, input, screen, step, timeUs)) return false;
  }
  return true;
}

}  // namespace app
