/*
 * Runs removal and display on hand-built lists and checks both what is printed and what the links
 * look like afterwards. Each table case builds a Liste, makes one call inside sortieDe, compares
 * the captured text byte for byte, then has positions() walk the list in both directions. Elements
 * are identified by their index in build order, not by value, so a test can tell which of two
 * equal values was removed.
 */
#include "liberation.hpp"
#include "list.hpp"
#include "messages.hpp"
#include "tables.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace {

using tables::PrintTo;

// What `action` prints on standard output.
std::string sortieDe(const std::function<void()>& action)
{
    // Captures cannot be nested, so an action must not call sortieDe itself.
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// A list built from heap blocks as the program builds its own, in the order given (which
// need not be ascending). `elements` keeps every block so that a test can tell which one
// left; the blocks still linked at the end are released.
struct Liste {
    element* tete = nullptr;
    // Only the addresses are compared, never followed, so an entry may outlive its block.
    std::vector<element*> elements;

    explicit Liste(const std::vector<std::int32_t>& valeurs)
    {
        element* dernier = nullptr;
        for (std::int32_t v : valeurs) {
            // The assignment target below is chosen by the conditional: the first block goes into
            // tete, each later one into the previous block's suivant. For {3, 7}, tete gets the 3
            // and the 3's suivant gets the 7.
            auto* e = static_cast<element*>(std::malloc(sizeof(element)));
            *e = {v, dernier, nullptr};
            (dernier == nullptr ? tete : dernier->suivant) = e;
            dernier = e;
            elements.push_back(e);
        }
    }
    // The destructor releases the blocks, so a copy sharing them would release them twice.
    Liste(const Liste&) = delete;
    Liste(Liste&&) = delete;
    Liste& operator=(const Liste&) = delete;
    Liste& operator=(Liste&&) = delete;
    ~Liste()
    {
        libererListe(&tete);
    }

    // Positions, in the order built, of the elements that `suivant` reaches from the head.
    // Fails the test unless the list is well formed: each `precedent` names the element
    // before, the head's is null, and walking back from the last element by `precedent`
    // meets the same elements.
    std::vector<int> positions() const
    {
        std::vector<int> avant;
        const element* dernier = nullptr;
        for (const element* p = tete; p != nullptr; p = p->suivant) {
            // On the first pass dernier is null, which checks the head's precedent too.
            EXPECT_EQ(p->precedent, dernier) << "precedent of element " << avant.size();
            avant.push_back(position(p));
            dernier = p;
        }
        std::vector<int> arriere;
        // Inserting at the front turns the backward walk into forward order: meeting 2 then 0
        // gives {0, 2}, directly comparable with avant.
        for (const element* p = dernier; p != nullptr; p = p->precedent) {
            arriere.insert(arriere.begin(), position(p));
        }
        EXPECT_EQ(arriere, avant) << "walking back by precedent";
        return avant;
    }

    // Searches by address; an unknown block fails the test and yields -1, which matches no
    // expected position.
    int position(const element* p) const
    {
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (elements[i] == p) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "an element that is not one of the list's own";
        return -1;
    }
};

// At these bounds, comparing by subtraction could overflow and comparing as unsigned would
// misorder negatives.
constexpr std::int32_t plusGrand = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t plusPetit = std::numeric_limits<std::int32_t>::min();

struct Suppression {
    std::string nom;
    std::vector<std::int32_t> avant;
    std::int32_t x;
    std::vector<int> restent; // positions in `avant` of the elements left, in order
    std::string message;
};

class Supprimer : public testing::TestWithParam<Suppression> {};

TEST_P(Supprimer, UnlinksTheFirstMatchOrReportsItAbsent)
{
    const Suppression& cas = GetParam();
    Liste liste(cas.avant);
    // The head's address is passed so that the call can replace tete: removing 3 from {3, 7, 8}
    // must leave it on the 7, positions {1, 2}.
    EXPECT_EQ(sortieDe([&] { supprimerElement(&liste.tete, cas.x); }), cas.message);
    EXPECT_EQ(liste.positions(), cas.restent);
}

// Two unsorted lists pin down the search order. In {3, 9, 5}, looking for 5 stops at 9, so the 5
// behind it is reported absent. In {8, 3}, looking for 3 goes past the head although 8 is greater,
// and removes the 3.
INSTANTIATE_TEST_SUITE_P(
    Cas,
    Supprimer,
    testing::Values(
        Suppression{"Inner", {3, 7, 8}, 7, {0, 2}, reussie("7")},
        Suppression{"First", {3, 7, 8}, 3, {1, 2}, reussie("3")},
        Suppression{"Last", {3, 7, 8}, 8, {0, 1}, reussie("8")},
        Suppression{"Only", {3}, 3, {}, reussie("3")},
        Suppression{"AbsentBelowEverything", {3, 7, 8}, 1, {0, 1, 2}, absente("1")},
        Suppression{"AbsentBetween", {3, 7, 8}, 5, {0, 1, 2}, absente("5")},
        Suppression{"AbsentAboveEverything", {3, 7, 8}, 9, {0, 1, 2}, absente("9")},
        Suppression{"AbsentNegative", {3, 7, 8}, -3, {0, 1, 2}, absente("-3")},
        Suppression{"Negative", {-7, -3, 8}, -3, {0, 2}, reussie("-3")},
        Suppression{"FirstOfTwoEqualInnerValues", {3, 7, 7, 8}, 7, {0, 2, 3}, reussie("7")},
        Suppression{"FirstOfTwoEqualHeads", {5, 5}, 5, {1}, reussie("5")},
        Suppression{"SearchStopsAtTheFirstGreaterValue", {3, 9, 5}, 5, {0, 1, 2}, absente("5")},
        Suppression{"HeadIsComparedForEqualityOnly", {8, 3}, 3, {0}, reussie("3")},
        Suppression{
            "LargestValue", {-10, -2, 0, plusGrand}, plusGrand, {0, 1, 2}, reussie("2147483647")},
        Suppression{"SmallestValueComparesSigned",
                    {-10, -2, 0, plusGrand},
                    plusPetit,
                    {0, 1, 2, 3},
                    absente("-2147483648")},
        Suppression{"EmptyList", {}, 5, {}, absente("5")}),
    testing::PrintToStringParamName());

// Unlike an empty list, which reports the value absent, a null reference prints nothing.
TEST(Supprimer, NullHeadReferenceDoesNothing)
{
    EXPECT_EQ(sortieDe([] { supprimerElement(nullptr, 3); }), "");
}

struct Affichage {
    std::string nom;
    std::vector<std::int32_t> valeurs;
    std::string texte;
};

class Afficher : public testing::TestWithParam<Affichage> {};

TEST_P(Afficher, PrintsTheCaptionAndEachValueInItsFieldAndChangesNothing)
{
    const Affichage& cas = GetParam();
    Liste liste(cas.valeurs);
    std::vector<int> toutes(cas.valeurs.size());
    // Displaying must leave every element in place, so the expected positions are 0 to n-1.
    std::iota(toutes.begin(), toutes.end(), 0);
    EXPECT_EQ(sortieDe([&] { afficher(&liste.tete); }), cas.texte);
    EXPECT_EQ(liste.positions(), toutes);
}

// Each value is right-aligned in at least two columns and followed by a space: 3 gives " 3 ", -5
// gives "-5 ", and 100 widens its field instead of being cut.
INSTANTIATE_TEST_SUITE_P(
    Cas,
    Afficher,
    testing::Values(Affichage{"Empty", {}, "\nL'etat de la liste est : "},
                    Affichage{"One", {3}, "\nL'etat de la liste est :  3 "},
                    Affichage{"Several", {3, 7, 8}, "\nL'etat de la liste est :  3  7  8 "},
                    Affichage{"WideAndNegative",
                              {-5, 100, plusGrand},
                              "\nL'etat de la liste est : -5 100 2147483647 "}),
    testing::PrintToStringParamName());

TEST(Afficher, NullHeadReferencePrintsNothing)
{
    EXPECT_EQ(sortieDe([] { afficher(nullptr); }), "");
}

TEST(NewVarek, ReturnsTheEmptyListEveryTime)
{
    element* tete = new_Varek();
    EXPECT_EQ(tete, nullptr);
    EXPECT_EQ(new_Varek(), nullptr);
    // An empty list still prints the caption, since the reference itself is not null.
    EXPECT_EQ(sortieDe([&] { afficher(&tete); }), "\nL'etat de la liste est : ");
}

} // namespace
