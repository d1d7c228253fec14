// The translatable patterns that join the parts of a mixed amount, which
// tools/tesmara-pot.cpp writes into the template beside the catalogue's texts.
#pragma once

namespace Tesmara
{

// %1 is what comes before (the first part, or the parts joined so far), %2
// the next part; the same text under two contexts, so that a language may
// join names and symbols differently.
inline constexpr char MixedNamesContext[] = "mixed amount with names";
inline constexpr char MixedSymbolsContext[] = "mixed amount with symbols";
inline constexpr char MixedPatternText[] = "%1 %2";
inline constexpr char MixedPatternNote[] =
    "Joins the parts of an amount in several units, largest first, such as \"5 feet\" and "
    "\"11 inches\": %1 is what comes before, %2 the next part.";

} // namespace Tesmara
