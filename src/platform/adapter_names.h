// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the video adapters on command lines (velmora's --adapter,
// velmora-plot's --screen): one table, so that both programs take the same
// names and list them alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace vpc {

// The adapter called `name` (cga, mcga, ega, ega64, egamono, herc, att400,
// vga, pc3270, ibm8514; exactly, in lower case); none for any other text.
[[nodiscard]] std::optional<Adapter> AdapterNamed(std::string_view name);

// Every adapter name, in the table's order, separated by spaces: the list
// an error message gives after an unknown name.
std::string AdapterNameList();

}  // namespace vpc
