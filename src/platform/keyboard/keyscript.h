// SPDX-License-Identifier: GPL-3.0-or-later
// Key scripts: the keys a headless run types, written as text.
//
// Syntax: a character stands for itself (UTF-8, typed as its code page 437
// byte); line breaks only lay the script out and type nothing; "{{" types
// "{". Named keys in braces: {Enter} {Esc} {Backspace} {Tab} {Up} {Down}
// {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del} {F1}..{F10}, and any
// key of the PC key table (key_map.h) with one modifier written before it,
// Shift+, Ctrl+ or Alt+: {Shift+F1} {Ctrl+Enter} {Alt+1}..{Alt+0} {Alt+-}
// {Alt+=} {Alt+A}..{Alt+Z} {Ctrl+A} {Alt+Esc} ... A key name stands for what
// that press delivers on a PC keyboard; a combination that delivers nothing
// ({Ctrl+1}) and a shifted key that only types its character ({Shift+5}) are
// faults, and a key that types a character has no name of its own ({A} is
// unknown: write A). Actions: {text:FILE} and {shot:FILE} write a text dump or
// a PNG screenshot when the program next waits for a key, before it gets one;
// {during:KEY} (KEY a key name such as Esc, or one character) puts KEY into the
// keyboard as soon as the key before it has been read, so that work polling
// the keyboard meets it. Steps are played in their order: a {during:} key
// written after a {text:} or {shot:} waits until that file has been written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vpc {

struct ScriptStep {
  enum class Kind { kKey, kDuringKey, kTextDump, kScreenshot };
  Kind kind = Kind::kKey;
  // The characters of the key (kKey, kDuringKey) or the file path.
  std::string text;
  bool operator==(const ScriptStep&) const = default;
};

struct ScriptError {
  // Characters (not bytes) from the start of the script to the fault.
  size_t offset = 0;
  std::string message;
};

struct KeyScript {
  std::vector<ScriptStep> steps;
  std::optional<ScriptError> error;
};

// Parses a whole script; on a fault `error` is set and `steps` is empty.
[[nodiscard]] KeyScript ParseKeyScript(std::string_view script);

// The characters of a named key ("Enter", "Alt+F3", "Ctrl+Enter", ...), if the
// name is known and the key delivers characters.
[[nodiscard]] std::optional<std::string> NamedKeyChars(std::string_view name);

// One line for the user: "key script, character N: MESSAGE", where N counts the
// characters from 1 (the fault is the Nth character).
std::string DescribeScriptError(const ScriptError& error);

}  // namespace vpc
