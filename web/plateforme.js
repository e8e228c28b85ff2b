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
    // The WASI number of the error that a runner met, from the errno name in its `code`, as
    // node gives it (EFBIG, ECONNRESET, ...); an error without a known name is an I/O error.
    // WASI numbers these names from 1, in this order; EWOULDBLOCK and EOPNOTSUPP are other
    // names of two of them.
    $suppressionErreur: function (erreur) {
        var noms = [
            'E2BIG', 'EACCES', 'EADDRINUSE', 'EADDRNOTAVAIL', 'EAFNOSUPPORT', 'EAGAIN', 'EALREADY',
            'EBADF', 'EBADMSG', 'EBUSY', 'ECANCELED', 'ECHILD', 'ECONNABORTED', 'ECONNREFUSED',
            'ECONNRESET', 'EDEADLK', 'EDESTADDRREQ', 'EDOM', 'EDQUOT', 'EEXIST', 'EFAULT', 'EFBIG',
            'EHOSTUNREACH', 'EIDRM', 'EILSEQ', 'EINPROGRESS', 'EINTR', 'EINVAL', 'EIO', 'EISCONN',
            'EISDIR', 'ELOOP', 'EMFILE', 'EMLINK', 'EMSGSIZE', 'EMULTIHOP', 'ENAMETOOLONG',
            'ENETDOWN', 'ENETRESET', 'ENETUNREACH', 'ENFILE', 'ENOBUFS', 'ENODEV', 'ENOENT',
            'ENOEXEC', 'ENOLCK', 'ENOLINK', 'ENOMEM', 'ENOMSG', 'ENOPROTOOPT', 'ENOSPC', 'ENOSYS',
            'ENOTCONN', 'ENOTDIR', 'ENOTEMPTY', 'ENOTRECOVERABLE', 'ENOTSOCK', 'ENOTSUP', 'ENOTTY',
            'ENXIO', 'EOVERFLOW', 'EOWNERDEAD', 'EPERM', 'EPIPE', 'EPROTO', 'EPROTONOSUPPORT',
            'EPROTOTYPE', 'ERANGE', 'EROFS', 'ESPIPE', 'ESRCH', 'ESTALE', 'ETIMEDOUT', 'ETXTBSY',
            'EXDEV'
        ];
        var alias = { EWOULDBLOCK: 'EAGAIN', EOPNOTSUPP: 'ENOTSUP' };
        var code = erreur && erreur.code;
        var numero = noms.indexOf(alias[code] || code);
        return numero < 0 ? noms.indexOf('EIO') + 1 : numero + 1;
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
            // A console's C library flushes standard output before it waits for a line, so
            // that the prompt is on the screen; Emscripten's does not, so it is done here.
            // When that write fails, nothing is read: the program finds the end of its input,
            // and standard output's error, which it reports.
            if (Module['_fflush'](0) !== 0) {
                HEAPU32[pnum >> 2] = 0;
                reveiller(0);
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
