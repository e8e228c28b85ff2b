// Stands in for malloc and free in the program's own objects (linked with ld's --wrap), so
// that a test can make one allocation fail and see every block come back.
//
// SUPPRESSION_PANNE=k makes the k-th request fail (none when unset). At exit the count of
// requests and of blocks still held is written on stderr as "demandes N, non liberes M\n",
// also when the program ends by _Exit, which runs no exit handler.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

// The names are the ones ld's --wrap asks for.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" void* __real_malloc(std::size_t taille);
extern "C" void __real_free(void* bloc);
extern "C" [[noreturn]] void __real__Exit(int statut);

namespace {

// malloc has no context to carry them: the counts are the process's own.
long demandes = 0; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
long tenus = 0;    // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

long requeteEnPanne()
{
    const char* k = std::getenv("SUPPRESSION_PANNE");
    return k == nullptr ? 0 : std::strtol(k, nullptr, 10);
}

[[gnu::destructor]] void rapporter()
{
    std::fprintf(stderr, "demandes %ld, non liberes %ld\n", demandes, tenus);
}

} // namespace

extern "C" void* __wrap_malloc(std::size_t taille)
{
    ++demandes;
    if (demandes == requeteEnPanne()) {
        return nullptr;
    }
    void* bloc = __real_malloc(taille);
    if (bloc != nullptr) {
        ++tenus;
    }
    return bloc;
}

extern "C" void __wrap_free(void* bloc)
{
    if (bloc != nullptr) {
        --tenus;
    }
    __real_free(bloc);
}
extern "C" [[noreturn]] void __wrap__Exit(int statut)
{
    rapporter();
    __real__Exit(statut);
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
