#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The scratch file of a backup or a restore: ".respaldo-<uuid>.tmp" in a
// folder, with the files the engine makes beside it ("-journal", "-wal",
// "-shm"). All of them go when it goes; what was renamed into place by then
// is no longer there to go.
//
// A lock file beside it (".respaldo-<uuid>.tmp.lock", holding the process
// and the machine) says that its process still lives, so that Limpiar,
// run by another workstation of the same machine while this one restores,
// leaves it alone; a killed process leaves the lock file behind, but no
// live process under its number.
class TemporalRespaldo {
public:
    explicit TemporalRespaldo(const QString &carpeta);
    ~TemporalRespaldo();
    TemporalRespaldo(const TemporalRespaldo &) = delete;
    TemporalRespaldo &operator=(const TemporalRespaldo &) = delete;

    // False when its lock could not be taken (a folder that cannot be
    // written): nothing may be written at Ruta() then.
    bool Valido() const;
    const QString &Ruta() const { return m_ruta; }

    // Removes the scratch file and the engine's files beside it. Every
    // connection to it must be closed first: a journal removed from under
    // an open database spoils it.
    void Borrar() const;

    // Removes from the folder what backups and restores whose process is
    // gone left there: files named exactly as this class names them and
    // nothing else, and never those of a process still running or of
    // another machine.
    static void Limpiar(const QString &carpeta);

private:
    QString m_ruta;
    std::unique_ptr<QLockFile> m_cerrojo;
};
