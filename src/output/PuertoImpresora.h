#pragma once

#include "Documento.h"

#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QWidget;

// A print job of plain text lines, one printed line each, in one font: a
// receipt printer takes it through its system driver.
struct TrabajoLineas {
    QStringList lineas;
    // The installed printer to use, by its device name exactly (letter case
    // counts); any other name prints on the port's current printer.
    QString impresora;
    QString fuente; // the family as the layouts name it; drawn as its substitute
    qreal puntos = 10;
    QString titulo;
};

// The error number a failed print job reports, as the printing routines
// have always numbered a printer fault.
inline constexpr qint64 NumeroErrorImpresora = 482;

// The printer of the report previews and of the text jobs. The program
// prints through the system's printers; tests install a recorder.
class PuertoImpresora {
public:
    virtual ~PuertoImpresora() = default;
    // Prints the pages desde to hasta (1-based; -1 and -1: all, and the
    // user may choose in the dialog). False when cancelled or not printed.
    virtual bool Imprimir(QWidget *padre, const Documento &documento, int desde, int hasta) = 0;

    // The device names of the installed printers, in the system's order.
    virtual QStringList Impresoras() const = 0;
    // The printer a job goes to when it names none that is installed: the
    // system's default until one is set.
    virtual QString ImpresoraActual() const = 0;
    virtual void EstablecerImpresoraActual(const QString &nombre) = 0;
    // Prints the job as one document, a new page when one is full; the job
    // is always ended, or aborted when it fails. False with the reason in
    // 'error' when it could not be printed whole.
    virtual bool ImprimirLineas(const TrabajoLineas &trabajo, QString *error) = 0;

    static void Instalar(PuertoImpresora *puerto); // not owned; nullptr restores the system's
    static PuertoImpresora &Actual();
};

// The system's printers through Qt. Its jobs may go to a PDF file instead
// (a printer that writes files), where nothing is installed or to see a
// job as the printer gets it.
class ImpresoraSistema : public PuertoImpresora {
public:
    bool Imprimir(QWidget *padre, const Documento &documento, int desde, int hasta) override;
    QStringList Impresoras() const override;
    QString ImpresoraActual() const override;
    void EstablecerImpresoraActual(const QString &nombre) override;
    bool ImprimirLineas(const TrabajoLineas &trabajo, QString *error) override;

    // From now on every text job is written to 'archivo' (empty: printed).
    void ImprimirEnPdf(const QString &archivo) { m_pdf = archivo; }
    // The device name a job's printer resolves to (empty: the system's default).
    QString ImpresoraDelTrabajo(const TrabajoLineas &trabajo) const;

private:
    QString m_actual;
    bool m_actualElegida = false;
    QString m_pdf;
};

// Draws the pages desde to hasta (1-based; -1 and -1: all; out of range:
// the nearest) one to a sheet of a device whose page is already the
// document's paper, edge to edge. False when nothing could be drawn.
bool ImprimirPaginas(QPagedPaintDevice &destino, const Documento &documento, int desde, int hasta);
