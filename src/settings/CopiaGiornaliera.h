#pragma once
// The daily copy of the archive file in the archive's BackUp folder, the
// purge of copies a week old, and the one-time move of the recipe photos'
// folder to the images folder configured on the first run. Start-up runs the
// first two before it opens the archive.

#include <QDate>
#include <QString>

// The name of the copy made on `giorno`: VorkanaFC_YYYYMMDD.mdb.
QString NomeCopiaGiornaliera(const QDate& giorno);

// The day a daily copy's name carries; an invalid date for any other name
// (no date, a date that does not exist, another file's name).
QDate DataCopiaGiornaliera(const QString& nomeFile);

// Removes from G().PercorsoBackup the daily copies made seven days or more
// before `oggi`. Files whose name is no daily copy's are left alone; a copy
// that cannot be removed is left too (the next start tries again). Lets the
// event loop run between files. Never fails.
void EliminaVecchiDb(const QDate& oggi = QDate::currentDate());

// Once a day for each archive (the settings key AUTOBACKUP/AutoBackup holds
// the day of the last copy; an archive whose BackUp folder lacks that day's
// copy gets one all the same): compacts the closed archive file and copies it into
// G().PercorsoBackup (made when missing) as the day's copy, replacing one of
// that name, then stores the day. A copy that cannot be made raises
// std::runtime_error (the start-up shows it and ends); the day is then not
// stored. The in-memory AutoBackup keeps its value.
void BackupAutomatico(const QDate& oggi = QDate::currentDate());

// Points every recipe photo row whose folder is not empty to the images
// folder stored in the settings file (PERCORSI/PercorsoImmagini), as stored.
// A row that cannot be updated keeps its folder; nothing is reported.
void AggiornaPercorsiFoto();
