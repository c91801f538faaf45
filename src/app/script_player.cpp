#include "app/script_player.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/input/input.h"

namespace app {

using platform::Vec2;

namespace {

constexpr int64_t MAX_MS = std::numeric_limits<int64_t>::max() / 1000 - 1;
constexpr Vec2 REFERENCE{1080, 1920};

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}
}  // namespace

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
  if (n == "space") return ' ';
  if (name.size() == 1 && static_cast<unsigned char>(name[0]) < 128)
    return static_cast<unsigned char>(n[0]);
  return -1;
}

Vec2 ScriptPlayer::ToViewport(Vec2 reference, Vec2 screen) {
  return {reference.x * screen.x / REFERENCE.x,
          (REFERENCE.y - reference.y) * screen.y / REFERENCE.y};
}

std::optional<ScriptPlayer> ScriptPlayer::Load(const std::filesystem::path& file,
                                               std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto player = Parse(text.str(), error);
  if (!player) error = file.string() + ":" + error;
  return player;
}

std::optional<ScriptPlayer> ScriptPlayer::Parse(std::string_view text, std::string& error) {
  ScriptPlayer player;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;

    auto fail = [&](const std::string& why) {
      error = std::to_string(lineNo) + ": " + why + " in \"" + std::string(line) + "\"";
      return std::nullopt;
    };
    std::istringstream words{std::string(line)};
    Step step;
    std::string verb;
    // Fed against game time in microseconds: a time past what that can count is refused (the
    // fuzzer found that it overflowed).
    if (!(words >> step.ms) || step.ms < 0 || step.ms > MAX_MS)
      return fail("expected a time in milliseconds");
    if (!(words >> verb)) return fail("expected press, move, release, key or text");
    verb = Lower(verb);
    if (verb == "press" || verb == "move" || verb == "release") {
      step.kind = verb == "press" ? Step::Press : verb == "move" ? Step::Move : Step::Release;
      if (!(words >> step.reference.x >> step.reference.y)) return fail("expected x and y");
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
      std::string_view rest = at < 0 ? std::string_view{} : line.substr(static_cast<size_t>(at));
      if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      if (rest.empty()) return fail("expected text");
      step.text = std::string(rest);
    } else {
      return fail("unknown step \"" + verb + "\"");
    }
    std::string extra;
    if (step.kind != Step::Text && (words >> extra)) return fail("unexpected \"" + extra + "\"");
    player.steps_.push_back(std::move(step));
  }
  std::stable_sort(player.steps_.begin(), player.steps_.end(),
                   [](const Step& a, const Step& b) { return a.ms < b.ms; });
  return player;
}

void ScriptPlayer::Feed(platform::Input& input, int64_t timeUs, Vec2 screen) {
  using platform::PointerInput;
  while (next_ < steps_.size() && steps_[next_].ms * 1000 <= timeUs) {
    const Step& s = steps_[next_++];
    switch (s.kind) {
      case Step::Press:
        input.PushPointer({PointerInput::Down, 0, ToViewport(s.reference, screen)});
        break;
      case Step::Move:
        input.PushPointer({PointerInput::Move, 0, ToViewport(s.reference, screen)});
        break;
      case Step::Release:
        input.PushPointer({PointerInput::Up, 0, ToViewport(s.reference, screen)});
        break;
      case Step::Key:
        input.PushKeyDown(s.key);
        break;
      case Step::Text:
        input.PushText(s.text);
        break;
    }
  }
}

}  // namespace app
