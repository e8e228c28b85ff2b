// The two removal messages, byte for byte, as the tests expect them for a value x.
#pragma once

#include <string>

inline std::string reussie(const std::string& x)
{
    return " \n Suppression reussie de la valeur " + x + " \n";
}

inline std::string absente(const std::string& x)
{
    return " \n  l'element " + x + "   n'existe pas dans la liste \n ";
}
