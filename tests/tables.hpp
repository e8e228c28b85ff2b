// What the tables of cases share: each case has a `nom`, its name in test listings.
#pragma once

#include <ostream>

namespace tables {

// Prints a case as its name, in test listings and as the test's own name, instead of dumping
// its bytes. A test file brings it in with `using tables::PrintTo;` in the namespace of its
// cases, where GoogleTest looks for it.
template <typename Cas>
requires requires(const Cas& cas, std::ostream& os)
{
    os << cas.nom;
}
void PrintTo(const Cas& cas, std::ostream* os)
{
    *os << cas.nom;
}

} // namespace tables
