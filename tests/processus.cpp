/*
 * Prepares what the tests need to launch a program and compare its output: the command's words,
 * file paths particular to this process, and text with the platform's line endings.
 */
#include "processus.hpp"

#include <cstdlib>
#include <random>
#include <sstream>

namespace {

// Appends the blank-separated words of the variable `nom` to `commande`; false when unset.
bool ajouterMots(const char* nom, std::vector<std::string>& commande)
{
    const char* valeur = std::getenv(nom);
    if (valeur == nullptr) {
        return false;
    }
    std::istringstream mots(valeur);
    for (std::string mot; mots >> mot;) {
        commande.push_back(mot);
    }
    return true;
}

} // namespace

std::vector<std::string> commandeLancee(const std::string& programme)
{
    std::vector<std::string> commande;
    ajouterMots("SUPPRESSION_LANCEUR", commande);
    // The launcher's words go in front, while SUPPRESSION_COMMANDE replaces programme, even when
    // set but empty. Quotes are not interpreted.
    if (!ajouterMots("SUPPRESSION_COMMANDE", commande)) {
        commande.push_back(programme);
    }
    return commande;
}

std::string cheminPropre(const std::string& dossier, const std::string& nom)
{
    // Drawn once per process, so the same dossier and nom give the same path throughout a run.
    static const std::string marque = std::to_string(std::random_device{}());
    return dossier + nom + "_" + marque;
}

std::string commeSurLaPlateforme(const std::string& texte)
{
    std::string converti;
    for (char c : texte) {
        if (c == '\n') {
            converti += finDeLigne();
        } else {
            converti.push_back(c);
        }
    }
    return converti;
}
