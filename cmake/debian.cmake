# The files of the Debian package's /usr/share/doc/suppression, made when the build is
# configured (again whenever their sources change):
#  - copyright, in Debian's machine-readable format, with the text of LICENSE;
#  - changelog.gz, in the format of a Debian changelog, from CHANGELOG.md: each heading
#    "## VERSION - YYYY-MM-DD" is an entry, its "- " items the entry's lines.
set(doc "${CMAKE_BINARY_DIR}/doc")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/CHANGELOG.md")

file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) [^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
file(WRITE "${doc}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: suppression

Files: *
Copyright: 2026 the suppression authors
License: Expat

License: Expat
 ${licence}
")

file(STRINGS "${PROJECT_SOURCE_DIR}/CHANGELOG.md" lignes)
set(changelog "")
set(entree "")
set(element "")
set(mois_noms "" Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(jours_noms Sun Mon Tue Wed Thu Fri Sat)
macro(fermer_element)
    if(element)
        string(APPEND entree "  * ${element}\n")
        set(element "")
    endif()
endmacro()
macro(fermer_entree)
    fermer_element()
    if(entree)
        string(APPEND changelog "${entree}\n -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}\n\n")
        set(entree "")
    endif()
endmacro()
foreach(ligne IN LISTS lignes)
    if(ligne MATCHES "^## ([0-9.]+) - ([0-9]+)-([0-9]+)-([0-9]+)$")
        fermer_entree()
        set(version "${CMAKE_MATCH_1}")
        set(annee "${CMAKE_MATCH_2}")
        math(EXPR m "${CMAKE_MATCH_3}")
        math(EXPR jour "${CMAKE_MATCH_4}")
        list(GET mois_noms ${m} nom_mois)
        # The day of the week, which RFC 5322 dates carry: days since 1970-01-01, a Thursday.
        set(a "${annee}")
        if(m LESS_EQUAL 2)
            math(EXPR a "${annee} - 1")
        endif()
        math(EXPR ere "${a} / 400")
        math(EXPR ae "${a} - ${ere} * 400")
        math(EXPR mp "(${m} + 9) % 12")
        math(EXPR ja "(153 * ${mp} + 2) / 5 + ${jour} - 1")
        math(EXPR je "${ae} * 365 + ${ae} / 4 - ${ae} / 100 + ${ja}")
        math(EXPR jours "${ere} * 146097 + ${je} - 719468")
        math(EXPR semaine "(${jours} + 4) % 7")
        list(GET jours_noms ${semaine} nom_jour)
        if(jour LESS 10)
            set(jour "0${jour}")
        endif()
        set(date "${nom_jour}, ${jour} ${nom_mois} ${annee} 00:00:00 +0000")
        set(entree "suppression (${version}) unstable; urgency=medium\n\n")
    elseif(ligne MATCHES "^- (.*)$")
        fermer_element()
        set(element "${CMAKE_MATCH_1}")
    elseif(element AND ligne MATCHES "^  +(.*)$")
        string(APPEND element "\n    ${CMAKE_MATCH_1}")
    endif()
endforeach()
fermer_entree()
file(WRITE "${doc}/changelog" "${changelog}")
gzip_sans_date("${doc}/changelog")
install(FILES "${doc}/copyright" "${doc}/changelog.gz"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/suppression")
