/*
 * A printer port that records instead of printing; it installs itself as the PuertoImpresora while
 * it lives. It keeps a text for each document print, and each text job together with the printer
 * that job resolved to.
 */
#include "ImpresoraGrabadora.h"

using namespace Qt::StringLiterals;

ImpresoraGrabadora::ImpresoraGrabadora()
{
    PuertoImpresora::Instalar(this);
}

ImpresoraGrabadora::~ImpresoraGrabadora()
{
    PuertoImpresora::Instalar(nullptr);
}

bool ImpresoraGrabadora::Imprimir(QWidget *, const Documento &documento, int desde, int hasta)
{
    impresos << QString(u"%1 páginas, %2 a %3"_s).arg(documento.paginas.size()).arg(desde).arg(hasta);
    // Only the address is kept, so ultimo is usable only while the caller's document lives.
    ultimo = &documento;
    return true;
}

bool ImpresoraGrabadora::ImprimirLineas(const TrabajoLineas &trabajo, QString *error)
{
    // The match is exact and case-sensitive: with instaladas {"Caja"}, a job for "caja" goes to
    // actual, "Predeterminada" by default.
    const QString impresora =
        instaladas.contains(trabajo.impresora, Qt::CaseSensitive) ? trabajo.impresora : actual;
    // The job is recorded before the failure check, so failed jobs are listed too.
    trabajos.append({trabajo, impresora});
    if (falla.isEmpty())
        return true;
    if (error)
        *error = falla;
    return false;
}
