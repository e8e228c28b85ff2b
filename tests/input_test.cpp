#include "input.hpp"
#include "tables.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using tables::PrintTo;

struct Lecture {
    std::string nom;
    std::string texte;
    std::vector<std::int32_t> valeurs;    // what the reads yield before the first failure
    std::string reste;                    // what is still unread after that failure
    std::optional<std::int32_t> suivante; // what one more read then yields, as the last one may
};

// What is left from the stream's position on; the position is left as it was.
std::string resteDe(std::FILE* flux)
{
    const long position = std::ftell(flux);
    std::string reste;
    for (int c = std::fgetc(flux); c != EOF; c = std::fgetc(flux)) {
        reste.push_back(static_cast<char>(c));
    }
    std::clearerr(flux);
    std::fseek(flux, position, SEEK_SET);
    return reste;
}

// What one more read yields, or nothing when it fails; a failed read leaves its target alone.
std::optional<std::int32_t> lireEncore(entree& e)
{
    std::int32_t x = 12345;
    if (lireEntier(e, x)) {
        return x;
    }
    EXPECT_EQ(x, 12345) << "a failed read changed its target";
    return std::nullopt;
}

// The case's text in a file of the test's own temporary folder, read as a binary stream so
// that every byte reaches the reader as written. (tmpfile would do on POSIX systems, but the
// older Windows runtime makes its file in the root of the drive, where a user may not write.)
class LireEntier : public testing::TestWithParam<Lecture> {
protected:
    void SetUp() override
    {
        chemin = testing::TempDir() + "lecture_" + GetParam().nom + ".txt";
        std::ofstream(chemin, std::ios::binary) << GetParam().texte;
        flux = std::fopen(chemin.c_str(), "rb");
        ASSERT_NE(flux, nullptr) << chemin;
    }

    void TearDown() override
    {
        if (flux != nullptr) {
            std::fclose(flux);
        }
        std::remove(chemin.c_str());
    }

    std::FILE* fichier() const
    {
        return flux;
    }

private:
    std::string chemin;
    std::FILE* flux = nullptr;
};

TEST_P(LireEntier, TakesWhatPercentDTakesAndRefusesWhatIsNotAValue)
{
    const Lecture& cas = GetParam();
    std::FILE* flux = fichier();
    entree e{flux, false};

    std::vector<std::int32_t> valeurs;
    for (std::int32_t x = 0; lireEntier(e, x);) {
        valeurs.push_back(x);
    }
    EXPECT_EQ(valeurs, cas.valeurs);
    EXPECT_EQ(resteDe(flux), cas.reste);
    EXPECT_EQ(lireEncore(e), cas.suivante) << "the read after the failure";
}

INSTANTIATE_TEST_SUITE_P(
    Cas,
    LireEntier,
    testing::Values(
        Lecture{"Empty", "", {}, "", {}},
        Lecture{"OneValuePerLine", "7\n3\n8\n", {7, 3, 8}, "", {}},
        Lecture{"SeveralOnALine", "7 3 8", {7, 3, 8}, "", {}},
        Lecture{"EveryKindOfWhiteSpace", " \t\n\v\f\r-12 \r\n", {-12}, "", {}},
        Lecture{"SignsAndLeadingZeros", "+7 -0 0008 -007", {7, 0, 8, -7}, "", {}},
        Lecture{"LettersStayUnread", "7abc", {7}, "abc", {}},
        Lecture{"MinusStartsTheNextNumber", "7-3", {7, -3}, "", {}},
        // The characters on either side of the digits in ASCII are not digits.
        Lecture{"ColonAfterDigits", "7:", {7}, ":", {}},
        Lecture{"SlashBeforeDigits", "/7", {}, "/7", {}},
        Lecture{"SlashAfterDigits", "9/", {9}, "/", {}},
        Lecture{"ColonBeforeDigitsAfterAValue", "0:9", {0}, ":9", {}},
        Lecture{"TextThatCannotBeginANumber", "  abc 5", {}, "abc 5", {}},
        // A sign that no digit follows is taken, and the next read goes on after it.
        Lecture{"SignThenLetter", "-x", {}, "x", {}},
        Lecture{"SignThenBlank", "- 5", {}, " 5", 5},
        Lecture{"SignThenLineBreak", "+\n", {}, "\n", {}},
        Lecture{"TwoSigns", "--5 x", {}, "-5 x", -5},
        Lecture{"Extremes", "2147483647 -2147483648", {2147483647, -2147483648}, "", {}},
        // A number out of range is taken whole and ends the input: the 5 is not read.
        Lecture{"OneAboveTheLargest", "2147483648 5", {}, " 5", {}},
        Lecture{"OneBelowTheSmallest", "-2147483649 5", {}, " 5", {}},
        Lecture{"WouldWrapToSeven", "4294967303\n", {}, "\n", {}},
        Lecture{"FarOutOfRange", "99999999999999999999999999 1", {}, " 1", {}},
        Lecture{"ValueBeforeAnOutOfRangeOne", "8 -99999999999 7", {8}, " 7", {}},
        Lecture{
            "ManyLeadingZeros", std::string(100000, '0') + "2147483647 x", {2147483647}, "x", {}}),
    testing::PrintToStringParamName());

// After a read error the input is over for good: a later read fails at once and leaves the
// stream alone, even once its error is cleared, so that a stream that failed is never read
// again behind the caller's back. A directory opened as a stream fails every read (EISDIR).
TEST(LireEntierApresUneErreur, LaterReadsFailAtOnceWithoutTouchingTheStream)
{
    std::FILE* dossier = std::fopen("/", "rb");
    if (dossier == nullptr) {
        GTEST_SKIP() << "this system does not open a directory as a stream to read from";
    }
    entree e{dossier, false};
    std::int32_t x = 12345;
    const bool premiere = lireEntier(e, x);
    const int cause = e.cause;
    std::clearerr(dossier);
    errno = 0;
    const bool seconde = lireEntier(e, x);
    const bool touche = std::ferror(dossier) != 0 || errno != 0;
    std::fclose(dossier);

    EXPECT_FALSE(premiere || seconde) << "a read of a directory gave a value";
    EXPECT_NE(cause, 0) << "the read error has no cause";
    EXPECT_FALSE(touche) << "the stream was read again";
    EXPECT_TRUE(e.cause == cause && x == 12345) << "the second read changed the input or x";
}

} // namespace
