// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter name table and its two readings.
#include "platform/adapter_names.h"

#include <utility>

namespace vpc {
namespace {

// Both functions below walk this one table from the top, so a row added here is at once accepted
// by AdapterNamed and listed by AdapterNameList, in row order. The comparison is exact: "vga"
// gives Adapter::Vga, while "VGA" or an empty text runs through to nullopt.
constexpr std::pair<std::string_view, Adapter> kAdapterNames[] = {
    {"cga", Adapter::Cga},         {"mcga", Adapter::Mcga},       {"ega", Adapter::Ega},
    {"ega64", Adapter::Ega64},     {"egamono", Adapter::EgaMono}, {"herc", Adapter::Herc},
    {"att400", Adapter::Att400},   {"vga", Adapter::Vga},         {"pc3270", Adapter::Pc3270},
    {"ibm8514", Adapter::Ibm8514},
};

}  // namespace

std::optional<Adapter> AdapterNamed(std::string_view name) {
  for (const auto& [adapter_name, adapter] : kAdapterNames) {
    if (name == adapter_name) return adapter;
  }
  return std::nullopt;
}

std::string AdapterNameList() {
  std::string list;
  for (const auto& [adapter_name, adapter] : kAdapterNames) {
    if (!list.empty()) list += ' ';
    list += adapter_name;
  }
  return list;
}

}  // namespace vpc
