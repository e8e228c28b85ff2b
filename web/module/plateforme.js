// The program's standard streams in a web page or under node, given to Emscripten's linker
// with --js-library. It stands in for the C library's reads and writes of descriptors 0, 1
// and 2, and hands the bytes to two functions that the runner gives the module:
//   Module.lireEntree(taille): up to `taille` bytes of standard input, as a Uint8Array, or a
//     Promise of them; an empty array is the end of input. An error thrown, or a rejected
//     promise, whose `code` names an errno (EAGAIN, EIO, ...) fails the read with it.
//   Module.ecrireSortie(fd, octets): writes the bytes to standard output (1) or error (2),
//     whole; an error thrown fails the write in the same way.
// A read that has to wait suspends the program with Asyncify, as a console's read blocks.

mergeInto(LibraryManager.library, {
    // The web build's C library's number for the error that a runner met, from the errno
    // name in its `code`, as node gives it (EFBIG, ECONNRESET, ...); an error without a known
    // name is an I/O error. The C library numbers WASI's names from 1, in this order, and the
    // names that WASI lacks from 100; WASI's 58 is ENOTSUP, which the C library numbers as
    // EOPNOTSUPP, and has no name of its own there.
    $suppressionErreur: function (erreur) {
        var wasi = [
            'E2BIG', 'EACCES', 'EADDRINUSE', 'EADDRNOTAVAIL', 'EAFNOSUPPORT', 'EAGAIN', 'EALREADY',
            'EBADF', 'EBADMSG', 'EBUSY', 'ECANCELED', 'ECHILD', 'ECONNABORTED', 'ECONNREFUSED',
            'ECONNRESET', 'EDEADLK', 'EDESTADDRREQ', 'EDOM', 'EDQUOT', 'EEXIST', 'EFAULT', 'EFBIG',
            'EHOSTUNREACH', 'EIDRM', 'EILSEQ', 'EINPROGRESS', 'EINTR', 'EINVAL', 'EIO', 'EISCONN',
            'EISDIR', 'ELOOP', 'EMFILE', 'EMLINK', 'EMSGSIZE', 'EMULTIHOP', 'ENAMETOOLONG',
            'ENETDOWN', 'ENETRESET', 'ENETUNREACH', 'ENFILE', 'ENOBUFS', 'ENODEV', 'ENOENT',
            'ENOEXEC', 'ENOLCK', 'ENOLINK', 'ENOMEM', 'ENOMSG', 'ENOPROTOOPT', 'ENOSPC', 'ENOSYS',
            'ENOTCONN', 'ENOTDIR', 'ENOTEMPTY', 'ENOTRECOVERABLE', 'ENOTSOCK', null, 'ENOTTY',
            'ENXIO', 'EOVERFLOW', 'EOWNERDEAD', 'EPERM', 'EPIPE', 'EPROTO', 'EPROTONOSUPPORT',
            'EPROTOTYPE', 'ERANGE', 'EROFS', 'ESPIPE', 'ESRCH', 'ESTALE', 'ETIMEDOUT', 'ETXTBSY',
            'EXDEV'
        ];
        var autres = [
            'ENOSTR', 'EBFONT', 'EBADSLT', 'EBADRQC', 'ENOANO', 'ENOTBLK', 'ECHRNG', 'EL3HLT',
            'EL3RST', 'ELNRNG', 'EUNATCH', 'ENOCSI', 'EL2HLT', 'EBADE', 'EBADR', 'EXFULL',
            'ENODATA', 'ETIME', 'ENOSR', 'ENONET', 'ENOPKG', 'EREMOTE', 'EADV', 'ESRMNT', 'ECOMM',
            'EDOTDOT', 'ENOTUNIQ', 'EBADFD', 'EREMCHG', 'ELIBACC', 'ELIBBAD', 'ELIBSCN',
            'ELIBMAX', 'ELIBEXEC', 'ERESTART', 'ESTRPIPE', 'EUSERS', 'ESOCKTNOSUPPORT',
            'EOPNOTSUPP', 'EPFNOSUPPORT', 'ESHUTDOWN', 'ETOOMANYREFS', 'EHOSTDOWN', 'EUCLEAN',
            'ENOTNAM', 'ENAVAIL', 'EISNAM', 'EREMOTEIO', 'ENOMEDIUM', 'EMEDIUMTYPE', 'ENOKEY',
            'EKEYEXPIRED', 'EKEYREVOKED', 'EKEYREJECTED', 'ERFKILL', 'EHWPOISON', 'EL2NSYNC'
        ];
        var alias = { EWOULDBLOCK: 'EAGAIN', EDEADLOCK: 'EDEADLK', ENOTSUP: 'EOPNOTSUPP' };
        var code = erreur && typeof erreur.code === 'string' ? erreur.code : '';
        var nom = alias[code] || code;
        var numero = wasi.indexOf(nom);
        if (nom !== '' && numero >= 0) {
            return numero + 1;
        }
        numero = autres.indexOf(nom);
        if (nom !== '' && numero >= 0) {
            return 100 + numero;
        }
        return wasi.indexOf('EIO') + 1;
    },

    $suppressionOctets: function (iov, iovcnt) {
        var morceaux = [];
        var total = 0;
        for (var i = 0; i < iovcnt; i++) {
            var debut = HEAPU32[(iov + i * 8) >> 2];
            var taille = HEAPU32[(iov + i * 8 + 4) >> 2];
            morceaux.push(HEAPU8.slice(debut, debut + taille));
            total += taille;
        }
        var octets = new Uint8Array(total);
        var position = 0;
        morceaux.forEach(function (morceau) {
            octets.set(morceau, position);
            position += morceau.length;
        });
        return octets;
    },

    // Whether descriptor fd is a terminal, as the runner says with Module.estUnTerminal(fd);
    // without it, every standard stream is one, as in the page's console. isatty asks here,
    // so the program writes out its prompt before it waits for an answer on a terminal, and
    // only there, as the native one does. Standard output stays line-buffered on every
    // stream: that is the buffering that this C library gives it.
    $suppressionTerminal: function (fd) {
        var estUnTerminal = Module['estUnTerminal'];
        return estUnTerminal === undefined || Boolean(estUnTerminal(fd));
    },

    fd_fdstat_get__deps: ['$suppressionTerminal'],
    fd_fdstat_get: function (fd, pbuf) {
        var WASI_FILETYPE_UNKNOWN = 0;
        var WASI_FILETYPE_CHARACTER_DEVICE = 2;
        HEAPU8[pbuf] = suppressionTerminal(fd) ? WASI_FILETYPE_CHARACTER_DEVICE : WASI_FILETYPE_UNKNOWN;
        return 0;
    },

    fd_write__deps: ['$suppressionErreur', '$suppressionOctets'],
    fd_write: function (fd, iov, iovcnt, pnum) {
        var octets = suppressionOctets(iov, iovcnt);
        if (fd !== 1 && fd !== 2) {
            return 8; // EBADF
        }
        try {
            Module['ecrireSortie'](fd, octets);
        } catch (erreur) {
            return suppressionErreur(erreur);
        }
        HEAPU32[pnum >> 2] = octets.length;
        return 0;
    },

    // The C library reads standard input into its buffer, the first iovec being where the
    // caller wants the bytes and the second its own buffer; the bytes fill them in turn.
    fd_read__deps: ['$suppressionErreur', '$Asyncify'],
    fd_read: function (fd, iov, iovcnt, pnum) {
        return Asyncify.handleSleep(function (reveiller) {
            if (fd !== 0) {
                reveiller(8); // EBADF
                return;
            }
            var capacite = 0;
            for (var i = 0; i < iovcnt; i++) {
                capacite += HEAPU32[(iov + i * 8 + 4) >> 2];
            }
            var recus = function (octets) {
                var position = 0;
                for (var j = 0; j < iovcnt && position < octets.length; j++) {
                    var debut = HEAPU32[(iov + j * 8) >> 2];
                    var taille = Math.min(HEAPU32[(iov + j * 8 + 4) >> 2], octets.length - position);
                    HEAPU8.set(octets.subarray(position, position + taille), debut);
                    position += taille;
                }
                HEAPU32[pnum >> 2] = position;
                reveiller(0);
            };
            var echec = function (erreur) {
                reveiller(suppressionErreur(erreur));
            };
            var reponse;
            try {
                reponse = Module['lireEntree'](capacite);
            } catch (erreur) {
                echec(erreur);
                return;
            }
            if (reponse instanceof Uint8Array) {
                recus(reponse);
            } else {
                Promise.resolve(reponse).then(recus, echec);
            }
        });
    },
});
