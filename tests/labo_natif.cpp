// The page's list entry (web/module/labo.cpp) built natively, driven by a script on standard input,
// so that the page tests can compare its bytes with those of the web build. Each line is one
// call: "f N" chooses the code that removes (0 the program's, 1 to 6 a mistake), "c V1 V2 ..."
// builds the list of those values, "r X" removes X, "v" empties the list. What the entry
// prints is all that reaches standard output. At the end the list is released along its
// suivant links, which every case that gets there leaves sound.
#include "labo.hpp"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

int main()
{
    std::string ligne;
    while (std::getline(std::cin, ligne)) {
        std::istringstream mots(ligne);
        char appel = 0;
        mots >> appel;
        std::int32_t v = 0;
        if (appel == 'f' && mots >> v) {
            labo_code(v);
        } else if (appel == 'c') {
            int n = 0;
            while (mots >> v) {
                labo_valeur(n++, v);
            }
            labo_construire(n);
        } else if (appel == 'r' && mots >> v) {
            labo_retirer(v);
        } else if (appel == 'v') {
            labo_vider();
        }
    }
    labo_vider();
    return EXIT_SUCCESS;
}
