// SPDX-License-Identifier: GPL-3.0-or-later
// Key script parser: turns the script text into keys (PC characters and
// scan codes) and actions, or names the position of its first fault. Leans on
// the code page 437 table for the UTF-8 characters.
#include "platform/keyboard/keyscript.h"

#include <array>
#include <utility>

#include "platform/keyboard/key_map.h"
#include "platform/video/cp437.h"

namespace vpc {
namespace {

// The modifier prefixes of a key name ({Alt+1}, {Ctrl+Enter}, {Shift+Tab}).
constexpr std::pair<std::string_view, KeyModifiers> kModifierPrefixes[] = {
    {"Shift+", {.shift = true}}, {"Ctrl+", {.ctrl = true}}, {"Alt+", {.alt = true}}};

// A braced key name: the key of the PC key table and its modifier, if the
// name has that form.
struct KeyName {
  std::string_view key;
  KeyModifiers modifiers;
};

std::optional<KeyName> SplitKeyName(std::string_view name) {
  KeyName split{name, {}};
  for (auto [prefix, modifiers] : kModifierPrefixes) {
    if (name.starts_with(prefix)) split = {name.substr(prefix.size()), modifiers};
  }
  if (!IsPcKeyName(split.key)) return std::nullopt;
  return split;
}

class Parser {
 public:
  explicit Parser(std::string_view script) : script_(script) {}

  KeyScript Run() {
    KeyScript result;
    while (pos_ < script_.size() && !error_) {
      const size_t start_chars = chars_;
      if (script_[pos_] == '{') {
        Braced(start_chars, result.steps);
      } else {
        auto ch = NextChar();
        if (!ch) break;
        if (*ch == '\n' || *ch == '\r') continue;
        if (auto key = TypedChar(*ch, start_chars))
          result.steps.push_back({ScriptStep::Kind::kKey, *key});
      }
    }
    if (error_) {
      result.steps.clear();
      result.error = std::move(error_);
    }
    return result;
  }

 private:
  // Reads one UTF-8 character, counting it.
  std::optional<char32_t> NextChar() {
    auto ch = DecodeUtf8(script_, pos_);
    if (!ch) {
      Fail(chars_, "malformed UTF-8");
      return std::nullopt;
    }
    ++chars_;
    return ch;
  }

  std::optional<std::string> TypedChar(char32_t ch, size_t at) {
    if (ch < 0x20 || ch == 0x7F) {
      Fail(at, "control character; use a key name such as {Enter} or {Tab}");
      return std::nullopt;
    }
    auto byte = UnicodeToCp437(ch);
    if (!byte) {
      Fail(at, "character not in code page 437");
      return std::nullopt;
    }
    return std::string(1, char(*byte));
  }

  void Braced(size_t start_chars, std::vector<ScriptStep>& steps) {
    ++pos_, ++chars_;  // the '{'
    if (pos_ < script_.size() && script_[pos_] == '{') {
      ++pos_, ++chars_;
      steps.push_back({ScriptStep::Kind::kKey, "{"});
      return;
    }
    const size_t close = script_.find('}', pos_);
    if (close == std::string_view::npos) {
      Fail(start_chars, "'{' without '}' (write {{ for a brace)");
      return;
    }
    const std::string_view body = script_.substr(pos_, close - pos_);
    const size_t body_chars = CountChars(body);
    if (error_) return;
    pos_ = close + 1;
    chars_ += body_chars + 1;

    const size_t colon = body.find(':');
    if (colon == std::string_view::npos) {
      if (auto key = KeyChars(body, start_chars)) steps.push_back({ScriptStep::Kind::kKey, *key});
      return;
    }
    const std::string_view action = body.substr(0, colon);
    const std::string_view argument = body.substr(colon + 1);
    if (action == "text" || action == "shot") {
      if (argument.empty()) {
        Fail(start_chars, std::string("{").append(action).append(":} needs a file name"));
        return;
      }
      steps.push_back(
          {action == "text" ? ScriptStep::Kind::kTextDump : ScriptStep::Kind::kScreenshot,
           std::string(argument)});
    } else if (action == "during") {
      if (auto key = DuringKey(argument, start_chars))
        steps.push_back({ScriptStep::Kind::kDuringKey, *key});
    } else {
      Fail(start_chars, std::string("unknown action {").append(action).append(":...}"));
    }
  }

  // The characters of a braced key name, or a fault: an unknown name (a key
  // that types a character is no key name of its own: {A}, {Space}), a
  // combination that delivers nothing, a shifted key that types a character.
  std::optional<std::string> KeyChars(std::string_view name, size_t at) {
    const std::optional<KeyName> split = SplitKeyName(name);
    KeyDelivery delivery;
    if (split) delivery = PcKeyPress(split->key, split->modifiers);
    if (!split || (split->key == name && delivery.kind != KeyDelivery::Kind::kChars)) {
      Fail(at, std::string("unknown key {").append(name).append("}"));
      return std::nullopt;
    }
    switch (delivery.kind) {
      case KeyDelivery::Kind::kChars:
        return std::move(delivery.chars);
      case KeyDelivery::Kind::kNothing:
        Fail(at, std::string("{").append(name).append("} delivers nothing on a PC keyboard"));
        return std::nullopt;
      case KeyDelivery::Kind::kText:
        break;
    }
    Fail(at, std::string("{").append(name).append("} types a character: write the character"));
    return std::nullopt;
  }

  std::optional<std::string> DuringKey(std::string_view argument, size_t at) {
    if (auto key = NamedKeyChars(argument)) return key;
    size_t pos = 0;
    auto ch = DecodeUtf8(argument, pos);
    if (ch && pos == argument.size()) return TypedChar(*ch, at);
    // A combination that delivers nothing gets the named key's fault.
    if (SplitKeyName(argument)) return KeyChars(argument, at);
    Fail(at, std::string("{during:KEY} needs a key name or one character, not \"")
                 .append(argument)
                 .append("\""));
    return std::nullopt;
  }

  size_t CountChars(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); ++count) {
      if (!DecodeUtf8(text, pos)) {
        Fail(chars_ + count, "malformed UTF-8");
        return 0;
      }
    }
    return count;
  }

  void Fail(size_t at, std::string message) {
    if (!error_) error_ = ScriptError{at, std::move(message)};
  }

  std::string_view script_;
  size_t pos_ = 0;    // bytes
  size_t chars_ = 0;  // characters
  std::optional<ScriptError> error_;
};

}  // namespace

std::optional<std::string> NamedKeyChars(std::string_view name) {
  const std::optional<KeyName> split = SplitKeyName(name);
  if (!split) return std::nullopt;
  KeyDelivery delivery = PcKeyPress(split->key, split->modifiers);
  if (delivery.kind != KeyDelivery::Kind::kChars) return std::nullopt;
  return std::move(delivery.chars);
}

KeyScript ParseKeyScript(std::string_view script) { return Parser(script).Run(); }

std::string DescribeScriptError(const ScriptError& error) {
  return "key script, character " + std::to_string(error.offset + 1) + ": " + error.message;
}

}  // namespace vpc
