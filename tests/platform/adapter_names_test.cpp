// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter names that velmora's --adapter and velmora-plot's --screen
// take: every adapter has exactly one name in the list an error message
// gives, each of those names reads back as its adapter, and near misses are
// refused.
#include "platform/adapter_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace {

using vpc::Adapter;

// Checks that the printed list of adapter names and the parser of those names agree in both
// directions. The list is split at white space here, and each word goes back through AdapterNamed
// into a set, which exposes words that are not read, adapters named twice and adapters left out. A
// separate table feeds in strings that resemble valid names and must yield no adapter.
std::vector<std::string> ListedNames() {
  std::istringstream words(vpc::AdapterNameList());
  std::vector<std::string> names;
  for (std::string word; words >> word;) names.push_back(word);
  return names;
}

TEST(AdapterNames, EveryAdapterHasOneListedName) {
  // Kept by hand: an adapter added to the enum has to be added here too, or its listed name makes
  // the final comparison fail.
  const std::vector<Adapter> every = {
      Adapter::Cga,  Adapter::Mcga,   Adapter::Ega, Adapter::Ega64,  Adapter::EgaMono,
      Adapter::Herc, Adapter::Att400, Adapter::Vga, Adapter::Pc3270, Adapter::Ibm8514};
  std::set<Adapter> named;
  for (const std::string& name : ListedNames()) {
    const auto adapter = vpc::AdapterNamed(name);
    ASSERT_TRUE(adapter) << name << " is listed but not read";
    EXPECT_TRUE(named.insert(*adapter).second) << name << " names an adapter twice";
  }
  EXPECT_EQ(named, std::set<Adapter>(every.begin(), every.end()));
}

// Pins the order and the single spaces as well, which splitting into words would not notice.
TEST(AdapterNames, ListIsTheOneTheMessagesGive) {
  EXPECT_EQ(vpc::AdapterNameList(), "cga mcga ega ega64 egamono herc att400 vga pc3270 ibm8514");
}

struct NameCase {
  std::string what;
  std::string name;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.what << ": " << Quoted(c.name); }

class UnknownAdapterName : public testing::TestWithParam<NameCase> {};

TEST_P(UnknownAdapterName, IsRefused) {
  EXPECT_FALSE(vpc::AdapterNamed(GetParam().name)) << Quoted(GetParam().name);
}

// "ega6" sits between the valid "ega" and "ega64", so matching by prefix in either direction would
// show. The explicit length 4 keeps the null character in the last name; without it the string
// would end at "cga", a valid name.
INSTANTIATE_TEST_SUITE_P(NearMisses, UnknownAdapterName,
                         testing::Values(NameCase{"empty", ""}, NameCase{"upper_case", "VGA"},
                                         NameCase{"leading_space", " vga"},
                                         NameCase{"trailing_colon", "vga:"},
                                         NameCase{"prefix", "ega6"}, NameCase{"longer", "ibm85140"},
                                         NameCase{"unknown", "svga"},
                                         NameCase{"option_form", "--adapter"},
                                         NameCase{"with_nul", std::string("cga\0", 4)}),
                         NameByWhat());

}  // namespace
