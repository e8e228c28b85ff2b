#include "processus.hpp"

#include <cstdlib>
#include <sstream>

std::vector<std::string> commandeLancee(const std::string& programme)
{
    std::vector<std::string> commande;
    if (const char* lanceur = std::getenv("SUPPRESSION_LANCEUR")) {
        std::istringstream mots(lanceur);
        for (std::string mot; mots >> mot;) {
            commande.push_back(mot);
        }
    }
    commande.push_back(programme);
    return commande;
}
