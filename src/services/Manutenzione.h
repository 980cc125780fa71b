#pragma once
// Maintenance of the archive file. The maintenance commands close G().DB
// before calling these and open it again afterwards; each opens the file
// itself with the archive password.

#include <QString>
#include <QStringList>

// Checks the archive file's integrity; index damage is rebuilt and checked
// again. True when the file is sound (afterwards). Otherwise shows message 28
// with what the check found and returns false. Shows status 185 while it
// works.
bool RiparaArchivio();
bool RiparaArchivio(const QString& file, const QString& password);

// Rewrites the archive file compactly (VACUUM). Shows status 184 while it
// works; a failure shows message 27 with the reason and returns false.
bool CompattaArchivio();
bool CompattaArchivio(const QString& file, const QString& password);

// True when the archive file opens with the password, reads soundly and holds
// the archive's tables. Shows nothing: the callers end the program on false.
bool VerificaArchivio();
bool VerificaArchivio(const QString& file, const QString& password, QString* motivo = nullptr);

// The tables every archive file holds (those the program cannot start
// without).
QStringList TabelleArchivio();
