#pragma once

#include <QString>

class QWidget;

// What the backup window and the About window share: the backup into the
// backups folder with the user's copy, and the one restore routine, each
// telling the user as its window does.
namespace ModRespaldo {

// FrmRespaldoZorvat.CrearRespaldo: a checked backup replaces
// RespaldoBD::ArchivoRespaldo(). False after telling why.
bool CrearRespaldo(QWidget *ventana);
// FrmRespaldoZorvat.UbicarRespaldo: the user's copy of that backup,
// written whole where the save dialog says.
void UbicarRespaldo(QWidget *ventana);

// The texts in which the two windows tell a restore apart.
struct TextosRestauracion {
    QString filtro;      // the open dialog's
    QString completa;    // after the switch, before the end
    QString tituloFallo; // a failure's title
    bool falloDelAcerca = false; // the About window's own failure text
    bool terminaSinBase = false; // the database in service missing ends the program (else back to the window)
};
inline const TextosRestauracion DeRespaldo = {
    QStringLiteral("Archivo de Respaldo *.bak (*.bak)"),
    QStringLiteral("Restauracion completa, la aplicación se cerrará, Vuelva a Abrir la aplicacion y revise su "
                   "información"),
    QStringLiteral("Kantelo"), false, true};
inline const TextosRestauracion DeAcerca = {QStringLiteral("Archivo de Llave *.bak (*.bak)"),
                                            QStringLiteral("Restauracion completa, la aplicación se cerrará"),
                                            QStringLiteral("Acerca de..."), true, false};

// Asks for the file and restores it: true when the database in service was
// replaced, after which the program ends. A file that is no backup, a
// database others hold or a failure is told and leaves the program running
// on the unchanged database. When the database in service is not there,
// nothing is told: the backup window ends the program, the About window
// goes back to itself.
bool Restaurar(QWidget *ventana, const TextosRestauracion &textos);

// The About window's restore: its three questions, then Restaurar.
void RestaurarDesdeAcerca(QWidget *ventana);

} // namespace ModRespaldo
