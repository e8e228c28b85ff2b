#include "input.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Lecture {
    std::string nom;
    std::string texte;
    std::vector<std::int32_t> valeurs; // what the reads yield before the first failure
    std::string reste;                 // what is still unread after that failure
};

// Names the case, in test listings and as the test's own name, instead of dumping its bytes.
void PrintTo(const Lecture& cas, std::ostream* os)
{
    *os << cas.nom;
}

class LireEntier : public testing::TestWithParam<Lecture> {};

TEST_P(LireEntier, TakesWhatPercentDTakesAndRefusesWhatIsNotAValue)
{
    const Lecture& cas = GetParam();
    std::string texte = cas.texte;
    std::FILE* flux = fmemopen(texte.data(), texte.size(), "r");
    ASSERT_NE(flux, nullptr);
    entree e{flux, false};

    std::vector<std::int32_t> valeurs;
    for (std::int32_t x = 0; lireEntier(e, x);) {
        valeurs.push_back(x);
    }
    EXPECT_EQ(valeurs, cas.valeurs);

    std::int32_t x = 12345;
    EXPECT_FALSE(lireEntier(e, x)) << "a read after a failure";
    EXPECT_EQ(x, 12345) << "a failed read changed its target";

    std::string reste;
    for (int c = std::fgetc(flux); c != EOF; c = std::fgetc(flux)) {
        reste.push_back(static_cast<char>(c));
    }
    EXPECT_EQ(reste, cas.reste);
    std::fclose(flux);
}

INSTANTIATE_TEST_SUITE_P(
    Cas,
    LireEntier,
    testing::Values(
        Lecture{"Empty", "", {}, ""},
        Lecture{"OneValuePerLine", "7\n3\n8\n", {7, 3, 8}, ""},
        Lecture{"SeveralOnALine", "7 3 8", {7, 3, 8}, ""},
        Lecture{"EveryKindOfWhiteSpace", " \t\n\v\f\r-12 \r\n", {-12}, ""},
        Lecture{"SignsAndLeadingZeros", "+7 -0 0008 -007", {7, 0, 8, -7}, ""},
        Lecture{"LettersStayUnread", "7abc", {7}, "abc"},
        Lecture{"MinusStartsTheNextNumber", "7-3", {7, -3}, ""},
        Lecture{"TextThatCannotBeginANumber", "  abc 5", {}, "abc 5"},
        Lecture{"SignWithoutDigitIsTakenAlone", "-x", {}, "x"},
        Lecture{"SignThenBlank", "+ 5", {}, " 5"},
        Lecture{"Extremes", "2147483647 -2147483648", {2147483647, -2147483648}, ""},
        Lecture{"OneAboveTheLargest", "2147483648 5", {}, " 5"},
        Lecture{"OneBelowTheSmallest", "-2147483649 5", {}, " 5"},
        Lecture{"WouldWrapToSeven", "4294967303\n", {}, "\n"},
        Lecture{"FarOutOfRange", "99999999999999999999999999 1", {}, " 1"},
        Lecture{"ValueBeforeAnOutOfRangeOne", "8 -99999999999 7", {8}, " 7"},
        Lecture{"ManyLeadingZeros", std::string(100000, '0') + "2147483647 x", {2147483647}, "x"}),
    testing::PrintToStringParamName());

} // namespace
